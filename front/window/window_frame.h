// The frame that the window manager draws around a top-level window. Under X11 a window is
// framed only once it is shown: before that the window system knows no frame, so a place
// saved frame included cannot be turned back into the client's geometry from the window
// alone. The frame of its main window (the same window manager, the same decoration) stands
// in until the window has its own. Saving and restoring through the same margins brings a
// window back exactly where and as large as it was, whatever frame the manager draws.
#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

// The frame around `window`'s client area: the one the window system reports, else that of
// the window's main window, else none.
QMargins FrameMargins(const QWidget& window);
// The window's rectangle, frame included, reckoned with those margins.
QRect FrameRect(const QWidget& window);
// Gives the window the client geometry that puts its frame at `frame`.
void SetFrameRect(QWidget& window, const QRect& frame);
// Moves the window's frame to `topLeft`, its size kept.
void MoveFrameTo(QWidget& window, QPoint topLeft);

// A window manager puts a window that comes back from maximised where it was, framed as a
// normal window, only when it answers the request, after the window has taken its normal
// state in Qt. Calls `then` once it has answered (the window system reports the window no
// longer maximised, and its size back), or after kRestoreAnswerBoundMs for a manager that
// never does; never once the window is gone.
inline constexpr int kRestoreAnswerBoundMs = 1500;
void WhenRestoreAnswered(QWidget& window, std::function<void()> then);

// How the window system's frame around a window is read: empty while it has drawn none.
// Tests stand in a window manager of their own; nullptr brings back the window system's.
using FrameReader = QMargins (*)(const QWidget& window);
void SetFrameReader(FrameReader reader);
