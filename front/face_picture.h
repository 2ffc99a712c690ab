// The calculator face, drawn by code from the key table: body, display window and every
// key with its label, at any size.
#pragma once

#include <QImage>
#include <QSize>

// The face (500 x 1011 face-picture pixels) stretched to `size`.
QImage RenderFacePicture(QSize size);
