/*
 * Update-server addresses start from a base stored in the database; each file address appends a
 * fixed folder and an encoded name.
 */
#include "UpdateServerBase.h"

#include "db/DMBase.h"
#include "db/EnvVarNames.h"

QString GetUpdateServerBase(TDMBase &db)
{
    return db.GetEnvVar(EnvVar::TarnaHttpMFolderPath, EnvVar::DefaultUpdateServerUrl);
}

QUrl NZOKUpdatesFileUrl(const QString &base, const QString &fileName)
{
    return QUrl(base + QStringLiteral("/nzok_updates/") + QString::fromLatin1(QUrl::toPercentEncoding(fileName)));
}
