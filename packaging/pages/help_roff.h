#pragma once
// teplo-run's manual page made from its --help text, so that the two cannot drift apart.

#include <optional>
#include <string>
#include <string_view>

namespace teplo {

// The text with the characters roff reads as its own escaped: a backslash, a hyphen (typed as a minus,
// so that options can be copied), a dot or an apostrophe that begins a line.
std::string RoffText(std::string_view text);

// The sections of the page from the help: the usage line as the synopsis, the paragraphs before
// «Параметры:» as the description, the lists under «Параметры:» and «Коды завершения:» as the
// options and the exit statuses, the lines under «Примеры:» as examples, and every other
// paragraph and list, in order, as the details. Empty when the help lacks the usage line or
// one of the three headings: a help reworded past the page fails the build.
std::optional<std::string> ManualBody(std::string_view help);

}  // namespace teplo
