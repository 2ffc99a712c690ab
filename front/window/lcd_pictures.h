// The display's pictures, drawn by code: the background of the dots and the status
// indicators of the indicator row, lit and unlit.
#pragma once

#include <QImage>
#include <QRgb>

class QPainter;
class QRect;

// The glass of the display on screen, behind the indicators and the dots alike (the pop-up
// display's own background is this colour too); captures are white.
inline constexpr QRgb kLcdScreenBackground = qRgb(0xD6, 0xE3, 0xD6);
inline constexpr QRgb kLcdCaptureBackground = qRgb(0xFF, 0xFF, 0xFF);

// 192 x 63 in the background colour: grey level 0 of every dot.
QImage DotBackgroundPicture(bool capture);

// Draws indicator `indicator` into `target` (its whole rectangle: the piece of the lit or
// the unlit row picture) over what is already there: only a lit indicator's symbol is
// drawn, so the glass shows through around it and in place of an unlit one.
void PaintIndicatorPicture(QPainter& painter, int indicator, bool lit, const QRect& target);
