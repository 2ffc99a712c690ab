// The display's pictures, drawn by code: the background of the dots and the status
// indicators of the indicator row, lit and unlit.
#pragma once

#include <QImage>
#include <QRgb>

class QPainter;
class QRect;

// The glass behind the dots on screen; captures are white.
inline constexpr QRgb kLcdScreenBackground = qRgb(0xD3, 0xDB, 0xCF);
inline constexpr QRgb kLcdCaptureBackground = qRgb(0xFF, 0xFF, 0xFF);

// 192 x 63 in the background colour: grey level 0 of every dot.
QImage DotBackgroundPicture(bool capture);

// Draws indicator `indicator` into `target` (its whole rectangle: the piece of the lit or
// the unlit row picture). Unlit indicators leave a faint trace on screen and nothing in a
// capture.
void PaintIndicatorPicture(QPainter& painter, int indicator, bool lit, const QRect& target, bool capture);
