/*
 * Carries a system operation's remark and its Firebird and MySQL scripts between a value stream,
 * the action request and the script files. Raising a pack writes the request rows and both files
 * in one transaction unit. Loading takes the remark and any system command from action_request,
 * and otherwise reads the scripts back from the files. SaveToDB runs only the MySQL script, split
 * at kStatementLimit, and RaiseSystemOperation wraps the whole raising sequence in one call.
 */
#include "SQLDataPack.h"

#include "NomStatement.h"
#include "ValueStream.h"
#include "db/DMBase.h"
#include "db/WholeTransaction.h"
#include "foundation/Cp1251.h"
#include "foundation/DeferredSync.h"
#include "foundation/AppOptions.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/PrintfFormat.h"
#include "foundation/TextFields.h"
#include "foundation/TextLinesFile.h"
#include "foundation/VariantHelpers.h"
#include "foundation/XmlTags.h"

#include <QFile>
#include <QFileInfo>

namespace {

QString TextOf(const QVariant &value)
{
    // An invalid or NULL column gives empty text.
    return !value.isValid() || VarIsNull(value) ? QString() : value.toString();
}

void ReadLines(IValueReader &reader, QStringList &lines)
{
    const qint32 count = reader.ReadInteger();
    // A negative count is refused; zero reads no lines.
    if (count < 0)
        throw EValueStreamError(QStringLiteral("Невалиден брой редове %1 в потока от стойности.").arg(count));
    for (qint32 i = 0; i < count; ++i)
        lines << reader.ReadString();
}

void WriteLines(IValueWriter &writer, const QStringList &lines)
{
    // The count goes first so ReadLines knows how many strings follow.
    writer.WriteInteger(qint32(lines.size()));
    for (const QString &line : lines)
        writer.WriteString(line);
}

} // namespace

TSQLDataPack::TSQLDataPack(TDMBase &dm, const TOptions &options) : TNomenclatureObject(dm, options)
{
    TSQLDataPack::Clear();
}

bool TSQLDataPack::DeleteFromDB(qint32)
{
    // Nothing is deleted for a pack; the call always answers true.
    return true;
}

void TSQLDataPack::Clear()
{
    TNomenclatureObject::Clear();
    Remark.clear();
    SQLFB.clear();
    SQLMy.clear();
}

bool TSQLDataPack::CheckConflicts(bool)
{
    return true;
}

QString TSQLDataPack::ScriptFolder() const
{
    // A dry run writes its scripts into a private folder of its own.
    return IncludeTrailingBackslash(DM().IsDryRun() ? DM().DryRunScriptFolder() : GetOptions().SQLCmdFilesFolder);
}

QString TSQLDataPack::FirebirdScriptFile(qint32 actionRequestID) const
{
    // Request 57 gives "fb_57.sql" after the folder and its trailing backslash.
    return ScriptFolder() + FormatPrintf(QStringLiteral("fb_%d.sql"), {actionRequestID});
}

QString TSQLDataPack::MySQLScriptFile(qint32 actionRequestID) const
{
    return ScriptFolder() + FormatPrintf(QStringLiteral("my_%d.sql"), {actionRequestID});
}

void TSQLDataPack::SaveToNomUpdateTable(const TNomUpdateTablePrivateParams &params)
{
    // The request becomes visible only with both scripts: its rows are
    // written in a unit whose outermost commit first makes the files durable.
    // A crash before the commit leaves no request (at most script files of a
    // request number that never came to be); a failure takes back the rows
    // and the files.
    TDMBase &dm = DM();
    TWholeTransaction unit(dm);
    SaveActionRequestData(params);
    // Both files are named after ActionRequestID as it stands once SaveActionRequestData has run.
    for (const auto &[fileName, lines] : {std::pair{FirebirdScriptFile(ActionRequestID), &SQLFB},
                                          std::pair{MySQLScriptFile(ActionRequestID), &SQLMy}}) {
        // The lines are joined with CR LF and encoded as Windows-1251 before writing.
        WriteFileUnsynced(fileName, Cp1251::encode(lines->join(QStringLiteral("\r\n"))));
        // Makes the file part of the unit, so it follows the unit's commit or failure.
        AddUnitFile(dm, fileName);
    }
    // Committed only after both files are written and registered.
    unit.Commit();
}

bool TSQLDataPack::LoadFromNomUpdateTable(qint32 actionRequestID)
{
    QSqlQuery query = DM().OpenQuery(QStringLiteral("select remark, sys_cmd from action_request where id = ") +
                                     QString::number(actionRequestID));
    // With no row, the remark stays empty and the scripts come from the files.
    const bool found = query.next();
    Remark = found ? TextOf(query.value(QStringLiteral("remark"))) : QString();
    const QString command = found ? TextOf(query.value(QStringLiteral("sys_cmd"))) : QString();
    // A system command replaces both scripts: SQLFB holds only the tagged comment, and SQLMy is
    // emptied.
    if (!command.isEmpty()) {
        SQLFB = SplitTextLines(QStringLiteral("/* ") + OpenTag(QStringLiteral("kzq_command")) + command +
                               CloseTag(QStringLiteral("kzq_command")) + QStringLiteral(" */"));
        SQLMy.clear();
    } else {
        SQLFB = LoadTextLines(FirebirdScriptFile(actionRequestID));
        SQLMy = LoadTextLines(MySQLScriptFile(actionRequestID));
    }
    return true;
}

bool TSQLDataPack::SaveToDB(QString &errorText)
{
    // An empty MySQL script succeeds without touching the database.
    if (SQLMy.isEmpty())
        return true;
    QString text = SQLMy.join(QStringLiteral("\r\n"));
    try {
        for (qsizetype limit = text.indexOf(kStatementLimit); limit >= 0; limit = text.indexOf(kStatementLimit)) {
            const QString piece = text.left(limit);
            if (!IsBlankText(piece))
                DM().ExecSQL(piece);
            text = text.mid(limit + kStatementLimit.size());
        }
        // The rest after the last marker is a statement too, so a script without markers runs as
        // one statement.
        if (!IsBlankText(text))
            DM().ExecSQL(text);
        return true;
    } catch (const std::exception &e) {
        // Statements that ran before the failing one were already sent; the message comes from
        // RollbackAfterFailure.
        errorText = RollbackAfterFailure(DM(), e);
        return false;
    }
}

void TSQLDataPack::ReadFromStream(IValueReader &reader)
{
    TNomenclatureObject::ReadFromStream(reader);
    Remark = reader.ReadString();
    // Firebird lines come before MySQL lines, the order WriteToStream writes them.
    ReadLines(reader, SQLFB);
    ReadLines(reader, SQLMy);
}

void TSQLDataPack::WriteToStream(IValueWriter &writer) const
{
    writer.WriteString(Remark);
    WriteLines(writer, SQLFB);
    WriteLines(writer, SQLMy);
}

qint32 RaiseSystemOperation(TDMBase &dm, const TOptions &options, const QStringList &firebird,
                            const QStringList &mySQL, const QString &remark, qint32 destPharmID)
{
    TSQLDataPack pack(dm, options);
    pack.SetID(0); // an update request: raising it does not run the central script
    pack.SQLFB = firebird;
    pack.SQLMy = mySQL;
    QString error;
    // The reason from CreateActionRequest is appended to the message.
    if (!TNomenclatureObject::CreateActionRequest(pack, remark, destPharmID, error))
        throw EKCentralError(QStringLiteral("Грешка при създаване на заявка за системна операция \r\n") + error);
    // Set by CreateActionRequest during the call.
    return pack.ActionRequestID;
}
