// Deleting a nomenclature object from the central tables, on a connection and
// in a transaction of its own (the run's connection during a dry run:
// TSideConnection).
#include "NomenclatureObject.h"

#include "db/DMBase.h"
#include "db/SideConnection.h"
#include "foundation/Errors.h"
#include "foundation/PrintfFormat.h"
#include "foundation/ServicesData.h"

bool TNomenclatureObject::DeleteFromCentral(qint32 id, qint32 pharmID)
{
    const QString sender = ClassName();
    TSideConnection side(DM(), m_options);
    TDMBase &connection = side.Db();
    try {
        side.StartTransaction();
        // The class name without its leading T names both the table and the procedure:
        // TMeasureName gives table MeasureName and procedure SP_DELETE_MeasureName.
        const QString name = sender.mid(1);
        const QString procedure = QStringLiteral("SP_DELETE_") + name;
        LogMessage(sender, name);
        bool result = false;
        if (!connection.StoredProcExists(procedure)) {
            LogMessage(sender, QStringLiteral("before delete from table ") + name);
            QString sql = FormatPrintf(QStringLiteral("DELETE FROM %s WHERE (ID = %d)"), {name, id});
            // With a pharmacy given (not -1), only that pharmacy's rows are deleted.
            if (pharmID != -1)
                sql += FormatPrintf(QStringLiteral(" AND (PHARM_ID = %d)"), {pharmID});
            connection.ExecSQL(sql);
            LogMessage(sender, QStringLiteral("after delete from table ") + name);
            result = true;
        } else {
            QStringList names{QStringLiteral("AID")};
            QVariantList values{id};
            if (pharmID == -1) {
                LogMessage(sender, QStringLiteral("before execute procedure ") + procedure);
            } else {
                LogMessage(sender, QStringLiteral("before execute sprocedure ") + procedure);
                // The procedure takes APHARM_ID only when a pharmacy is given. ARES always comes
                // last and is sent as F.
                names << QStringLiteral("APHARM_ID");
                values << pharmID;
            }
            names << QStringLiteral("ARES");
            values << QStringLiteral("F");
            const QVariantList answer = connection.CallStoredProc(procedure.toUpper(), names, values).toList();
            LogMessage(sender, QStringLiteral("after execute procedure ") + procedure);
            // The answer is read at the index of ARES: 1 without a pharmacy, 2 with one. Only T
            // counts as deleted, while the direct delete always answers true.
            result = answer.value(names.size() - 1).toString() == QLatin1String("T");
        }
        // The transaction is committed before answering, even when the procedure answered
        // something other than T.
        side.CommitTransaction();
        return result;
    } catch (...) {
        // If the rollback throws a std::exception, that is only logged, so the original failure is
        // the one rethrown.
        try {
            side.RollbackTransaction();
        } catch (const std::exception &e) {
            LogMessage(sender, QString::fromUtf8(e.what()));
        }
        throw;
    }
}
