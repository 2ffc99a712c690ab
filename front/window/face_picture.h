// The calculator face, drawn by code from the key table: body, display window and every
// key with its label, at any size.
#pragma once

#include <QColor>
#include <QImage>
#include <QLinearGradient>
#include <QSize>

#include <cstddef>

class QPainter;
class QRectF;

// The body's colour runs from the top of the face to its bottom.
inline constexpr QColor kFaceBodyTop(0x3A, 0x3F, 0x47);
inline constexpr QColor kFaceBodyBottom(0x22, 0x25, 0x2A);

// The body's colours for a face `height` pixels tall whose top lies at `top`; past the
// face's bottom the gradient keeps the colour of its edge.
QLinearGradient FaceBodyGradient(qreal top, qreal height);

// The face (500 x 1011 face-picture pixels) stretched to `size`.
QImage RenderFacePicture(QSize size);

// The key of face-table row `row` as the face shows it, stretched to `target`; nothing for
// a row past the table.
void DrawKeyCap(QPainter& painter, const QRectF& target, std::size_t row);
