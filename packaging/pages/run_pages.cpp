// Made at build time from teplo-run's own tables, so that they cannot drift from it:
//   teplo-run-pages man HEAD TAIL OUT       the manual page: HEAD, the --help text as roff, TAIL
//   teplo-run-pages completion FILE OUT     the bash completion FILE with the option names put in
// The page is written for a Russian reader: its help and examples with the decimal comma.

#include "help_roff.h"

#include "runner/runner_help.h"
#include "runner/runner_options.h"

#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>

namespace {

std::optional<std::string> FileText(const char* path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (!in)
        return std::nullopt;
    return text.str();
}

int Written(const char* path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "teplo-run-pages: cannot write " << path << '\n';
        return 1;
    }
    return 0;
}

// Every option's names, and those of the options that take a value, each list on one line.
void PutOptions(std::string& text)
{
    std::string all, valued;
    for (const teplo::RunOption& option : teplo::RunOptionTable()) {
        for (const std::string_view name : {option.alias, option.name}) {
            if (name.empty())
                continue;
            all += (all.empty() ? "" : " ") + std::string(name);
            if (!option.value.empty())
                valued += (valued.empty() ? "" : " | ") + std::string(name);
        }
    }
    for (const auto& [key, value] : {std::pair{"@OPTIONS@", all}, std::pair{"@VALUE_OPTIONS@", valued}})
        for (std::size_t at; (at = text.find(key)) != std::string::npos;)
            text.replace(at, std::string_view(key).size(), value);
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "man" && argc == 5) {
        const std::optional<std::string> head = FileText(argv[2]), tail = FileText(argv[3]);
        const std::optional<std::string> body = teplo::ManualBody(teplo::RunHelp(','));
        if (!head || !tail || !body) {
            std::cerr << "teplo-run-pages: the head, the tail or teplo-run's help is not as the page needs it\n";
            return 1;
        }
        return Written(argv[4], *head + *body + *tail);
    }
    if (mode == "completion" && argc == 4) {
        std::optional<std::string> text = FileText(argv[2]);
        if (!text) {
            std::cerr << "teplo-run-pages: cannot read " << argv[2] << '\n';
            return 1;
        }
        PutOptions(*text);
        return Written(argv[3], *text);
    }
    std::cerr << "usage: teplo-run-pages man HEAD TAIL OUT | completion FILE OUT\n";
    return 2;
}
