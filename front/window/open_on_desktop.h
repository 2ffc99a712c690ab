// Every file and web page that the window hands to the desktop's viewers goes through here:
// the Help menu's documents, the QR symbol's address, the links, the evaluation report. When
// the desktop cannot open one, an error box over the asking widget's window says so and
// names it, selectable, so that the user can copy it and open it another way.
#pragma once

class QString;
class QWidget;

// Opens a local file; false when there is no path.
bool OpenFileOnDesktop(QWidget* asking, const QString& path);

// Opens an http or https address; false, and no box, for anything else.
bool OpenWebAddressOnDesktop(QWidget* asking, const QString& address);
