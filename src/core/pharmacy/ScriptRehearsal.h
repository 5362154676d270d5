#pragma once

#include "FirebirdDatabase.h"

#include <QList>
#include <QString>

#include <functional>

class TDMBase;
class TOptions;

// The pending system-operation requests (not processed yet) from request
// `fromId` on, oldest first.
QList<int> PendingScriptRequests(TDMBase &db, int fromId);

// The outcome of running one request's pharmacy script.
struct TRehearsedRequest
{
    int request = 0;
    bool systemCommand = false; // carries a command instead of scripts: nothing to run
    TFirebirdScriptResult result;
};

// Runs the pharmacy script "fb_<id>.sql" of every request of `requests`, in
// order, on `database`, one transaction each, and stops at the first request
// whose script fails; `report` hears about each request run. Answers false
// when a script failed; a script whose bytes are UTF-8 text (see Utf8Text.h),
// which the pharmacies would read as Windows-1251, fails without being run.
// A missing script file raises EKCentralError.
bool RehearseScripts(TDMBase &db, const TOptions &options, const TFirebirdDatabase &database, const QList<int> &requests,
                     const std::function<void(const TRehearsedRequest &)> &report);
