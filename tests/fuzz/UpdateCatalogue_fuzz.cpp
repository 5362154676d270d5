// The update server's catalogue "ANZOKUPDATES.XML": every entry read is what
// its update_file element says, whole: a fix index read is the element's
// entire text as a decimal number (a NUL or any other character inside
// refuses the entry), the url is a name without folder, and a date read is
// the element's date. A load that reports the whole file read took every
// element.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "foundation/TextLinesFile.h"
#include "foundation/XmlTags.h"
#include "updates/ANZOKUpdatesFile.h"

#include <QRegularExpression>

KC_FUZZ_TARGET(UpdateCatalogue)
{
    const QByteArray bytes = FuzzBytes(data, size);
    TANZOKUpdatesFile catalogue;
    const bool whole = catalogue.Load(FuzzFile(QStringLiteral("ANZOKUPDATES.XML"), bytes));

    // The elements as the catalogue lists them.
    QStringList lines = SplitTextLines(Cp1251::decode(bytes));
    if (!lines.isEmpty() && PosNoCase(QStringLiteral("<?xml version=1.0 encoding=win1251>"), lines.first()) > 0)
        lines.removeFirst();
    QString text = lines.join(QStringLiteral("\r\n"));
    QStringList elements;
    while (PosNoCase(OpenTag(QStringLiteral("update_file")), text) > 0 && elements.size() <= catalogue.Count()) {
        elements << GetTagValue(text, QStringLiteral("update_file"));
        text = TextAfterElement(text, QStringLiteral("update_file"));
    }

    static const QRegularExpression number(QStringLiteral("^[+-]?[0-9]+$"));
    FuzzCheck(catalogue.Count() <= elements.size(), "more entries than elements");
    if (whole)
        FuzzCheck(catalogue.Count() == elements.size(), "a whole load left an element out");
    for (int i = 0; i < catalogue.Count(); ++i) {
        const TNZOKUpdateFileInfo &entry = catalogue.Item(i);
        const QString fixText = GetTagValue(elements[i], QStringLiteral("fix_index")).trimmed();
        FuzzCheck(number.match(fixText).hasMatch(), "a fix index read from a text that is no number: " + Utf8(fixText));
        FuzzCheck(fixText.toLongLong() == entry.FixIndex, "the fix index read is not the element's number: " + Utf8(fixText));
        FuzzCheck(!entry.Url.contains(QLatin1Char('/')), "the url keeps a folder part: " + Utf8(entry.Url));
        FuzzCheck(entry.FileName == GetTagValue(elements[i], QStringLiteral("file_name")), "another file name was read");
        const QString dateText = GetTagValue(elements[i], QStringLiteral("update_date"));
        FuzzCheck(dateText.isEmpty() ? entry.UpdateDate.isNull() : entry.UpdateDate == XMLStrToDate(dateText),
                  "another date was read: " + Utf8(dateText));
    }
    return 0;
}
