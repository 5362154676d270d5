#pragma once

#include <QString>

class QSqlDatabase;

// What a failed connection tried and what the operator should check: the
// host and port, the database and the user, and the settings that give them.
QString ConnectionHint(const QSqlDatabase &connection);
