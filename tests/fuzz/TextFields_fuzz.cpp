// The quoted-field splitter: the first byte chooses the separators, the rest
// is the line. The fields, each quoted and joined again, split into the same fields.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "foundation/TextFields.h"

#include <array>

KC_FUZZ_TARGET(TextFields)
{
    if (size == 0)
        return 0;
    // The first byte picks one of four separator sets. The multi-character sets let more than one
    // character split the line.
    static const std::array<QString, 4> separatorSets = {QStringLiteral("|"), QStringLiteral("\t"),
                                                         QStringLiteral(",;"), QStringLiteral("\r\n|")};
    const QString separators = separatorSets[data[0] % separatorSets.size()];
    const QString text = Cp1251::decode(FuzzBytes(data + 1, size - 1));

    const QStringList fields = SplitQuotedToList(text, separators);
    QStringList appended{QStringLiteral("kept")};
    // SplitQuoted must add the same fields after the entries already in the list, leaving "kept"
    // first.
    SplitQuoted(text, appended, separators, false);
    FuzzCheck(appended == QStringList{QStringLiteral("kept")} + fields, "appending changed the fields");

    if (!fields.isEmpty() && !fields.last().isEmpty()) {
        QStringList quoted;
        // Each field is quoted with inner quotes doubled, so a"b becomes "a""b". The quoted fields
        // are then joined by the set's first separator.
        for (QString field : fields)
            quoted << QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) + QLatin1Char('"');
        FuzzCheck(SplitQuotedToList(quoted.join(separators.at(0)), separators) == fields,
                  "quoted fields do not split into themselves");
    }

    // The result must be a prefix of text with no trailing space, so "ab  " must give "ab".
    const QString stripped = StripTrailing(text, QLatin1Char(' '));
    FuzzCheck(text.startsWith(stripped) && !stripped.endsWith(QLatin1Char(' ')), "StripTrailing left a blank");
    return 0;
}
