// Whether the user holds a pointer button down, wherever the pointer is. A window manager
// that sizes a window by its frame holds the pointer for the whole drag and tells the
// window neither its start nor its end; the X server still answers for the buttons.
#pragma once

#include <functional>

// True while the left, middle or right button is down. Where the window system cannot be
// asked, only the buttons that Qt has seen pressed on the program's own windows count.
bool PointerButtonHeld();

// How the buttons are read. Tests stand in a pointer of their own; an empty reader brings
// back the window system's.
using PointerButtonReader = std::function<bool()>;
void SetPointerButtonReader(PointerButtonReader reader);
