#pragma once

#include "TestDatabase.h"
#include "db/DMBase.h"

#include <QDir>

#include <QString>

// A small chain whose requests stand at known places, for the request status:
// pharmacies 1-3 (and status rows of a pharmacy 9 that is gone from PHARMACY).
//   1  01.03.2011 10:00:00  new producer (engine)   processed, delivered everywhere
//   2  01.03.2011 10:00:01  system operation (engine) waits at 2, 3 and 9
//   3  05.03.2011 09:00:00  system operation for pharmacy 2 (SQL editor) waits at 1 and 2
//   4  07.03.2011 12:00:00  changed article (engine) processed, delivered everywhere
//   5  08.03.2011 08:30:00  new measure name (engine) delivered everywhere, not processed
inline void FillRequestChain(TDMBase &db)
{
    db.ExecSQL(QStringLiteral("INSERT INTO PHARMACY (ID, NAME) VALUES (1, 'Аптека Център'), (2, 'Аптека Изток'), "
                              "(3, 'Аптека Запад')"));
    db.ExecSQL(QStringLiteral(
        "INSERT INTO ACTION_REQUEST (ID, NOM_ID, ACTION_ID, ACTION_DATE, IS_PROCESSED, REMARK, PHARM_ID, NOM_KEY, "
        "DEST_PHARM_ID) VALUES "
        "(1, 4, 1, '2011-03-01 10:00:00', 'T', 'акт.НЗОК - нов производител', 0, 7, NULL), "
        "(2, 6, 2, '2011-03-01 10:00:01', 'F', 'акт.НЗОК - сис.операции', 0, 0, NULL), "
        "(3, 6, 2, '2011-03-05 09:00:00', 'F', '', 0, 0, 2), "
        "(4, 1, 2, '2011-03-07 12:00:00', 'T', 'акт. НЗОК - промяна на стока', 0, 3, NULL), "
        "(5, 5, 1, '2011-03-08 08:30:00', 'F', 'акт. НЗОК - нова мярка', 0, 4, NULL)"));
    db.ExecSQL(QStringLiteral("INSERT INTO ACTION_REQUEST_STATUS (ACTION_REQUEST_ID, PHARM_ID, REQUEST_STATUS) VALUES "
                              "(1, 1, 1), (1, 2, 1), (1, 3, 1), "
                              "(2, 1, 1), (2, 2, 0), (2, 3, 0), (2, 9, 0), "
                              "(3, 1, 0), (3, 2, 0), (3, 3, 1), "
                              "(4, 1, 1), (4, 2, 1), (4, 3, 1), "
                              "(5, 1, 2), (5, 2, 1), (5, 3, 1)"));
}

// Fills the chain above on `database` and makes the script folder its options
// name beside the program (SQLCmdFilesFolder); answers the folder, with its
// closing '/'. The INI in the program folder then points at both.
inline QString PrepareRequestChain(TestDatabase &database, TDMBase &db, std::unique_ptr<TOptions> &options)
{
    FillRequestChain(db);
    const QString scripts = database.AppDir() + QStringLiteral("/scripts/");
    QDir().mkpath(scripts);
    options = database.MakeOptions(QStringLiteral("SQLCmdFilesFolder=%1\r\n").arg(scripts));
    return scripts;
}
