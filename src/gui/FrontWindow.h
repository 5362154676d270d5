#pragma once

class QWidget;

// Which of the program's windows the operator sees in front: a message box
// or dialog takes it as its parent, so that a window manager stacks the box
// above it (a box that belonged to a window behind a stay-on-top window
// would open hidden behind that one).
//
// The front window is the visible window of the program that was shown or
// activated last, taken among the stay-on-top windows (and the windows that
// belong to one) first, since the window manager keeps those above the
// others. Answers `fallback` when no window of the program shows.
QWidget *FrontWindow(QWidget *fallback = nullptr);

// Whether the window manager keeps `window` above the ordinary windows: it
// stays on top, or it belongs to a window that does.
bool StaysInFront(const QWidget &window);
