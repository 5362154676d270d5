// Fix packages of the system's maintainers.
#include "ActualizationNZOK.h"

#include "db/DMBase.h"
#include "foundation/Errors.h"
#include "foundation/ProgramVersion.h"
#include "foundation/ServicesData.h"
#include "foundation/TextLinesFile.h"
#include "foundation/Utf8Text.h"
#include "foundation/VariantHelpers.h"
#include "foundation/Win1251Text.h"
#include "foundation/XmlTags.h"
#include "updates/UpdateFileNames.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <array>

namespace {

// The sender name under which this file's remarks are logged.
const QString kSender = QStringLiteral("TActualizationNZOK");

// The companion of `fileName` holding the central script: the same name
// followed by ".my", the extension in any case; empty when there is none.
QString CompanionFile(const QString &fileName)
{
    // The exact-case companion is tried first. Only when it is missing is the folder listed, to
    // find ".my" in any case.
    const QString exact = fileName + QStringLiteral(".my");
    if (QFileInfo(exact).isFile())
        return exact;
    const QFileInfo info(fileName);
    // Hidden files are listed too. The listing is sorted by name, so when several case variants
    // exist, the first in name order wins.
    const QStringList entries = QDir(info.absolutePath()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The base name must match with its case, and the entry must be exactly 3 characters longer.
    // For example, "fix.txt" (7 characters) finds "fix.txt.MY" (10 characters).
    for (const QString &entry : entries)
        if (entry.size() == info.fileName().size() + 3 && entry.startsWith(info.fileName())
            && entry.endsWith(QLatin1String(".my"), Qt::CaseInsensitive))
            return info.absolutePath() + QLatin1Char('/') + entry;
    return {};
}

int ToInteger(const QString &text)
{
    bool ok = false;
    // Blanks around the number are allowed. Empty or blank text fails toInt and raises a
    // conversion error that quotes the text.
    const int value = text.trimmed().toInt(&ok, 10);
    if (!ok)
        throw EConvertError(QStringLiteral("„%1“ не е валидно цяло число.").arg(text));
    return value;
}

using TVersion = std::array<int, 4>;

// Four numbers separated by "."; false when the text is no such version.
bool ParseVersion(const QString &text, TVersion &version)
{
    // "1.2.3" and "1.2.3.4.5" fail the part count. Each part must convert to a non-negative
    // decimal, so "1..3.4" and "1.-2.3.4" fail.
    const QStringList parts = text.trimmed().split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        bool ok = false;
        version[i] = parts.at(i).toInt(&ok, 10);
        if (!ok || version[i] < 0)
            return false;
    }
    return true;
}

} // namespace

void TActualizationNZOK::CheckCommandVersion(const QString &command)
{
    const TVersion own{kProgramVersionMajor, kProgramVersionMinor, kProgramVersionRelease, kProgramVersionBuild};
    // Each pair is a tag and whether it is a minimum. Both bounds are inclusive: a version equal
    // to the limit passes.
    const std::pair<const char *, bool> bounds[] = {{"min_version", true}, {"max_version", false}};
    for (const auto &[tag, isMinimum] : bounds) {
        const QString value = GetTagValue(command, QLatin1String(tag));
        // An absent or empty tag sets no bound.
        if (value.isEmpty())
            continue;
        TVersion limit{};
        QString remark;
        if (!ParseVersion(value, limit))
            remark = QStringLiteral("Невалидна версия „%1“ в командата на пакета.").arg(value);
        else if (isMinimum ? own < limit : own > limit)
            remark = QStringLiteral("Командата на пакета е за версии %1 %2, а програмата е версия %3.%4.%5.%6.")
                         .arg(isMinimum ? QStringLiteral("от") : QStringLiteral("до"), value.trimmed())
                         .arg(own[0])
                         .arg(own[1])
                         .arg(own[2])
                         .arg(own[3]);
        if (!remark.isEmpty()) {
            LogMessage(kSender, remark);
            Messages << remark;
        }
    }
}

void TActualizationNZOK::ApplyFixPackage(const QString &fileName)
{
    // The name is recorded in a Windows-1251 table: refused before the request is raised.
    RequireWin1251FileName(FileNameOf(fileName));
    RefuseUtf8File(fileName);
    const QString text = LoadTextLines(fileName).join(QStringLiteral("\r\n"));
    // The date and the index are read before anything is queued. A package without a valid
    // fix_index raises with the queue untouched.
    const QDate updateDate = XMLStrToDate(GetTagValue(text, QStringLiteral("nzok_update_date")).trimmed());
    const int fixIndex = ToInteger(GetTagValue(text, QStringLiteral("fix_index")));

    const QString companion = CompanionFile(fileName);
    if (!companion.isEmpty())
        RefuseUtf8File(companion);
    // Without a companion, or with an empty one, a single blank becomes the central statement.
    // Otherwise QueueStatement would send the pharmacy text to the central database as well.
    QStringList central = companion.isEmpty() ? QStringList() : LoadTextLines(companion);
    if (central.isEmpty())
        central << QStringLiteral(" ");
    QueueStatement(text, central.join(QStringLiteral("\r\n")));

    const QString command = GetTagValue(text, QStringLiteral("kzq_command"));
    if (!command.isEmpty()) {
        // The version check only reports. The command's SQL is queued whatever it finds.
        CheckCommandVersion(command);
        const QString sqlCommand = GetTagValue(command, QStringLiteral("sql_cmd"));
        if (!sqlCommand.isEmpty())
            QueueStatement(sqlCommand, QStringLiteral(" "));
    }

    // The package counts as applied only once its request is raised.
    FlushStatements();
    // The next ID is one above the highest, or 1 on an empty table, because coalesce gives 0.
    const int id = VarToIntDef(m_db.GetValue(QStringLiteral("select coalesce(max(id), 0) from nzok_update_fix")), 0) + 1;
    QSqlQuery insert = m_db.CreateQuery(QStringLiteral("INSERT INTO NZOK_UPDATE_FIX (ID, FILE_NAME, UPDATE_DATE, FIX_INDEX, "
                                                       "APPLY_DATE) VALUES (:ID, :FILE_NAME, :UPDATE_DATE, :FIX_INDEX, "
                                                       ":APPLY_DATE)"));
    TDMBase::SetParam(insert, QStringLiteral("ID"), id, TFieldType::ftInteger);
    TDMBase::SetParam(insert, QStringLiteral("FILE_NAME"), FileNameOf(fileName), TFieldType::ftString);
    TDMBase::SetParam(insert, QStringLiteral("UPDATE_DATE"), updateDate, TFieldType::ftDate);
    TDMBase::SetParam(insert, QStringLiteral("FIX_INDEX"), fixIndex, TFieldType::ftInteger);
    TDMBase::SetParam(insert, QStringLiteral("APPLY_DATE"), QDateTime::currentDateTime(), TFieldType::ftDate);
    m_db.ExecQuery(insert);
}
