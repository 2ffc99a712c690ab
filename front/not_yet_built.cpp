// Temporary bodies of the host's windows that come later. Each does the least its callers
// need and is deleted when the real window lands.

#include "front/about_dialog.h"
#include "front/display_dialog.h"
#include "front/qr_dialog.h"

// No pop-up display yet: it cannot be opened.
QDialog* OpenPopupDisplay(QWidget*) {
  return nullptr;
}
void RenderPopup(QDialog&, PixelBufferView, bool) {}

// No QR window yet: it cannot be opened, so the text is not shown.
QDialog* OpenQrWindow(QWidget*) {
  return nullptr;
}
void ShowQrText(QDialog&, const std::string&, int) {}
void PlaceQrWindow(QDialog&) {}

// No About box yet: nothing is shown.
void RunAboutBox(QWidget*, const std::function<int(QDialog&)>&) {}
