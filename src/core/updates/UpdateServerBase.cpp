#include "UpdateServerBase.h"

#include "db/DMBase.h"
#include "db/EnvVarNames.h"

QString GetUpdateServerBase(TDMBase &db)
{
    return db.GetEnvVar(EnvVar::TarnaHttpMFolderPath, EnvVar::DefaultUpdateServerUrl);
}
