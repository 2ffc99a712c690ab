// How large the face may be drawn when the whole window must fit a screen's free area. The
// face is not usually drawn below half its size, but a small screen at a large scale factor
// (1366 x 768 at 1.5) has no room even for that: every key must stay within reach, so the
// face then goes smaller, at a scale where each dot of the display still covers a whole
// number of the screen's own pixels whenever such a scale fits.
#pragma once

#include <QSize>

// The face's usual smallest scale.
inline constexpr double kFaceSmallestScale = 0.5;

// The face's scale for the largest window (the face plus `around`, what the window adds to
// it) inside `room`: the side with less room for the face decides. Below the usual smallest
// scale, the largest scale under it at which the display's dots fill whole logical and whole
// device pixels at `devicePixelRatio`, if any; otherwise the fitting scale itself.
double FaceScaleToFit(QSize room, QSize around, double devicePixelRatio);

// The client size below the toolbar that draws the face at `scale` (at least that scale
// along both sides, so that the dots keep their whole pixels).
QSize FaceSizeAtScale(double scale);
