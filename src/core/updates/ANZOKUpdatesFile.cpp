/*
 * Parses the update server's catalogue into a list of owned entries. Load clears the list and
 * drops a leading header line. It joins the remaining lines with CR LF, then repeatedly takes the
 * first update_file element, has ReadFrom fill a fresh entry, keeps only the text after that
 * element and appends the entry. Item and Delete check the index before touching the vector.
 */
#include "ANZOKUpdatesFile.h"

#include "foundation/Errors.h"
#include "foundation/ProfileFile.h"
#include "foundation/TextLinesFile.h"
#include "foundation/XmlTags.h"

namespace {

const QString kHeader = QStringLiteral("<?xml version=1.0 encoding=win1251>");
const QString kElement = QStringLiteral("update_file");

} // namespace

QString UrlFileName(const QString &url)
{
    return url.mid(url.lastIndexOf(QLatin1Char('/')) + 1);
}

void TNZOKUpdateFileInfo::ReadFrom(const QString &elementText)
{
    const QString fixText = GetTagValue(elementText, QStringLiteral("fix_index"));
    // Only a sign and digits: the number conversion alone stops at a NUL
    // character and would read "7", NUL, "2" as 7.
    const std::optional<qint64> fixIndex = TProfileFile::ParseInteger(fixText.trimmed());
    if (!fixIndex)
        throw EConvertError(QStringLiteral("„%1“ не е валидна целочислена стойност на fix_index.").arg(fixText));
    const QString dateText = GetTagValue(elementText, QStringLiteral("update_date"));
    const QDate date = dateText.isEmpty() ? QDate() : XMLStrToDate(dateText);

    // Fields are assigned only after both conversions have succeeded, so a throw above leaves the
    // entry unchanged.
    Url = UrlFileName(GetTagValue(elementText, QStringLiteral("url")));
    FileName = GetTagValue(elementText, QStringLiteral("file_name"));
    FixIndex = int(*fixIndex);
    Comment = GetTagValue(elementText, QStringLiteral("comment"));
    UpdateDate = date;
}

bool TANZOKUpdatesFile::Load(const QString &fileName)
{
    Clear();
    m_fileName = fileName;
    try {
        QStringList lines = LoadTextLines(fileName);
        // Only the first line is tested; a header found elsewhere stays in the text and is skipped
        // like any text between elements.
        if (!lines.isEmpty() && PosNoCase(kHeader, lines.first()) > 0)
            lines.removeFirst();
        QString text = lines.join(QStringLiteral("\r\n"));
        // Each pass consumes one element, so the loop ends when no opening tag remains. An entry
        // refused by ReadFrom throws before Add, so it is never appended.
        while (PosNoCase(OpenTag(kElement), text) > 0) {
            TNZOKUpdateFileInfo entry;
            entry.ReadFrom(GetTagValue(text, kElement));
            text = TextAfterElement(text, kElement);
            Add() = entry;
        }
        return true;
    } catch (const EKCentralError &) {
        return false;
    }
}

void TANZOKUpdatesFile::CheckIndex(int index) const
{
    if (index < 0 || index >= Count())
        throw ERangeError(QStringLiteral("Индексът %1 е извън каталога с %2 записа.").arg(index).arg(Count()));
}

TNZOKUpdateFileInfo &TANZOKUpdatesFile::Item(int index)
{
    CheckIndex(index);
    // Entries are held by unique_ptr, so references from Item and Add stay valid while later
    // entries are appended.
    return *m_entries[size_t(index)];
}

void TANZOKUpdatesFile::Delete(int index)
{
    CheckIndex(index);
    m_entries.erase(m_entries.begin() + index);
}

void TANZOKUpdatesFile::Clear()
{
    m_entries.clear();
    m_fileName.clear();
}

TNZOKUpdateFileInfo &TANZOKUpdatesFile::Add()
{
    m_entries.push_back(std::make_unique<TNZOKUpdateFileInfo>());
    return *m_entries.back();
}
