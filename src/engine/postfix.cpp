#include "engine/postfix.h"

#include "engine/expression_text.h"

namespace teplo {

int Priority(std::string_view token)
{
    switch (token.empty() ? '\0' : token[0]) {
    // Lowest of all, though ToPostfix also stops at a bracket by name.
    case '(': return 0;
    case '+':
    case '-': return 1;
    case '*':
    case '/': return 2;
    case '^': return 3;
    default: return 4;
    }
}

TMyQueue ToPostfix(TMyQueue& tokens)
{
    TMyQueue out;
    TMyStack<std::string> stack;
    stack.Push("(");
    while (!tokens.IsEmpty()) {
        std::string t = tokens.Get();
        switch (TokenKind(t)) {
        case kOperand: out.Put(std::move(t)); break;
        case kOperator:
        case kFunction: {
            const int p = Priority(t);
            while (!stack.IsEmpty() && stack.Top() != "(" && Priority(stack.Top()) >= p)
                out.Put(stack.Pop());
            stack.Push(std::move(t));
            break;
        }
        case kOpenBracket: stack.Push(std::move(t)); break;
        case kCloseBracket:
            while (!stack.IsEmpty()) {
                std::string popped = stack.Pop();
                if (popped == "(")
                    break;
                out.Put(std::move(popped));
            }
            break;
        }
    }
    while (!stack.IsEmpty()) {
        std::string popped = stack.Pop();
        if (popped == "(")
            break;
        out.Put(std::move(popped));
    }
    return out;
}

std::string DisplayText(const TMyQueue& tokens, std::string_view separator)
{
    // Tokens are never empty, so an empty p2 means: t is the first or second token.
    std::string result;
    std::string p1, p2;
    // Cuts the "0" and the separator after it. With a space as separator, "( 0 " becomes "( " and
    // the tokens ( 0 - x ) read "( - x )".
    auto dropInsertedZero = [&] {
        const std::size_t n = 1 + separator.size();
        if (result.size() >= n)
            result.resize(result.size() - n);
    };
    for (const std::string& t : tokens) {
        if (p2 == "(" && p1 == "0" && t == "-") {
            dropInsertedZero();
            result += t;
            result += separator;
        } else if (p2 == "(" && p1 == "0" && t == "+") {
            dropInsertedZero();
        } else if (p2.empty() && p1 == "0" && t == "-") {
            result = t;
            result += separator;
        } else if (p2.empty() && p1 == "0" && t == "+") {
            // A leading "0 +" vanishes whole, so 0 + x reads "x". A zero the user typed there is
            // indistinguishable and goes too.
            result.clear();
        } else {
            result += t;
            result += separator;
        }
        p2 = p1;
        p1 = t;
    }
    // The result can be empty here, for no tokens or for "0 +" alone, and the subtraction would
    // then wrap around.
    if (result.size() >= separator.size())
        result.resize(result.size() - separator.size());
    return result;
}

}  // namespace teplo
