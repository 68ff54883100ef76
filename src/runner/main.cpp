// teplo-run: an experiment file run without windows, on Qt Core alone; with --plot, --map or
// --report it becomes teplo-run-draw, which draws them.

#include "runner/draw_program.h"
#include "runner/program_streams.h"
#include "runner/run_main.h"
#include "runner/runner.h"

#include <iostream>

int main(int argc, char** argv)
{
    teplo::RunOptions options;
    if (!teplo::ParseRunOptions({argv + 1, argv + argc}, options) &&
        options.request == teplo::RunOptions::Request::Run && options.WantsResults()) {
        const teplo::ProgramStreams streams;
        return teplo::BecomeDrawProgram(argv, std::cerr);
    }
    return teplo::RunMain(argc, argv, {});
}
