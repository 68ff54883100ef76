#include "form/ini_document.h"

#include "base/text_case.h"
#include "engine/codepage.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>

namespace teplo {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view kBlanks = " \t";

std::string_view Trim(std::string_view text)
{
    const std::size_t first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos)
        return {};
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Most lines are plain ASCII, which both code pages leave as they are.
bool IsAscii(std::string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string FromDisk(std::string_view bytes)
{
    return IsAscii(bytes) ? std::string(bytes) : CodePageToUtf8(bytes, kCp1251);
}

void AppendToDisk(std::string& out, const std::string& text)
{
    if (IsAscii(text))
        out += text;
    else
        out += Utf8ToCodePage(text, kCp1251);
    out += "\r\n";
}

std::string FoldedName(std::string_view name) { return FoldCase(Trim(name)); }

// Where the "=" of a key line is: a name before it, and no ";" that makes the line a comment.
std::size_t KeyEquals(std::string_view line)
{
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || Trim(line).starts_with(';') || Trim(line.substr(0, equals)).empty())
        return std::string::npos;
    return equals;
}

std::string LineKey(std::string_view line, std::size_t equals) { return FoldedName(line.substr(0, equals)); }

std::optional<std::string_view> HeadingName(std::string_view line)
{
    const std::string_view t = Trim(line);
    if (t.size() < 2 || t.front() != '[' || t.back() != ']')
        return std::nullopt;
    return Trim(t.substr(1, t.size() - 2));
}

// A line break inside a name or a value would split its line (and could forge a
// heading), so it is written as a blank.
std::string OneLine(std::string_view text)
{
    std::string out(text);
    for (char& c : out)
        if (c == '\r' || c == '\n')
            c = ' ';
    return out;
}

std::string KeyLine(std::string_view key, std::string_view value) { return OneLine(key) + '=' + OneLine(value); }

fs::path PathFromUtf8(const std::string& path) { return fs::path(std::u8string(path.begin(), path.end())); }

IniReadError ReadFailure(const std::string& path) { return IniReadError("Не удается прочитать файл " + path); }

std::string ReadBytes(const std::string& path)
{
    const fs::path file = PathFromUtf8(path);
    std::error_code ec;
    std::ifstream in;
    // A device or a pipe could feed bytes without end.
    if (fs::is_regular_file(file, ec))
        in.open(file, std::ios::binary);
    if (!in.is_open())
        throw ReadFailure(path);
    std::string bytes;
    const auto size = fs::file_size(file, ec);
    if (!ec)
        bytes.reserve(static_cast<std::size_t>(size));
    char chunk[1 << 16];
    while (in.read(chunk, sizeof chunk) || in.gcount() > 0)
        bytes.append(chunk, static_cast<std::size_t>(in.gcount()));
    if (in.bad())
        throw ReadFailure(path);
    return bytes;
}

fs::path TempBeside(const fs::path& target)
{
    static std::mt19937_64 random{std::random_device{}()};
    std::error_code ec;
    for (;;) {
        fs::path temp = target;
        temp += ".~" + std::to_string(random()) + ".tmp";
        if (!fs::exists(temp, ec))
            return temp;
    }
}

bool WriteWhole(const fs::path& file, const std::string& bytes)
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    out.close();
    return !out.fail();
}

bool ReplaceWith(const fs::path& temp, const fs::path& target)
{
    std::error_code ec;
    const fs::file_status old = fs::status(target, ec);
    if (fs::is_regular_file(old))
        fs::permissions(temp, old.permissions(), ec);  // best effort: the text matters, not its mode
    ec.clear();
    fs::rename(temp, target, ec);
    return !ec;
}

}  // namespace

bool PathExists(const std::string& path)
{
    std::error_code ec;
    return fs::exists(PathFromUtf8(path), ec);
}

fs::path FinalTarget(const fs::path& path)
{
    // As many as the system itself follows before it gives up.
    constexpr int kMostLinks = 40;
    std::error_code ec;
    fs::path at = fs::absolute(path, ec);
    if (ec)
        return path;
    for (int hop = 0;; ++hop) {
        const fs::path name = at.filename();
        // A name that ends in a folder's own: resolved whole, no link left at its end.
        if (name.empty() || name == "." || name == "..") {
            fs::path whole = fs::weakly_canonical(at, ec);
            return ec ? at : whole;
        }
        // The folders on the way are resolved as far as they exist; the last name is looked at itself.
        const fs::path folder = fs::weakly_canonical(at.parent_path(), ec);
        if (!ec)
            at = folder / name;
        if (hop == kMostLinks || !fs::is_symlink(fs::symlink_status(at, ec)))
            return at;
        const fs::path link = fs::read_symlink(at, ec);
        if (ec)
            return at;
        at = link.is_absolute() ? link : at.parent_path() / link;
    }
}

IniDocument::IniDocument() : sections_(1) {}

IniDocument IniDocument::Parse(std::string_view bytes)
{
    IniDocument doc;
    std::size_t start = 0;
    while (start < bytes.size()) {
        std::size_t end = bytes.find('\n', start);
        if (end == std::string_view::npos)
            end = bytes.size();
        std::string_view raw = bytes.substr(start, end - start);
        if (!raw.empty() && raw.back() == '\r')
            raw.remove_suffix(1);
        std::string text = FromDisk(raw);
        if (const auto name = HeadingName(text))
            doc.AddHeading(text, FoldCase(*name));
        else
            AddLine(doc.sections_.back(), std::move(text));
        start = end + 1;
    }
    doc.endsInsideALine_ = !bytes.empty() && bytes.back() != '\n';
    return doc;
}

