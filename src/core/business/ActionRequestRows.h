#pragma once

#include <QString>
#include <QtGlobal>

class TDMBase;

// Deletes every row of request `actionRequestID` (its object copies, its
// status rows, the request row) so that no half-written request stays pending.
// Never throws: a failure is written to the daily log under `sender`, and
// the remaining statements are still tried.
void DiscardActionRequest(TDMBase &db, qint32 actionRequestID, const QString &sender);
