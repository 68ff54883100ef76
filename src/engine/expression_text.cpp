#include "engine/expression_text.h"

namespace teplo {

namespace {

bool IsOperatorChar(char c) { return c == '+' || c == '-' || c == '*' || c == '/' || c == '^'; }
bool IsBracketChar(char c) { return c == '(' || c == ')'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsArithmeticSign(char c) { return c == '+' || c == '-' || c == '*' || c == '/'; }

}  // namespace

const std::array<std::string_view, kFuncCount>& FuncNames()
{
    static const std::array<std::string_view, kFuncCount> names = {
        "sin",    "cos", "abs", "tg", "ctg",  "arctg", "arcctg", "arcsin",
        "arccos", "exp", "ln",  "lg", "sqrt", "f1",    "f2",     "f3",
    };
    return names;
}

std::string RemoveSpaces(std::string text)
{
    std::erase(text, ' ');
    return text;
}

// Exactly kMaxExpressionSize non-blank characters still pass; the scan stops at the first one
// beyond.
bool ExpressionTooLong(std::string_view text)
{
    std::size_t count = 0;
    for (char c : text)
        if (c != ' ' && ++count > kMaxExpressionSize)
            return true;
    return false;
}

// A ")" with nothing open fails the text for good, so "a)(b" is refused although its brackets
// balance in number.
bool CheckBrackets(std::string_view text)
{
    TMyStack<int> open;
    bool verdict = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '(')
            open.Push(static_cast<int>(i) + 1);
        else if (text[i] == ')' && !open.IsEmpty())
            open.Pop();
        else if (text[i] == ')')
            verdict = false;
    }
    return verdict && open.IsEmpty();
}

bool CheckSyntax(std::string& text)
{
    // One pass does what the three scans of inserting zeros do: an inserted "0"
    // never forms a new "(-" or "(+".
    std::string out;
    // At most every second character gains a zero, plus the first one: "-(-" of 3 becomes "0-(0-"
    // of 5, exactly what is reserved.
    out.reserve(text.size() + text.size() / 2 + 1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if ((c == '-' || c == '+') && (i == 0 || text[i - 1] == '('))
            out += '0';
        out += c;
    }
    text = std::move(out);

    // Refuses "()" and two arithmetic signs in a row: "a*-b" fails, while "a*(-b)" has already
    // become "a*(0-b)" and passes. Writing the bound as i + 1 keeps an empty text from wrapping
    // around.
    for (std::size_t i = 0; i + 1 < text.size(); ++i) {
        const char a = text[i], b = text[i + 1];
        if (a == '(' && b == ')')
            return false;
        if (IsArithmeticSign(a) && IsArithmeticSign(b))
            return false;
    }
    return true;
}

TMyQueue Tokenize(std::string_view text)
{
    TMyQueue tokens;
    std::string acc;
    for (char c : text) {
        acc += c;
        const bool single = IsOperatorChar(c) || IsBracketChar(c);
        if (single) {
            // The accumulator already ends with the operator or bracket, so whatever stands before
            // it is a token of its own: "2*" yields "2", then "*".
            if (acc.size() > 1) {
                acc.pop_back();
                tokens.Put(acc);
            }
            tokens.Put(std::string(1, c));
            acc.clear();
        }
        // A function name is cut off as soon as it is complete, whatever follows: "sinx" gives
        // "sin" and "x". No name in the table is the beginning of another; one that was would keep
        // the longer name from being recognised.
        if (!acc.empty() && IsFunctionName(acc)) {
            tokens.Put(acc);
            acc.clear();
        }
    }
    if (!acc.empty())
        tokens.Put(acc);
    return tokens;
}

int TokenKind(std::string_view token)
{
    if (token.size() == 1) {
        if (IsOperatorChar(token[0]))
            return kOperator;
        if (token[0] == '(')
            return kOpenBracket;
        if (token[0] == ')')
            return kCloseBracket;
    }
    return IsFunctionName(token) ? kFunction : kOperand;
}

int FunctionIndex(std::string_view text)
{
    // These are the lengths of the shortest and longest names, "tg" and "arcctg"; a name outside
    // them needs the bounds widened too.
    if (text.size() < 2 || text.size() > 6)
        return -1;
    const auto& names = FuncNames();
    for (int i = 0; i < kFuncCount; ++i)
        if (names[static_cast<std::size_t>(i)] == text)
            return i;
    return -1;
}

bool IsFunctionName(std::string_view text) { return FunctionIndex(text) >= 0; }

bool IsNotNumber(std::string_view token)
{
    std::size_t i = 0;
    if (token.size() > 1 && (token[0] == '-' || token[0] == '+'))
        i = 1;  // read as a leading "0"
    bool separatorSeen = false;
    for (; i < token.size(); ++i) {
        const char c = token[i];
        if (IsDigit(c))
            continue;
        if ((c == ',' || c == '.') && !separatorSeen) {
            separatorSeen = true;
            continue;
        }
        return true;
    }
    return false;
}

bool IsValidName(std::string_view token)
{
    if (!token.empty() && IsDigit(token[0]))
        return false;
    for (char c : token) {
        const bool ok = IsDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if (!ok)
            return false;
    }
    return true;
}

std::string FirstBadName(const TMyQueue& tokens)
{
    for (const std::string& t : tokens)
        if (TokenKind(t) == kOperand && IsNotNumber(t) && !IsValidName(t))
            return t;
    return {};
}

// With duplicates the first position wins; the comparison is exact, case included.
int IndexInList(std::string_view text, const std::vector<std::string>& list)
{
    for (std::size_t i = 0; i < list.size(); ++i)
        if (list[i] == text)
            return static_cast<int>(i);
    return -1;
}

}  // namespace teplo
