// The toolbar bitmaps, drawn by code: strips of 17 x 15 pictures on cyan, the colour that
// shows the toolbar's background.
#pragma once

#include <QColor>
#include <QImage>
#include <QRgb>

inline constexpr int kToolBarPictureWidth = 17;
inline constexpr int kToolBarPictureHeight = 15;
inline constexpr QRgb kToolBarMaskColour = qRgb(0, 255, 255);

// Bitmap 130 (main window), 133 (pop-up display), 149 (key log) or 153 (QR window), in
// colours that stand out from the toolbar's `background`, at `ratio` device pixels to a
// picture's pixel (the image carries that ratio); a null image for any other number.
QImage ToolBarBitmap(int bitmap, const QColor& background, int ratio);

// The same strip for a disabled button: every picture in one muted colour that still stands
// out from the `background`.
QImage DisabledToolBarBitmap(int bitmap, const QColor& background, int ratio);

// What a button of a bar with that background paints behind its picture under the mouse,
// held down, checked, and checked under the mouse: each lets every colour of the pictures
// stand out as well as the bar does.
struct ToolBarButtonFills {
  QColor hover;
  QColor pressed;
  QColor checked;
  QColor checkedHover;
};
ToolBarButtonFills ButtonFillsOn(const QColor& background);

// Picture `index` of a strip with its cyan pixels made transparent, at the strip's ratio.
QImage ToolBarPicture(const QImage& strip, int index);

// The tip of a button: the text of string resource `text`.
const char* ToolBarText(int text);
