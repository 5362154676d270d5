// The update file name classifier: a date read from a name is written at the
// end of the name (before its extension); a digit name's date is its first
// eight characters.
#include "FuzzInput.h"
#include "FuzzTarget.h"
#include "foundation/Errors.h"
#include "updates/UpdateFileNames.h"

namespace {

// The texts "d-m-yyyy" with and without leading zeros of `date`.
QStringList DashedForms(const QDate &date)
{
    QStringList forms;
    for (const QString &day : {QString::number(date.day()), date.toString(QStringLiteral("dd"))})
        for (const QString &month : {QString::number(date.month()), date.toString(QStringLiteral("MM"))})
            forms << day + QLatin1Char('-') + month + QLatin1Char('-') + date.toString(QStringLiteral("yyyy"));
    return forms;
}

} // namespace

KC_FUZZ_TARGET(UpdateFileNames)
{
    const QString path = QStringLiteral("/updates/") + Cp1251::decode(FuzzBytes(data, size));
    const QString name = FileNameOf(path);
    QString stem = name;
    stem.chop(FileExtensionOf(name).size());

    ClassifyUpdateFile(path);
    ClassifySingleFile(path);
    for (int kind = 0; kind < kNZOKUpdateKindCount; ++kind) {
        QDate date;
        if (!DateFromFileName(path, TNZOKUpdateKind(kind), date))
            continue;
        FuzzCheck(date.isValid(), "an invalid date was read");
        bool atEnd = false;
        for (const QString &form : DashedForms(date))
            atEnd = atEnd || stem.endsWith(form);
        FuzzCheck(atEnd, "the date read is not the end of the name: " + Utf8(name));
    }
    try {
        QDate date;
        if (DateFromDigitName(path, date))
            FuzzCheck(name.left(8) == date.toString(QStringLiteral("ddMMyyyy")),
                      "the date read is not the name's digits: " + Utf8(name));
    } catch (const EConvertError &) {
    }
    return 0;
}
