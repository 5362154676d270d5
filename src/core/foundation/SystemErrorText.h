#pragma once

#include <QString>

// A failed file operation's reason as Qt reports it (the system's English
// text, "No such file or directory") in Bulgarian; a reason without a
// translation is kept as it is.
QString BulgarianSystemError(const QString &systemText);
