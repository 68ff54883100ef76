#include "help_roff.h"

#include <array>
#include <sstream>
#include <vector>

namespace teplo {
namespace {

constexpr std::string_view kUsage = "Использование: ";

struct Heading {
    std::string_view help;     // the line of the help, without its colon
    std::string_view section;  // the page's section
    bool examples;             // lines of commands rather than a list
};
constexpr std::array<Heading, 3> kHeadings{
    {{"Параметры", "ПАРАМЕТРЫ", false}, {"Коды завершения", "КОДЫ ЗАВЕРШЕНИЯ", false}, {"Примеры", "ПРИМЕРЫ", true}}};
constexpr std::string_view kDetails = "ПОДРОБНОСТИ";

using Lines = std::vector<std::string>;

std::vector<Lines> Paragraphs(std::string_view help)
{
    std::vector<Lines> paragraphs(1);
    std::istringstream in{std::string(help)};
    for (std::string line; std::getline(in, line);) {
        if (line.empty()) {
            if (!paragraphs.back().empty())
                paragraphs.emplace_back();
        } else {
            paragraphs.back().push_back(line);
        }
    }
    if (paragraphs.back().empty())
        paragraphs.pop_back();
    return paragraphs;
}

bool Indented(const std::string& line) { return line.starts_with("  "); }

// "  TERM  text": the term ends at the first run of two spaces.
void ListItem(const std::string& line, std::string& out)
{
    const std::size_t start = line.find_first_not_of(' ');
    const std::size_t gap = line.find("  ", start);
    const std::string term = line.substr(start, gap == std::string::npos ? std::string::npos : gap - start);
    out += ".TP\n";
    std::istringstream words(term);
    std::string styled;
    for (std::string word; words >> word;) {
        const bool option = word.starts_with('-') || word.find_first_not_of("0123456789") == std::string::npos;
        styled += (styled.empty() ? "" : " ") + std::string(option ? "\\fB" : "\\fI") + RoffText(word) + "\\fR";
    }
    out += styled + "\n";
    if (gap != std::string::npos)
        out += RoffText(line.substr(line.find_first_not_of(' ', gap))) + "\n";
}

// A list under an optional head line; an unindented line after the list ends it as prose.
void Paragraph(const Lines& lines, std::string& out)
{
    bool listing = false;
    bool prose = false;
    for (const std::string& line : lines) {
        if (!Indented(line)) {
            out += (prose ? "" : ".PP\n") + RoffText(line) + "\n";
            prose = true;
            listing = false;
        } else if (listing && line.starts_with("   ")) {
            out += RoffText(line.substr(line.find_first_not_of(' '))) + "\n";  // the item goes on
        } else {
            ListItem(line, out);
            listing = true;
            prose = false;
        }
    }
}

void Examples(const Lines& lines, std::string& out)
{
    out += ".PP\n.RS 4\n.nf\n";
    for (const std::string& line : lines)
        out += RoffText(line.substr(line.find_first_not_of(' '))) + "\n";
    out += ".fi\n.RE\n";
}

const Heading* HeadingOf(const Lines& paragraph)
{
    for (const Heading& heading : kHeadings)
        if (paragraph.front() == std::string(heading.help) + ":")
            return &heading;
    return nullptr;
}

std::string Section(std::string_view name)
{
    const std::string quote = name.find(' ') == std::string_view::npos ? "" : "\"";
    return ".SH " + quote + std::string(name) + quote + "\n";
}

// The command in bold, its arguments as they are, neither broken at their hyphens nor spread out.
std::string Synopsis(const std::string& usage)
{
    const std::size_t space = usage.find(' ');
    std::string synopsis = Section("ОБЗОР") + ".nh\n.ad l\n.B " + RoffText(usage.substr(0, space)) + "\n";
    if (space != std::string::npos)
        synopsis += RoffText(usage.substr(space + 1)) + "\n";
    return synopsis + ".ad\n.hy\n";
}

}  // namespace

std::string RoffText(std::string_view text)
{
    std::string out;
    if (text.starts_with('.') || text.starts_with('\''))
        out += "\\&";
    for (const char c : text) {
        if (c == '\\')
            out += "\\e";
        else if (c == '-')
            out += "\\-";
        else
            out += c;
    }
    return out;
}

std::optional<std::string> ManualBody(std::string_view help)
{
    std::vector<Lines> paragraphs = Paragraphs(help);
    if (paragraphs.empty() || !paragraphs.front().front().starts_with(kUsage))
        return std::nullopt;
    std::string body = Synopsis(paragraphs.front().front().substr(kUsage.size()));
    paragraphs.front().erase(paragraphs.front().begin());

    // Each heading's part in its own section, the rest in the description (before the first
    // heading) or the details, in the page's order.
    std::array<std::string, kHeadings.size()> parts;
    std::array<bool, kHeadings.size()> found{};
    std::string description, details;
    bool headed = false;
    for (const Lines& paragraph : paragraphs) {
        if (paragraph.empty())
            continue;
        if (const Heading* heading = HeadingOf(paragraph)) {
            const std::size_t index = static_cast<std::size_t>(heading - kHeadings.data());
            const Lines rest(paragraph.begin() + 1, paragraph.end());
            if (heading->examples)
                Examples(rest, parts[index]);
            else
                Paragraph(rest, parts[index]);
            found[index] = true;
            headed = true;
        } else {
            Paragraph(paragraph, headed ? details : description);
        }
    }
    for (const bool f : found)
        if (!f)
            return std::nullopt;
    body += Section("ОПИСАНИЕ") + description + Section(kHeadings[0].section) + parts[0];
    if (!details.empty())
        body += Section(kDetails) + details;
    body += Section(kHeadings[1].section) + parts[1] + Section(kHeadings[2].section) + parts[2];
    return body;
}

}  // namespace teplo
