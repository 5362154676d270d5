/*
 * Drives the external decoder for old-format lists and reads the date from the decoded text.
 * DecodeOldFormatFile first removes the old target, runs the decoder from the program folder with
 * a command line from DecoderCommandLine, and checks both its exit code and that the target
 * appeared. ReadDecodedListDate then takes the first field of the target's first line.
 */
#include "OldFormatDecoder.h"

#include "CommandLineText.h"

#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/FileUtils.h"
#include "foundation/ProcessUtils.h"
#include "foundation/ServicesData.h"
#include "foundation/TextFields.h"
#include "foundation/XmlTags.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The sender name given to LogMessage for every failure logged here.
const QString kSender = QStringLiteral("TNZOKUpdateFile");

QString DecodeError()
{
    return QStringLiteral("Грешка при декодирането на файла!");
}

} // namespace

QString DecodedFileName(TNZOKUpdateKind kind)
{
    switch (kind) {
    case ukOldDrugs:
        return QStringLiteral("ADRUG.txt");
    case ukOldDrugDisease:
        return QStringLiteral("ADRUGDIS.txt");
    case ukOldDiseases:
        return QStringLiteral("ADISEASE.txt");
    default:
        throw ERangeError(QStringLiteral("Файлове от вид %1 не се декодират.").arg(int(kind)));
    }
}

QString DecoderCommandLine(const QString &appDir, const QString &source, const QString &target)
{
    // The folder always gets a trailing separator, so the program path is well formed with or
    // without one in appDir.
    const QString program = IncludeTrailingBackslash(appDir) + kDecoderProgram;
    const QString hash = QStringLiteral("#");
    // Source and target are each wrapped in '#' before quoting. For program P, source S and target
    // T this gives: quoted P, then "#999#", then quoted "#S#", then quoted "#T#", separated by
    // spaces.
    return QuoteCommandArgument(program) + QStringLiteral(" \"#999#\" ") + QuoteCommandArgument(hash + source + hash) +
           QLatin1Char(' ') + QuoteCommandArgument(hash + target + hash);
}

void DecodeOldFormatFile(const QString &appDir, const QString &source, const QString &target)
{
    ForceDeleteFile(target);
    // A dangling symlink fails exists() yet is still in the way, so it also counts as a target
    // that could not be removed.
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink()) {
        LogMessage(kSender, QStringLiteral("Старият декодиран файл %1 не може да бъде изтрит.").arg(target));
        throw EKCentralError(DecodeError());
    }
    // The decoder runs in the program folder: relative names would mean other files there.
    const QString commandLine =
        DecoderCommandLine(appDir, QFileInfo(source).absoluteFilePath(), QFileInfo(target).absoluteFilePath());
    // Each failure below logs its detail and raises the same general decode error.
    const int code = RunAndWait(commandLine, true, appDir);
    if (code != 0) {
        LogMessage(kSender, QStringLiteral("Декодирането на %1 завърши с код %2.").arg(source).arg(code));
        throw EKCentralError(DecodeError());
    }
    // A zero exit code alone is not trusted: the target must now be a regular file.
    if (!QFileInfo(target).isFile()) {
        LogMessage(kSender, QStringLiteral("Декодирането на %1 не създаде файла %2.").arg(source, target));
        throw EKCentralError(DecodeError());
    }
}

QDate ReadDecodedListDate(const QString &decodedFile)
{
    QFile file(decodedFile);
    if (!file.open(QIODevice::ReadOnly))
        throw EKCentralError(
            QStringLiteral("Файлът %1 не може да бъде отворен: %2").arg(decodedFile, file.errorString()));
    // A line ends at LF, CR LF or a lone CR.
    QByteArray line = file.readLine();
    // readLine stops at LF. Cutting first at LF and then at CR removes "\r\n" and also ends a line
    // at a lone CR inside the text read.
    for (const char stop : {'\n', '\r'})
        if (const qsizetype at = line.indexOf(stop); at >= 0)
            line.truncate(at);
    QStringList fields;
    // The bytes are decoded from Windows-1251 before they are split on TAB.
    SplitQuoted(Cp1251::decode(line), fields, QStringLiteral("\t"), true);
    return XMLStrToDate(fields.value(0));
}
