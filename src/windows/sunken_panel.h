#pragma once
// The frame of the windows' sunken panels.

#include <QFrame>

namespace teplo {

// A styled sunken panel: the light right and bottom edges of a plain one vanish on the light
// background of the style, so the panel looks open on two sides.
inline void SetSunkenPanelFrame(QFrame& frame) { frame.setFrameStyle(QFrame::StyledPanel | QFrame::Sunken); }

}  // namespace teplo
