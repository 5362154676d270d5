#pragma once

#include <Qt>

class QWidget;

// Frame and placement of the secondary windows.

// Gives `window` the frame `flags`; a window that was showing shows again
// (Qt hides a window whose frame changes).
void ChangeWindowFlags(QWidget &window, Qt::WindowFlags flags);

// Moves `window` to the middle of the primary screen's work area.
void CentreOnDesktop(QWidget &window);

// Moves `window` to the middle of `owner`, or of the desktop without one.
void CentreOnWindow(QWidget &window, const QWidget *owner);
