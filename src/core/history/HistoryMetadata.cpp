#include "HistoryMetadata.h"

#include "db/DMBase.h"
#include "foundation/MessageBoxes.h"

bool EnsureHistoryMetadata(TDMBase &db, IOperatorInterface &ui)
{
    if (db.TableExists(QStringLiteral("NHIF_PERIOD_CENTRAL")))
        return false;
    db.ExecSQL(QStringLiteral("CREATE TABLE `NHIF_PERIOD_CENTRAL` ( \r\n"
                              "`ID` int(11) NOT NULL AUTO_INCREMENT, \r\n"
                              "`START_DATE` date DEFAULT NULL, \r\n"
                              "`END_DATE` date DEFAULT NULL, \r\n"
                              "`LAST_UPDATE_DATE` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP, \r\n"
                              "PRIMARY KEY (`ID`), \r\n"
                              "KEY `START_DATE` (`START_DATE`), \r\n"
                              "KEY `END_DATE` (`END_DATE`) \r\n"
                              ") ENGINE=MyISAM DEFAULT CHARSET=cp1251; "));
    ShowWarning(ui, QStringLiteral("Създадени са метаданни за история по НЗОК!"));
    return true;
}
