#pragma once

#include <QDateTime>
#include <QString>
#include <QtGlobal>

// The parameters of one action request, as SaveActionRequestData writes them
// into ACTION_REQUEST. A date-time that is not valid stands for "none".
struct TNomUpdateTablePrivateParams
{
    qint32 PharmID = -1;      // raising pharmacy -> PHARM_ID (0 = the central office)
    qint8 UpdateAction = 0;   // 1 insert, 2 update, 3 delete -> ACTION_ID
    bool IsProcessed = false; // the change is already in the central live tables
    qint32 AppUserID = -1;    // raising user -> USER_ID
    QString Remark;           // -> REMARK
    QDateTime ProcessDate;    // -> PROCESS_DATE when valid
    QDateTime ActionDate;     // -> ACTION_DATE; not valid means "now"
    qint32 DestPharmID = 0;   // -> DEST_PHARM_ID when 1 or more, else NULL (every pharmacy)
};
