#pragma once
// The language of the user's expressions: its characters, tokens and names, the
// checks a text must pass before translation, and the splitting into tokens.
// Texts are UTF-8; a byte outside ASCII is a name character that no valid name has.

#include "engine/containers.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace teplo {

enum TokenKindCode : int {
    kOperand = 0,
    kOperator = 1,
    kFunction = 2,
    kOpenBracket = 3,
    kCloseBracket = 4,
};

inline constexpr int kFuncCount = 16;

// The most characters an expression may have, blanks aside: far beyond what an entry or a file
// value needs, yet one expression so long costs some tens of MB once checked and compiled.
inline constexpr std::size_t kMaxExpressionSize = 65536;
inline constexpr std::string_view kExpressionTooLong = "Выражение слишком длинное: больше 65536 знаков без пробелов.";
// What a box that holds an expression takes, blanks and all: the display text of the longest
// expression fits, so that the checks, not the box, say what is too long.
inline constexpr std::size_t kMostExpressionTextSize = 4 * kMaxExpressionSize;
// Whether the text has more than kMaxExpressionSize characters that are not blanks; counted
// where the text lies, before any of it is copied.
bool ExpressionTooLong(std::string_view text);

// The built-in function names, in their fixed order.
const std::array<std::string_view, kFuncCount>& FuncNames();

std::string RemoveSpaces(std::string text);
bool CheckBrackets(std::string_view text);
// Puts a "0" before a leading sign and before a sign right after "(".
bool CheckSyntax(std::string& text);
TMyQueue Tokenize(std::string_view text);
int TokenKind(std::string_view token);
bool IsFunctionName(std::string_view text);
// Index of the name in FuncNames, or -1.
int FunctionIndex(std::string_view text);
bool IsNotNumber(std::string_view token);
bool IsValidName(std::string_view token);
std::string FirstBadName(const TMyQueue& tokens);
int IndexInList(std::string_view text, const std::vector<std::string>& list);

}  // namespace teplo
