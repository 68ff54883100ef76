#include "statement/rtf_reader.h"

#include "engine/codepage.h"
#include "statement/rtf_control_words.h"
#include "statement/rtf_lexer.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace teplo {
namespace {

constexpr int kDefaultHalfPoints = 24;
constexpr char32_t kReplacement = 0xFFFD;

enum class Destination { Text, FontTable, ColorTable, Skipped };

// What \plain resets.
struct CharacterState {
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int halfPoints = kDefaultHalfPoints;
    int colorIndex = 0;
    int font = -1;  // the document's default font
};

struct GroupState {
    Destination destination = Destination::Text;
    CharacterState character;
    ParagraphAlignment alignment = ParagraphAlignment::Left;
    int unicodeSkip = 1;
};

// Bytes before the document's opening brace are no part of it.
GroupState Outside()
{
    GroupState state;
    state.destination = Destination::Skipped;
    return state;
}

// \b and \b1 turn bold on, \b0 turns it off.
bool IsOn(const RtfToken& token) { return !token.hasParameter || token.parameter != 0; }

std::uint8_t ColorComponent(const RtfToken& token)
{
    // Clamped before narrowing: 300 becomes 255, where a bare cast would give 44.
    return static_cast<std::uint8_t>(std::clamp(token.parameter, 0, 255));
}

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// \uN is a signed 16-bit code unit: negative values stand for 32768..65535.
char32_t CodeUnit(std::int32_t parameter)
{
    // Unsigned values are accepted as well: 1055 stays 1055, -4064 becomes 61472. Anything outside
    // 16 bits is replaced, not truncated.
    if (parameter < -32768 || parameter > 65535)
        return kReplacement;
    return static_cast<char32_t>(parameter < 0 ? parameter + 65536 : parameter);
}

class RtfInterpreter {
public:
    explicit RtfInterpreter(std::string_view bytes) : lexer_(bytes) { groups_.push_back(Outside()); }
    RichDocument Run();

private:
    void OnToken(const RtfToken& token);
    void OpenGroup();
    void CloseGroup();
    bool SkipsFallback(const RtfToken& token);
    void OnControlWord(const RtfToken& token);
    void OnTextWord(const RtfControlWord& entry, const RtfToken& token);
    void OnFontTableWord(const RtfControlWord& entry, const RtfToken& token);
    void OnColorTableWord(const RtfControlWord& entry, const RtfToken& token);
    void OnControlSymbol(unsigned char symbol);
    void OnByte(unsigned char byte);

    void EmitByte(unsigned char byte);
    void EmitCodeUnit(char32_t unit);
    void EmitCodePoint(char32_t codePoint);
    void Emit(std::string_view text);
    void FlushSurrogate();
    void EndParagraph();
    void EndPendingParagraph();

    GroupState& Top() { return groups_.back(); }
    int CodePage() const;
    RunFormat Format() const;

    RtfLexer lexer_;
    // Never empty: the constructor pushes [0] and CloseGroup does not pop it, so Top() always
    // finds a state.
    std::vector<GroupState> groups_;  // [0] is outside the document
    int overflowDepth_ = 0;           // groups beyond the depth limit still open
    bool finished_ = false;
    int fallbackToSkip_ = 0;
    // A high surrogate waiting for its low half; 0 means none.
    char32_t pendingHigh_ = 0;

    int codePage_ = kCp1252;
    int defaultFont_ = 0;
    std::map<int, int> fontCodePages_;
    int fontBeingDefined_ = 0;
    // Indexed by \cfN; an entry without a value is the default colour.
    std::vector<std::optional<RgbColor>> colors_;
    std::optional<RgbColor> colorBeingDefined_;

