#pragma once

#include <QString>

class TDMBase;

// The update server's base address: the central environment variable
// "TarnaHttpMFolderPath", stored with its default on first reading.
QString GetUpdateServerBase(TDMBase &db);
