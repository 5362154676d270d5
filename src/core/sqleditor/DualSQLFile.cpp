/*
 * Reads, builds and saves a file that holds one script for MySQL inside a mysql_data element and
 * one for Firebird inside an fbsql_data element, whose dest_pharm_id attribute names the target.
 * ReadDualSQLFile checks that the file exists and is not UTF-8, requires both elements, reads the
 * optional destination as an integer and splits both scripts into lines. DualSQLFileLines refuses
 * scripts that contain the file's own tags and wraps them in the elements. SaveDualSQLFile then
 * refuses text whose Windows-1251 bytes read as UTF-8 and asks before overwriting an existing
 * file.
 */
#include "DualSQLFile.h"

#include "foundation/Cp1251.h"
#include "foundation/Errors.h"
#include "foundation/MessageBoxes.h"
#include "foundation/PrintfFormat.h"
#include "foundation/SaveLines.h"
#include "foundation/TextFields.h"
#include "foundation/TextLinesFile.h"
#include "foundation/Utf8Text.h"
#include "foundation/XmlTags.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kMySQLTag = QStringLiteral("mysql_data");
const QString kFirebirdTag = QStringLiteral("fbsql_data");
const QString kDestinationAttribute = QStringLiteral("dest_pharm_id");

// True when `text` holds the whole element `name` without attributes.
bool HasPlainElement(const QString &text, const QString &name)
{
    // A position above 0 counts as found. The close tag must start at or after the end of the open
    // tag, so a close tag placed before the open one does not count.
    const qsizetype open = PosNoCase(OpenTag(name), text);
    return open > 0 && PosNoCase(CloseTag(name), text) >= open + OpenTag(name).size();
}

// The attribute's value; `found` tells whether the element carries it.
QString AttributeValue(const QStringList &names, const QStringList &values, const QString &name, bool &found)
{
    // Names compare without regard to case; a name that has no matching value gives an empty
    // string.
    for (qsizetype i = 0; i < names.size(); ++i) {
        if (names.at(i).compare(name, Qt::CaseInsensitive) == 0) {
            found = true;
            return values.value(i);
        }
    }
    found = false;
    return {};
}

int DestinationKey(const QString &value, const QString &fileName)
{
    // The pattern rejects spaces, decimals and empty text before any conversion, and toInt fails
    // on values beyond the int range; in each case ok stays false and EConvertError is raised.
    // "+7" gives 7, while "7.0" throws.
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    bool ok = false;
    const int key = integer.match(value).hasMatch() ? value.toInt(&ok) : 0;
    if (!ok)
        throw EConvertError(FormatPrintf(QStringLiteral("Аптеката \"%s\" във файла %s не е цяло число!"), {value, fileName}));
    return key;
}

// A script line may not hold a tag of the file: it would end its part early.
void CheckNoFileTags(const QStringList &lines)
{
    // The Firebird open tag is checked by its prefix "<fbsql_data", because the saved tag carries
    // attributes.
    const QString tags[] = {OpenTag(kMySQLTag), CloseTag(kMySQLTag), QLatin1Char('<') + kFirebirdTag, CloseTag(kFirebirdTag)};
    for (const QString &line : lines)
        for (const QString &tag : tags)
            if (PosNoCase(tag, line) > 0)
                throw EKCentralError(FormatPrintf(
                    QStringLiteral("Редът \"%s\" съдържа етикета %s на файла и скриптовете не могат да бъдат записани!"),
                    {line, tag}));
}

} // namespace

TDualSQLFile ReadDualSQLFile(const QString &fileName)
{
    if (!QFileInfo(fileName).isFile())
        throw EKCentralError(FormatPrintf(QStringLiteral("Избраният файл %s не съществува!"), {fileName}));
    // A file in UTF-8 is refused before its text is loaded.
    RefuseUtf8File(fileName);
    const QString text = LoadTextFile(fileName);
    QStringList names;
    QStringList values;
    QString firebird;
    // Both scripts are required. The MySQL element must be plain, while the Firebird element's
    // attributes are read into names and values.
    if (!HasPlainElement(text, kMySQLTag) || !GetElementWithAttributes(text, kFirebirdTag, names, firebird, values))
        throw EKCentralError(
            FormatPrintf(QStringLiteral("Файлът %s не съдържа скрипт за MySQL и скрипт за Firebird!"), {fileName}));

    TDualSQLFile file;
    // An absent attribute leaves HasDestination false and Destination unset; an attribute that is
    // present must parse as an integer.
    file.DestinationText = AttributeValue(names, values, kDestinationAttribute, file.HasDestination);
    if (file.HasDestination)
        file.Destination = DestinationKey(file.DestinationText, fileName);
    file.Firebird = SplitTextLines(firebird);
    // An empty first line, left by the line break after the open tag, is dropped; other blank
    // Firebird lines are kept.
    if (!file.Firebird.isEmpty() && file.Firebird.constFirst().isEmpty())
        file.Firebird.removeFirst();
    file.MySQL = SplitTextLines(GetTagValue(text, kMySQLTag));
    // Unlike the Firebird script, the MySQL script loses every blank line.
    RemoveBlankLines(file.MySQL);
    return file;
}

QStringList DualSQLFileLines(const QStringList &mySQL, int destination, const QStringList &firebird)
{
    CheckNoFileTags(mySQL);
    CheckNoFileTags(firebird);
    // The destination is written as a quoted decimal: 5 becomes dest_pharm_id="5".
    const QString attributes = FormatPrintf(QStringLiteral("%s=\"%s\""), {kDestinationAttribute, QString::number(destination)});
    return QStringList{OpenTag(kMySQLTag)} + mySQL + QStringList{CloseTag(kMySQLTag), OpenTagWithAttributes(kFirebirdTag, attributes)} +
           firebird + QStringList{CloseTag(kFirebirdTag)};
}

bool SaveDualSQLFile(IOperatorInterface &ui, const QString &fileName, const QStringList &mySQL, int destination,
                     const QStringList &firebird)
{
    // Building the lines runs the tag check first, so a bad script throws before the encoding test
    // and before any question is asked.
    const QStringList lines = DualSQLFileLines(mySQL, destination, firebird);
    // A character the code page lacks stops the save before the question; so
    // does a text whose Windows-1251 bytes happen to be UTF-8 (Cyrillic read
    // from a UTF-8 text as Windows-1251 letters): opening the file would
    // refuse it as a file in UTF-8.
    if (IsUtf8Text(Cp1251::encode(lines.join(QStringLiteral("\r\n")))))
        throw EKCentralError(QStringLiteral("Текстът на скриптовете в кодировка Windows-1251 се чете като UTF-8 и "
                                            "файлът не би могъл да бъде отворен отново: скриптовете не могат да "
                                            "бъдат записани!"));
    // A declined overwrite returns false and leaves the file untouched; true means the lines were
    // saved.
    if (QFileInfo::exists(fileName) &&
        !Confirm(ui, QStringLiteral("Избраният файл вече съществува!\r\nСигурни ли сте, че желаете да заместите "
                                    "съществуващия?")))
        return false;
    SaveLinesToFile(fileName, lines);
    return true;
}

QString WithDualSQLExtension(const QString &fileName)
{
    const QString extension = QStringLiteral(".csf");
    // The check ignores case: "a.CSF" is kept as it is, while "a" becomes "a.csf".
    return fileName.endsWith(extension, Qt::CaseInsensitive) ? fileName : fileName + extension;
}

void RemoveBlankLines(QStringList &lines)
{
    // Every line that IsBlankText accepts is removed in place.
    lines.removeIf([](const QString &line) { return IsBlankText(line); });
}
