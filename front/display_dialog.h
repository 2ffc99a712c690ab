// The pop-up display: the calculator's display alone, in a window of its own that can be
// sized freely. The main window opens it, renders into it and destroys it.
#pragma once

#include "front/pixel_buffer_view.h"

class QDialog;
class QWidget;

// The window, shown; null when it could not be opened.
QDialog* OpenPopupDisplay(QWidget* owner);
// Renders the display into it (unless it is being sized) and updates it at once.
void RenderPopup(QDialog& popup, PixelBufferView pixels, bool blank);
