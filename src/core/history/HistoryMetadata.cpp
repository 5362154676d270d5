#include "HistoryMetadata.h"

#include "db/DMBase.h"
#include "foundation/MessageBoxes.h"

namespace {

const QString kTable = QStringLiteral("NHIF_PERIOD_CENTRAL");

// The engine of the period table, empty when there is no such table.
QString TableEngine(TDMBase &db)
{
    const QVariant engine = db.GetValue(QStringLiteral("SELECT ENGINE FROM information_schema.TABLES WHERE "
                                                       "TABLE_SCHEMA = DATABASE() AND TABLE_NAME = '%1'")
                                            .arg(kTable));
    return engine.isNull() ? QString() : engine.toString();
}

} // namespace

bool EnsureHistoryMetadata(TDMBase &db, IOperatorInterface &ui)
{
    const QString engine = TableEngine(db);
    if (!engine.isEmpty()) {
        // A period commits with the data of its list or container: the table
        // is transactional. One made by an older version is converted with
        // its columns, keys and rows.
        if (engine.compare(QLatin1String("InnoDB"), Qt::CaseInsensitive) != 0)
            db.ExecSQL(QStringLiteral("ALTER TABLE `%1` ENGINE=InnoDB").arg(kTable));
        return false;
    }
    // Another desk may create it at the same moment: the second create is a
    // note, not an error.
    db.ExecSQL(QStringLiteral("CREATE TABLE IF NOT EXISTS `NHIF_PERIOD_CENTRAL` ( \r\n"
                              "`ID` int(11) NOT NULL AUTO_INCREMENT, \r\n"
                              "`START_DATE` date DEFAULT NULL, \r\n"
                              "`END_DATE` date DEFAULT NULL, \r\n"
                              "`LAST_UPDATE_DATE` timestamp NOT NULL DEFAULT CURRENT_TIMESTAMP, \r\n"
                              "PRIMARY KEY (`ID`), \r\n"
                              "KEY `START_DATE` (`START_DATE`), \r\n"
                              "KEY `END_DATE` (`END_DATE`) \r\n"
                              ") ENGINE=InnoDB DEFAULT CHARSET=cp1251; "));
    if (db.GetValue(QStringLiteral("SELECT @@warning_count")).toInt() > 0)
        return false;
    ShowWarning(ui, QStringLiteral("Създадени са метаданни за история по НЗОК!"));
    return true;
}
