// The calculator face, drawn by code from the key table: body, display window and every
// key with its label, at any size.
#pragma once

#include <QImage>
#include <QSize>

#include <cstddef>

class QPainter;
class QRectF;

// The face (500 x 1011 face-picture pixels) stretched to `size`.
QImage RenderFacePicture(QSize size);

// The key of face-table row `row` as the face shows it, stretched to `target`; nothing for
// a row past the table.
void DrawKeyCap(QPainter& painter, const QRectF& target, std::size_t row);
