// The About box.
#pragma once

#include <functional>

class QDialog;
class QWidget;

// Shows the box modally through `runModal`, which keeps track of it while it is open.
void RunAboutBox(QWidget* owner, const std::function<int(QDialog&)>& runModal);
