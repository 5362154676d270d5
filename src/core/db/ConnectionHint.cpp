/*
 * Builds the text shown when a connection fails from the settings the QSqlDatabase itself holds,
 * so it names exactly what was tried.
 */
#include "ConnectionHint.h"

#include <QSqlDatabase>

QString ConnectionHint(const QSqlDatabase &connection)
{
    // The port shown is the one Connect set, which is 3306 when ServerName gave none.
    return QStringLiteral("Опит за връзка със сървър %1, порт %2, база данни „%3“, потребител „%4“.\r\n"
                          "Проверете дали сървърът на базата данни работи и приема връзки на този адрес и дали "
                          "ServerName (сървър или сървър:порт), DataBaseName, UserName и Password в "
                          "kcentral_config.ini са верни.")
        .arg(connection.hostName())
        .arg(connection.port())
        .arg(connection.databaseName(), connection.userName());
}
