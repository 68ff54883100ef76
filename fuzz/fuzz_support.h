#pragma once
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

// Well-formed UTF-8 without surrogates or overlong forms.
inline bool IsValidUtf8(std::string_view text)
{
    for (std::size_t i = 0; i < text.size();) {
        const auto b0 = static_cast<unsigned char>(text[i]);
        const int extra = b0 < 0x80 ? 0 : (b0 >> 5) == 0x6 ? 1 : (b0 >> 4) == 0xE ? 2 : (b0 >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || i + static_cast<std::size_t>(extra) >= text.size())
            return false;
        char32_t cp = extra == 0 ? b0 : b0 & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((b & 0xC0) != 0x80)
                return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        constexpr char32_t kMinOf[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMinOf[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF)
            return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

inline void RequireUtf8(std::string_view text, const std::string& where)
{
    Require(IsValidUtf8(text), where + " is not UTF-8: " + std::string(text));
}

// What one evaluation gave: a value and a code, or the failure it raised. Only the
// engine's own failures are outcomes; anything else escapes and is a crash.
struct Outcome {
    double value = 0;
    int code = 0;
    std::string failure;  // the failure's kind, then its text

    bool operator==(const Outcome& other) const
    {
        const bool sameValue = std::memcmp(&value, &other.value, sizeof value) == 0 ||
                               (std::isnan(value) && std::isnan(other.value));
        return failure == other.failure && code == other.code && sameValue;
    }
    std::string Describe() const
    {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%a", value);
        return std::string("{") + buf + ", code " + std::to_string(code) + ", " + failure + "}";
    }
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
