#pragma once

class QProgressBar;

// Sets the bar's maximum, then its position, the way the system's bars work:
// a position outside 0..maximum stands at the nearer end (Qt would ignore
// it), and a maximum of 0 or less shows an empty bar (Qt would show a busy
// indicator).
void SetBarProgress(QProgressBar &bar, int position, int maximum);
