#pragma once

#include <QString>

// Whether a value from a list, a history file or an object may travel as a
// text literal inside a request statement. The central script is split at
// "/*stmt_lim*/" wherever it stands, a backslash escapes the next character
// on a MariaDB without NO_BACKSLASH_ESCAPES (and is an ordinary character in
// Firebird, so no one literal form keeps it exact on both), and a NUL ends
// the text for the pharmacies' client. NZOK data holds none of them, so such
// a value is refused instead of being written in some form.

// Why `value` cannot travel in a statement (Bulgarian, e.g. "обратна
// наклонена черта „\“"); empty when it can.
QString UnsafeStatementValue(const QString &value);

// Raises EKCentralError naming the value and the reason, unless it can travel.
void RequireStatementValue(const QString &value);
