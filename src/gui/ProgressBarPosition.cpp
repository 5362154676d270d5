/*
 * Sets the range, then the clamped value: 150 of 100 shows full; maximum 0 becomes range 0..1 at
 * 0.
 */
#include "ProgressBarPosition.h"

#include <QProgressBar>

#include <algorithm>

void SetBarProgress(QProgressBar &bar, int position, int maximum)
{
    if (maximum <= 0) {
        bar.setRange(0, 1);
        bar.setValue(0);
        return;
    }
    bar.setRange(0, maximum);
    bar.setValue(std::clamp(position, 0, maximum));
}
