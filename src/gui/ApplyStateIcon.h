#pragma once

#include <QIcon>
#include <QString>

// The picture of a file's apply state in the file grids: a round badge with
// the letter "O", "N", "Z" or "D"; any other value shows the picture of "N".
QIcon ApplyStateIcon(const QString &letter);
