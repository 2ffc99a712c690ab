// The program's icon, drawn by code: the window icon of the main window and its tool
// windows and the picture of the About box.
#pragma once

#include <QIcon>

QIcon ProgramIcon();