    RichDocument document_;
    Paragraph paragraph_;
};

RichDocument RtfInterpreter::Run()
{
    for (RtfToken token = lexer_.Next(); token.kind != RtfToken::Kind::End && !finished_; token = lexer_.Next())
        OnToken(token);
    EndPendingParagraph();
    return std::move(document_);
}

void RtfInterpreter::OnToken(const RtfToken& token)
{
    using Kind = RtfToken::Kind;
    if (token.kind == Kind::GroupOpen)
        return OpenGroup();
    if (token.kind == Kind::GroupClose)
        return CloseGroup();
    // Braces are handled before this test because they must balance inside dropped groups too.
    // SkipsFallback stands last because it counts down, and only tokens that would otherwise be
    // acted on may count.
    if (overflowDepth_ > 0 || Top().destination == Destination::Skipped || SkipsFallback(token))
        return;
    switch (token.kind) {
    case Kind::ControlWord: return OnControlWord(token);
    case Kind::ControlSymbol: return OnControlSymbol(token.byte);
    case Kind::HexByte: return EmitByte(token.byte);
    case Kind::Byte: return OnByte(token.byte);
    default: return;
    }
}

void RtfInterpreter::OpenGroup()
{
    fallbackToSkip_ = 0;
    // groups_ includes the outside state, so 512 nested groups get a state and the 513th is only
    // counted, as is every group inside it. The outermost group gets a fresh state: a copy of the
    // outside one would skip the whole document.
    if (overflowDepth_ > 0 || static_cast<int>(groups_.size()) > kMaxRtfGroupDepth)
        ++overflowDepth_;
    else if (groups_.size() == 1)
        groups_.emplace_back();
    else
        groups_.push_back(Top());
}

void RtfInterpreter::CloseGroup()
{
    fallbackToSkip_ = 0;
    if (overflowDepth_ > 0) {
        --overflowDepth_;
        return;
    }
    if (groups_.size() == 1)
        return;
    // The outermost group is closing. Its last paragraph must end before the pop, while the
    // group's alignment and format are still on top.
    if (groups_.size() == 2) {
        EndPendingParagraph();
        finished_ = true;
    }
    groups_.pop_back();
}

// The characters after \uN that stand in for it in readers without Unicode; CR and
// LF are no characters of the text.
bool RtfInterpreter::SkipsFallback(const RtfToken& token)
{
    if (fallbackToSkip_ == 0)
        return false;
    if (token.kind == RtfToken::Kind::Byte && (token.byte == '\r' || token.byte == '\n'))
        return true;
    --fallbackToSkip_;
    return true;
}

void RtfInterpreter::OnControlWord(const RtfToken& token)
{
    const RtfControlWord* entry = FindRtfControlWord(token.word);
    if (!entry)
        return;
    // Tested before the destination, so it works inside the font and colour tables too. The mark
    // is on this group's state and ends with its closing brace.
    if (entry->action == RtfAction::SkipGroup) {
        Top().destination = Destination::Skipped;
        return;
    }
    switch (Top().destination) {
    case Destination::Text: return OnTextWord(*entry, token);
    case Destination::FontTable: return OnFontTableWord(*entry, token);
    case Destination::ColorTable: return OnColorTableWord(*entry, token);
    case Destination::Skipped: return;
    }
}

void RtfInterpreter::OnTextWord(const RtfControlWord& entry, const RtfToken& token)
{
    CharacterState& character = Top().character;
    switch (entry.action) {
    case RtfAction::Bold: character.bold = IsOn(token); break;
    case RtfAction::Italic: character.italic = IsOn(token); break;
    case RtfAction::Underline: character.underline = IsOn(token); break;
    case RtfAction::UnderlineNone: character.underline = false; break;
    case RtfAction::FontSize:
        // \fs22 is 11 points and \fs1 is raised to 2 half points; a missing, zero or negative size
        // gives the default of 24.
        character.halfPoints = token.hasParameter && token.parameter > 0
                                   ? std::clamp(token.parameter, kMinRtfHalfPoints, kMaxRtfHalfPoints)
                                   : kDefaultHalfPoints;
        break;
    case RtfAction::Color: character.colorIndex = token.parameter; break;
    case RtfAction::Font: character.font = token.hasParameter ? token.parameter : -1; break;
    case RtfAction::Plain: character = {}; break;
    // \pard resets the alignment alone; bold, size and the rest last until \plain or the group's
    // end.
    case RtfAction::ParagraphDefault:
    case RtfAction::AlignLeft: Top().alignment = ParagraphAlignment::Left; break;
    case RtfAction::AlignCenter: Top().alignment = ParagraphAlignment::Center; break;
    case RtfAction::AlignRight: Top().alignment = ParagraphAlignment::Right; break;
    case RtfAction::AlignJustify: Top().alignment = ParagraphAlignment::Justify; break;
    case RtfAction::ParagraphBreak: EndParagraph(); break;
    case RtfAction::Text: Emit(entry.text); break;
    case RtfAction::UnicodeChar:
        if (token.hasParameter) {
            EmitCodeUnit(CodeUnit(token.parameter));
            fallbackToSkip_ = Top().unicodeSkip;
        }
        break;
    case RtfAction::UnicodeSkip: Top().unicodeSkip = std::max(token.parameter, 0); break;
    case RtfAction::AnsiCodePage: codePage_ = token.parameter; break;
    case RtfAction::DefaultFont: defaultFont_ = token.parameter; break;
    case RtfAction::FontTable: Top().destination = Destination::FontTable; break;
    case RtfAction::ColorTable: Top().destination = Destination::ColorTable; break;
    default: break;
    }
}

void RtfInterpreter::OnFontTableWord(const RtfControlWord& entry, const RtfToken& token)
{
    switch (entry.action) {
    case RtfAction::Font: fontBeingDefined_ = token.parameter; break;
    case RtfAction::FontCharset:
        // Applies to the last \fN read: \f1\fcharset204 gives font 1 code page 1251. An unlisted
        // charset adds no entry, which leaves the font to the document's code page.
        if (const auto codePage = CharsetCodePage(token.parameter))
            fontCodePages_[fontBeingDefined_] = *codePage;
        break;
    case RtfAction::FontCodePage: fontCodePages_[fontBeingDefined_] = token.parameter; break;
    default: break;
    }
}

void RtfInterpreter::OnColorTableWord(const RtfControlWord& entry, const RtfToken& token)
{
    std::uint8_t RgbColor::*component = nullptr;
    switch (entry.action) {
    case RtfAction::Red: component = &RgbColor::red; break;
    case RtfAction::Green: component = &RgbColor::green; break;
    case RtfAction::Blue: component = &RgbColor::blue; break;
    default: return;
    }
    // Created by the first component, so a lone ';' still stores an entry without a colour.
    // Components not given stay 0.
    if (!colorBeingDefined_)
        colorBeingDefined_.emplace();
    (*colorBeingDefined_).*component = ColorComponent(token);
}

void RtfInterpreter::OnControlSymbol(unsigned char symbol)
{
    // \* marks a destination a reader may ignore; here its group is dropped even when the word
    // that follows is known.
    if (symbol == '*') {
        Top().destination = Destination::Skipped;
        return;
    }
    if (Top().destination != Destination::Text)
        return;
    switch (symbol) {
    case '\\':
    case '{':
    case '}': EmitCodePoint(symbol); break;
    case '~': Emit("\xC2\xA0"); break;      // no-break space
    case '-': Emit("\xC2\xAD"); break;      // optional hyphen
    case '_': Emit("\xE2\x80\x91"); break;  // no-break hyphen
    // A backslash before a line end acts as \par. With CR LF the CR ends the paragraph and the LF
    // arrives as a plain byte that OnByte drops, so only one paragraph ends.
    case '\r':
    case '\n': EndParagraph(); break;
    default: break;
    }
}

// A colour table entry ends with ';'; one without components is the default colour.
void RtfInterpreter::OnByte(unsigned char byte)
{
    switch (Top().destination) {
    case Destination::Text:
        if (byte != '\r' && byte != '\n')
            EmitByte(byte);
        break;
    case Destination::ColorTable:
        if (byte == ';') {
            colors_.push_back(colorBeingDefined_);
            colorBeingDefined_.reset();
        }
        break;
    default: break;
    }
}

void RtfInterpreter::EmitByte(unsigned char byte)
{
    // ASCII needs no code page and goes where control characters are filtered. Higher bytes depend
    // on the font: 0xCF is U+041F in 1251 but U+00CF in 1252.
    if (byte < 0x80)
        EmitCodePoint(byte);
    else
        Emit(CodePageToUtf8(std::string_view(reinterpret_cast<const char*>(&byte), 1), CodePage()));
}

// Pairs of \uN surrogates make one character; a lone surrogate shows as U+FFFD.
void RtfInterpreter::EmitCodeUnit(char32_t unit)
{
    if (IsLowSurrogate(unit) && pendingHigh_) {
        // D83D and DE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The pending half is cleared
        // before emitting, or Emit would put U+FFFD in front of the character.
        const char32_t codePoint = 0x10000 + ((pendingHigh_ - 0xD800) << 10) + (unit - 0xDC00);
        pendingHigh_ = 0;
        EmitCodePoint(codePoint);
    } else if (IsHighSurrogate(unit)) {
        FlushSurrogate();
        pendingHigh_ = unit;
    } else {
        EmitCodePoint(IsLowSurrogate(unit) ? kReplacement : unit);
    }
}

// Control characters other than the tab are no text of a document.
void RtfInterpreter::EmitCodePoint(char32_t codePoint)
{
    if ((codePoint < 0x20 && codePoint != '\t') || codePoint == 0x7F)
        return;
    std::string text;
    AppendCodePointUtf8(text, codePoint);
    Emit(text);
}

void RtfInterpreter::Emit(std::string_view text)
{
    // A waiting high surrogate came before this text, so its replacement must be appended first.
    FlushSurrogate();
    paragraph_.Append(text, Format());
}

void RtfInterpreter::FlushSurrogate()
{
    if (!pendingHigh_)
        return;
    pendingHigh_ = 0;
    std::string text;
    AppendCodePointUtf8(text, kReplacement);
    paragraph_.Append(text, Format());
}

// Alignment and mark format are those in force at the break, so a \qc anywhere before \par centres
// the whole paragraph. A paragraph without runs is kept, which preserves blank lines and the
// numbering of lines.
void RtfInterpreter::EndParagraph()
{
    FlushSurrogate();
    paragraph_.alignment = Top().alignment;
    paragraph_.markFormat = Format();
    document_.paragraphs.push_back(std::move(paragraph_));
    // The move leaves the contents unspecified, so the next paragraph starts from a fresh value.
    paragraph_ = {};
}

void RtfInterpreter::EndPendingParagraph()
{
    // Flushed before the test, so that a lone surrogate at the very end still counts as text.
    FlushSurrogate();
    if (!paragraph_.runs.empty())
        EndParagraph();
}

int RtfInterpreter::CodePage() const
{
    const int font = groups_.back().character.font;
    // Looks first for the run's font, or the \deff font when none is set, and falls back to the
    // document's code page if that font has no entry.
    const auto it = fontCodePages_.find(font < 0 ? defaultFont_ : font);
    return it != fontCodePages_.end() ? it->second : codePage_;
}

RunFormat RtfInterpreter::Format() const
{
    const CharacterState& character = groups_.back().character;
    RunFormat format;
    format.bold = character.bold;
    format.italic = character.italic;
    format.underline = character.underline;
    format.fontSize = character.halfPoints / 2.0;
    const int index = character.colorIndex;
    // The index comes from the input and may be negative or beyond the table; the text then has no
    // colour of its own.
    if (index >= 0 && index < static_cast<int>(colors_.size()))
        format.color = colors_[static_cast<std::size_t>(index)];
    return format;
}

}  // namespace

// Each call has its own interpreter, since Run moves the document out and can serve only once.
RichDocument ParseRtf(std::string_view bytes) { return RtfInterpreter(bytes).Run(); }

std::optional<RichDocument> ReadRtfFile(const std::filesystem::path& path)
{
    // Binary mode keeps line ends as they are, so the byte counts of \binN stay right.
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return std::nullopt;
    const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    if (file.bad())
        return std::nullopt;
    return ParseRtf(bytes);
}

}  // namespace teplo
