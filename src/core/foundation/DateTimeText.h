#pragma once

#include <QDateTime>
#include <QString>

// A moment as the process-wide date-time text: the date "dd.MM.yyyy", a blank
// and the time "hh:mm:ss"; at exactly midnight the time is left out. Never
// depends on the locale.
QString DateTimeToStr(const QDateTime &moment);
