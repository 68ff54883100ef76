#pragma once
// An INI text held in memory as UTF-8 and kept line for line, so that saving
// preserves whatever the program does not know: other sections, comments, odd lines.
// On disk it is Windows-1251 with CR LF line ends (LF alone is read as well).

#include <cstddef>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace teplo {

// A file that exists but cannot be read.
class IniReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "Unable to write to <file name>"; the file on disk is left as it was.
class IniWriteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct IniEntry {
    std::string name;
    std::string value;
    bool operator==(const IniEntry&) const = default;
};

// Section and key names are matched regardless of letter case (ASCII and Russian);
// within a section the first line of a key counts, and of several sections with one
// name the first counts. A heading is a line that, without blanks around it, reads
// "[name]"; a key line has a name before its first "=" and does not begin with ";".
class IniDocument {
public:
    IniDocument();  // an empty text
    static IniDocument Parse(std::string_view bytes);
    std::string Serialize() const;

    // Raises IniReadError.
    static IniDocument Load(const std::string& path);
    // Writes a file beside the target and renames it over the target, so a failed
    // save never damages the old file. Raises IniWriteError.
    void Save(const std::string& path) const;

    bool HasSection(std::string_view section) const;
    // How many headings of that name the text has; only the first one's lines are read.
    std::size_t Headings(std::string_view section) const;
    bool HasKey(std::string_view section, std::string_view key) const;
    // The text after the first "=", blanks at both ends removed.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;
    std::string Read(std::string_view section, std::string_view key, std::string_view fallback) const;

    // Replaces the key's line, or adds one at the end of the section; a missing
    // section is added at the end of the text.
    void Write(std::string_view section, std::string_view key, std::string_view value);
    // Adds a line at the end of the section even when the key is there already.
    void Append(std::string_view section, std::string_view key, std::string_view value);
    // Every section of that name, with all its lines.
    void EraseSection(std::string_view section);
    // The key lines of the section in their order, each with its own value.
    std::vector<IniEntry> Entries(std::string_view section) const;
    // The text parsed ended without the line end of its last line, as a file cut short does.
    bool EndsInsideALine() const { return endsInsideALine_; }

private:
    struct Line {
        std::string text;
        std::size_t equals = std::string::npos;  // npos: not a key line
    };
    using KeyIndex = std::unordered_map<std::string, std::size_t>;  // folded key -> its first line
    struct Section {
        std::string heading;  // the heading line as read; empty for the lines before the first heading
        std::string folded;   // the name with letter case folded
        std::vector<Line> lines;
        // Made at the first search in the section: most lines of a big file are never searched.
        mutable std::optional<KeyIndex> keys;
    };

    static KeyIndex& Keys(const Section& section);
    const Section* Find(std::string_view section) const;
    Section& FindOrAdd(std::string_view section);
    void AddHeading(std::string heading, std::string folded);
    static void AddLine(Section& section, std::string text);
    static void InsertLine(Section& section, std::string text);
    static void InsertAt(Section& section, std::size_t at, std::string text);
    void Reindex();

    std::vector<Section> sections_;                       // sections_[0] holds the lines before the first heading
    std::unordered_map<std::string, std::size_t> index_;  // folded name -> first section
    bool endsInsideALine_ = false;
};

// Whether anything (a file, a folder) has that name; the name is UTF-8.
bool PathExists(const std::string& path);

// Where the bytes written under that name go: the absolute path with every link followed, a
// chain of them too, even where the file it ends at is not there yet. A circle of links ends
// where the search gives up, which no file can be opened through.
std::filesystem::path FinalTarget(const std::filesystem::path& path);

}  // namespace teplo
