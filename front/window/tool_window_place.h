// Where a tool window first opens, when it has no place of its own: beside the main window,
// clear of it and of the tool windows already open, on the free area of its screen. The
// pop-up display, the QR window, the key log, the RAM map, the log player and the
// evaluation tool all open this way.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <vector>

class QWidget;

// Where a window of frame size `size` first opens, given the main window's frame `main`,
// the frames `taken` of the windows already open and the screen's free area `available`:
// clear of them all where the screen has room, touching the main window or a window
// already there, on the main window's right when there is room, else on its left, else
// above or below it. The first window opens level with the main window's top; a later
// one as high on the screen as it fits, then nearest to the main window across, so that
// the windows open beside each other in rows from the top rather than in a column down
// the main window's side. Where every place covers something, it covers the least. Always
// inside `available` as far as the size allows.
QPoint ToolWindowOpeningPlace(const QRect& main, const QSize& size, const QRect& available,
                              const std::vector<QRect>& taken);

// The free area (without task bars) of the screen that shows the middle of `frame`, else of
// the screen of `fallback` when given, else of the primary screen; empty without screens.
QRect AvailableAround(const QRect& frame, const QWidget* fallback = nullptr);

// The frame rectangle at which `window` would open with a client area of `clientSize`:
// beside the main window of its owner, the other dialogs of that main window that are shown
// counting as taken. Where it is now when it has no owner or there is no screen.
QRect OpeningFrameBesideMainWindow(const QWidget& window, const QSize& clientSize);

// Moves `window` there at its size; a window not given a size first takes the one its
// layout asks for, as it would when shown.
void PlaceBesideMainWindow(QWidget& window);