std::string IniDocument::Serialize() const
{
    std::string out;
    for (std::size_t s = 0; s < sections_.size(); ++s) {
        if (s > 0)
            AppendToDisk(out, sections_[s].heading);
        for (const Line& line : sections_[s].lines)
            AppendToDisk(out, line.text);
    }
    return out;
}

IniDocument IniDocument::Load(const std::string& path) { return Parse(ReadBytes(path)); }

void IniDocument::Save(const std::string& path) const
{
    const std::string bytes = Serialize();
    // A link is followed to the file it names, which is replaced or made; the link stays.
    const fs::path target = FinalTarget(PathFromUtf8(path));
    const fs::path temp = TempBeside(target);
    if (WriteWhole(temp, bytes) && ReplaceWith(temp, target))
        return;
    std::error_code ec;
    fs::remove(temp, ec);
    throw IniWriteError("Unable to write to " + path);
}

bool IniDocument::HasSection(std::string_view section) const { return Find(section) != nullptr; }

std::size_t IniDocument::Headings(std::string_view section) const
{
    const std::string folded = FoldedName(section);
    return static_cast<std::size_t>(
        std::count_if(sections_.begin() + 1, sections_.end(), [&](const Section& s) { return s.folded == folded; }));
}

bool IniDocument::HasKey(std::string_view section, std::string_view key) const
{
    return Value(section, key).has_value();
}

std::optional<std::string> IniDocument::Value(std::string_view section, std::string_view key) const
{
    const Section* s = Find(section);
    if (!s)
        return std::nullopt;
    const KeyIndex& keys = Keys(*s);
    const auto it = keys.find(FoldedName(key));
    if (it == keys.end())
        return std::nullopt;
    const Line& line = s->lines[it->second];
    return std::string(Trim(std::string_view(line.text).substr(line.equals + 1)));
}

std::string IniDocument::Read(std::string_view section, std::string_view key, std::string_view fallback) const
{
    return Value(section, key).value_or(std::string(fallback));
}

void IniDocument::Write(std::string_view section, std::string_view key, std::string_view value)
{
    Section& s = FindOrAdd(section);
    KeyIndex& keys = Keys(s);
    const auto it = keys.find(FoldedName(OneLine(key)));
    if (it == keys.end()) {
        InsertLine(s, KeyLine(key, value));
        return;
    }
    Line& line = s.lines[it->second];
    line.text = KeyLine(key, value);
    line.equals = line.text.find('=');
}

void IniDocument::Append(std::string_view section, std::string_view key, std::string_view value)
{
    InsertLine(FindOrAdd(section), KeyLine(key, value));
}

void IniDocument::EraseSection(std::string_view section)
{
    const std::string folded = FoldedName(section);
    std::erase_if(sections_, [&](const Section& s) { return !s.heading.empty() && s.folded == folded; });
    Reindex();
}

std::vector<IniEntry> IniDocument::Entries(std::string_view section) const
{
    std::vector<IniEntry> entries;
    const Section* s = Find(section);
    if (!s)
        return entries;
    for (const Line& line : s->lines) {
        if (line.equals == std::string::npos)
            continue;
        const std::string_view text = line.text;
        entries.push_back(
            {std::string(Trim(text.substr(0, line.equals))), std::string(Trim(text.substr(line.equals + 1)))});
    }
    return entries;
}

const IniDocument::Section* IniDocument::Find(std::string_view section) const
{
    const auto it = index_.find(FoldedName(section));
    return it == index_.end() ? nullptr : &sections_[it->second];
}

IniDocument::Section& IniDocument::FindOrAdd(std::string_view section)
{
    const std::string name = OneLine(Trim(section));
    const auto it = index_.find(FoldCase(name));
    if (it != index_.end())
        return sections_[it->second];
    AddHeading('[' + name + ']', FoldCase(name));
    return sections_.back();
}

void IniDocument::AddHeading(std::string heading, std::string folded)
{
    index_.emplace(folded, sections_.size());
    sections_.push_back({std::move(heading), std::move(folded), {}, {}});
}

void IniDocument::AddLine(Section& section, std::string text)
{
    InsertAt(section, section.lines.size(), std::move(text));
}

// New keys go after the last line that is not blank, so blank lines before the next
// heading stay where they were.
void IniDocument::InsertLine(Section& section, std::string text)
{
    std::size_t at = section.lines.size();
    while (at > 0 && Trim(section.lines[at - 1].text).empty())
        --at;
    InsertAt(section, at, std::move(text));
}

void IniDocument::InsertAt(Section& section, std::size_t at, std::string text)
{
    Line line{std::move(text)};
    line.equals = KeyEquals(line.text);
    if (section.keys) {
        if (at < section.lines.size())
            for (auto& [key, index] : *section.keys)
                if (index >= at)
                    ++index;
        if (line.equals != std::string::npos)
            section.keys->emplace(LineKey(line.text, line.equals), at);
    }
    section.lines.insert(section.lines.begin() + static_cast<std::ptrdiff_t>(at), std::move(line));
}

IniDocument::KeyIndex& IniDocument::Keys(const Section& section)
{
    if (!section.keys) {
        KeyIndex keys;
        for (std::size_t i = 0; i < section.lines.size(); ++i) {
            const Line& line = section.lines[i];
            if (line.equals != std::string::npos)
                keys.emplace(LineKey(line.text, line.equals), i);  // the first line of a key stays
        }
        section.keys = std::move(keys);
    }
    return *section.keys;
}

void IniDocument::Reindex()
{
    index_.clear();
    for (std::size_t s = 1; s < sections_.size(); ++s)
        index_.emplace(sections_[s].folded, s);
}

}  // namespace teplo
