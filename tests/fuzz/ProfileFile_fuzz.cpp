// The INI reader: an integer that reads is a whole decimal number; adding the
// missing keys keeps every value that was there, reads back every value added,
// and a second addition finds nothing missing.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "foundation/Errors.h"
#include "foundation/ProfileFile.h"

#include <optional>

namespace {

// The section that every read and the addition below use.
const QString kSection = QStringLiteral("Main");
// "A" is read before and after the addition but is never among the added keys, so it only shows
// whether an untouched key keeps its value.
const QStringList kKeys = {QStringLiteral("ServerName"), QStringLiteral("Port"), QStringLiteral("A")};

// True for an optional single leading sign followed by one or more ASCII digits and nothing else.
// For example, "-12" and "+7" pass, while "", "+", "1 2" and "1.0" fail.
bool IsWholeNumber(const QString &text)
{
    // Index of the first character that must be a digit: 1 past a sign, else 0.
    const qsizetype first = text.startsWith(QLatin1Char('-')) || text.startsWith(QLatin1Char('+')) ? 1 : 0;
    // A text holding only a sign, or nothing, has no digit. "-" has size 1, which is not above
    // first = 1.
    if (text.size() <= first)
        return false;
    for (qsizetype i = first; i < text.size(); ++i)
        if (text.at(i) < QLatin1Char('0') || text.at(i) > QLatin1Char('9'))
            return false;
    return true;
}

} // namespace

KC_FUZZ_TARGET(ProfileFile)
{
    const QString file = FuzzFile(QStringLiteral("fuzz.ini"), FuzzBytes(data, size));
    const TProfileFile before(file);
    QList<std::optional<QString>> values;
    for (const QString &key : kKeys) {
        values << before.ReadValue(kSection, key);
        // A sentinel default. Any other result must have come from parsing the value, so the value
        // must be the same whole number; a value that reads as exactly -777777 goes unchecked.
        constexpr qint64 kDefault = -777777;
        const qint64 number = before.ReadInteger(kSection, key, kDefault);
        if (number != kDefault)
            FuzzCheck(values.last() && IsWholeNumber(*values.last()) && values.last()->toLongLong() == number,
                      "an integer read from a value that is no whole number: " + Utf8(values.last().value_or(QString())));
    }
    // The same key name in another section, kept to prove that the addition touches only kSection.
    const std::optional<QString> other = before.ReadValue(QStringLiteral("Other"), QStringLiteral("A"));

    // Two keys that are also in kKeys and one that is not, so the addition meets both present and
    // absent keys.
    const QList<QPair<QString, QString>> added = {{QStringLiteral("ServerName"), QStringLiteral("added-server")},
                                                  {QStringLiteral("Port"), QStringLiteral("3307")},
                                                  {QStringLiteral("NewKey"), QStringLiteral("new value")}};
    TProfileFile ini(file);
    try {
        ini.AddMissingKeys(kSection, added);
    } catch (const EKCentralError &) {
        return 0; // a name the code page cannot hold
    }
    // A fresh reader on the file, so the checks see what was written to disk rather than the state
    // held by ini.
    const TProfileFile after(file);
    for (int i = 0; i < kKeys.size(); ++i)
        if (values[i])
            FuzzCheck(after.ReadValue(kSection, kKeys[i]) == values[i], "a value changed: " + Utf8(kKeys[i]));
    // kKeys.indexOf("NewKey") is -1, and values.value(-1) yields an empty optional, so NewKey is
    // checked in every run. ServerName and Port are checked only when they were absent before.
    for (const auto &[key, value] : added)
        if (!values.value(kKeys.indexOf(key)))
            FuzzCheck(after.ReadValue(kSection, key) == value, "an added key does not read back: " + Utf8(key));
    FuzzCheck(after.ReadValue(QStringLiteral("Other"), QStringLiteral("A")) == other, "another section changed");
    // The addition returns how many keys it wrote; repeating it on the rewritten file must find
    // all three present and write none.
    FuzzCheck(TProfileFile(file).AddMissingKeys(kSection, added) == 0, "a key was added again");
    return 0;
}
