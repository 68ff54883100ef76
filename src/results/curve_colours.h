#pragma once
// The colours of curves drawn together: the window's current curve first, then colours apart
// from it and from one another, for the further layers of a plot and the window's references.

#include <QRgb>

#include <array>

namespace teplo {

inline constexpr std::array<QRgb, 12> kCurveColours = {
    0x008040, 0x1f77b4, 0xff7f0e, 0xd62728, 0x9467bd, 0x8c564b,
    0xe377c2, 0x7f7f7f, 0xbcbd22, 0x17becf, 0x393b79, 0x000000,
};

// The curves of the schemes compared with the window's own, apart from the current curve, from
// the exact solution's red and from the second colour, which the error views give the L2 norm.
inline constexpr std::array<QRgb, 2> kComparedColours = {0xff7f0e, 0x9467bd};

}  // namespace teplo
