#pragma once
// The engine's checks and translation in the order a function slot runs them, for
// tests that start from an expression text.

#include "engine/containers.h"
#include "engine/expression_text.h"
#include "engine/postfix.h"

#include <string>
#include <vector>

namespace teplo::test {

enum CheckStep : int {
    kPassed = 0,
    kNotGiven = 1,
    kBadBrackets = 2,
    kBadSyntax = 3,
    kBadName = 5,
};

struct CompiledText {
    CheckStep failed = kPassed;
    std::string badName;
    std::string display;
    TMyQueue postfix;
};

inline CompiledText CompileText(const std::string& source)
{
    CompiledText out;
    std::string text = RemoveSpaces(source);
    if (text.empty()) {
        out.failed = kNotGiven;
        return out;
    }
    if (!CheckBrackets(text)) {
        out.failed = kBadBrackets;
        return out;
    }
    if (!CheckSyntax(text)) {
        out.failed = kBadSyntax;
        return out;
    }
    TMyQueue tokens = Tokenize(text);
    // Display text and postfix are filled in before names are checked, so a result marked kBadName
    // still carries both; the earlier failures leave them empty.
    out.display = DisplayText(tokens, " ");
    out.postfix = ToPostfix(tokens);
    out.badName = FirstBadName(out.postfix);
    if (!out.badName.empty())
        out.failed = kBadName;
    return out;
}

inline std::vector<std::string> Tokens(const TMyQueue& queue) { return {queue.begin(), queue.end()}; }

// The tokens joined by single blanks.
inline std::string Joined(const TMyQueue& queue)
{
    std::string out;
    for (const std::string& t : queue)
        out += (out.empty() ? "" : " ") + t;
    return out;
}

inline TMyQueue QueueOf(const std::vector<std::string>& tokens)
{
    TMyQueue queue;
    for (const std::string& t : tokens)
        queue.Put(t);
    return queue;
}

}  // namespace teplo::test
