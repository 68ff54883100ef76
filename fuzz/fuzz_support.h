#pragma once

#include "engine/codepage.h"
// What the fuzz targets share: stopping on a broken property, and the checks of
// texts and evaluations they make.

#include "engine/errors.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace teplo::fuzz {

// A property that does not hold is a crash to libFuzzer, which then keeps the input.
[[noreturn]] inline void Fail(const std::string& what)
{
    std::fprintf(stderr, "property broken: %s\n", what.c_str());
    std::abort();
}

inline void Require(bool holds, const std::string& what)
{
    if (!holds)
        Fail(what);
}

using teplo::IsValidUtf8;

inline void RequireUtf8(std::string_view text, const std::string& where)
{
    Require(IsValidUtf8(text), where + " is not UTF-8: " + std::string(text));
}

// The same double, bit for bit; any two NaNs count as the same.
inline bool SameDouble(double a, double b)
{
    return std::memcmp(&a, &b, sizeof a) == 0 || (std::isnan(a) && std::isnan(b));
}

inline std::string Hex(double v)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "%a", v);
    return buf;
}

// What one evaluation gave: a value and a code, or the failure it raised. Only the
// engine's own failures are outcomes; anything else escapes and is a crash.
struct Outcome {
    double value = 0;
    int code = 0;
    std::string failure;  // the failure's kind, then its text

    bool operator==(const Outcome& other) const
    {
        return failure == other.failure && code == other.code && SameDouble(value, other.value);
    }
    std::string Describe() const { return "{" + Hex(value) + ", code " + std::to_string(code) + ", " + failure + "}"; }
};

template <class Eval>
Outcome Capture(Eval eval)
{
    Outcome out;
    try {
        out.value = eval(out.code);
    } catch (const ConversionError& e) {
        out = {0, 0, std::string("ConversionError: ") + e.what()};
    } catch (const MissingParameterError& e) {
        out = {0, 0, std::string("MissingParameterError: ") + e.what()};
    } catch (const ArithmeticError& e) {
        out = {0, 0, std::string("ArithmeticError: ") + e.what()};
    }
    return out;
}

}  // namespace teplo::fuzz
