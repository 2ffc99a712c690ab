// The QR window: shows the text that the calculator hands over (its QR code's web address)
// at the next key wait. The main window opens, fills and destroys it.
#pragma once

#include <string>

class QDialog;
class QWidget;

// The window, shown; null when it could not be opened.
QDialog* OpenQrWindow(QWidget* owner);
// Gives it the firmware's text of `kind` and redraws it.
void ShowQrText(QDialog& window, const std::string& text, int kind);
// Puts it in place again after the monitors changed.
void PlaceQrWindow(QDialog& window);
