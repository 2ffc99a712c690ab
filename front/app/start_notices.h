// What the start tells the person who started the program: that it cannot start, or that
// its data folder is read-only. Each is said on stderr too: the box may stand where nobody
// looks, or on no screen at all.
#pragma once

class QString;
class QWidget;

// The start is refused: the program's error box, modal, until it is answered. It wraps the
// long path of a data folder rather than cutting it off.
void RefuseStart(const QString& text);

// Once `window` is up, over it and without holding it, titled as the window is once shown
// (its title comes only with its first paint): the error box with the warning icon, which
// wraps the folder's path as the refusal does.
void TellReadOnly(QWidget& window, const QString& text);
