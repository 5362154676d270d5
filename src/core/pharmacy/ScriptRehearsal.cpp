/*
 * Rehearses pending pharmacy scripts on a Firebird database. PendingScriptRequests picks
 * unprocessed ACTION_REQUEST rows with NOM_ID 6 from a given id upward. For each request,
 * RehearseScripts skips those carrying a system command and reads the script file as raw bytes. It
 * rejects UTF-8 text and otherwise runs the bytes through TFirebirdDatabase::RunScript, reporting
 * each outcome and stopping at the first failure.
 */
#include "ScriptRehearsal.h"

#include "business/SQLDataPack.h"
#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/Utf8Text.h"
#include "foundation/VariantHelpers.h"

#include <QFile>
#include <QSqlQuery>

namespace {

// Recorded as a failure without a statement, so the report shows this message alone.
const QString kMisreadScript = QStringLiteral(
    "Скриптът е текст в кодировка UTF-8, записан като Windows-1251: кирилицата в него ще стигне до аптеките "
    "повредена. Скриптът не е изпълнен.");

} // namespace

QList<int> PendingScriptRequests(TDMBase &db, int fromId)
{
    QSqlQuery query = db.CreateQuery(QStringLiteral(
        "SELECT ID FROM ACTION_REQUEST WHERE (IS_PROCESSED = 'F') AND (NOM_ID = 6) AND (ID >= :ID) ORDER BY ID"));
    TDMBase::SetParam(query, QStringLiteral("ID"), fromId, TFieldType::ftInteger);
    db.ExecQuery(query);
    QList<int> ids;
    while (query.next())
        ids << query.value(0).toInt();
    return ids;
}

bool RehearseScripts(TDMBase &db, const TOptions &options, const TFirebirdDatabase &database, const QList<int> &requests,
                     const std::function<void(const TRehearsedRequest &)> &report)
{
    const TSQLDataPack pack(db, options);
    for (const int id : requests) {
        TRehearsedRequest rehearsed;
        rehearsed.request = id;
        // A non-null, non-empty SYS_CMD marks a command request. Its result stays empty, which
        // counts as success.
        const QVariant command = db.GetValue(QStringLiteral("SELECT SYS_CMD FROM ACTION_REQUEST WHERE ID = %1").arg(id));
        rehearsed.systemCommand = !VarIsNull(command) && !command.toString().isEmpty();
        if (!rehearsed.systemCommand) {
            // The bytes as written: the pharmacies receive the file itself.
            QFile script(pack.FirebirdScriptFile(id));
            if (!script.open(QIODevice::ReadOnly))
                throw EKCentralError(QStringLiteral("Грешка при четене на файл: %1").arg(script.fileName()));
            const QByteArray bytes = script.readAll();
            // UTF-8 text taken for Windows-1251 runs, but with every
            // Cyrillic letter turned into two others: it is no success.
            if (IsUtf8Text(bytes))
                rehearsed.result.failures << TFirebirdFailure{0, {}, kMisreadScript};
            else
                rehearsed.result = database.RunScript(bytes);
        }
        // report is called before the failure check, so the request that stops the run is reported
        // too.
        report(rehearsed);
        if (!rehearsed.result.Succeeded())
            return false;
    }
    return true;
}
