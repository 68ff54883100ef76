// teplo-run-draw: teplo-run that also draws --plot, --map and --report offscreen; teplo-run
// becomes it when they are asked for.

#include "runner/run_files.h"
#include "runner/run_main.h"

int main(int argc, char** argv)
{
    return teplo::RunMain(argc, argv,
                          [](const teplo::RunOptions& options) { return std::make_unique<teplo::RunFiles>(options); });
}
