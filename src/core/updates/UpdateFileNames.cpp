/*
 * Derives an update file's kind and date from its path: Classify maps the upper-case extension to
 * a kind and, for the four list extensions with an old and a new variant, picks the new kind only
 * when the name carries a dated prefix of the old kind. DateFromFileName reads a dashed date after
 * such a prefix, and DateFromDigitName reads a DDMMYYYY name, raising EConvertError on parts that
 * are not digits or not a day.
 */
#include "UpdateFileNames.h"

#include "foundation/Errors.h"
#include "foundation/Win1251Text.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

// "dd-mm-yyyy" and nothing after it (a one-digit day or month is read too).
bool ReadDashedDate(const QString &text, QDate &date)
{
    // "\\z", not "$": "$" also matches before a final line feed.
    static const QRegularExpression shape(QStringLiteral("\\A([0-9]{1,2})-([0-9]{1,2})-([0-9]{4})\\z"));
    const QRegularExpressionMatch m = shape.match(text);
    if (!m.hasMatch())
        return false;
    // Parts are day, month, year: "5-3-2021" gives 5 March 2021, while "31-02-2021" matches the
    // shape but is no calendar day, so the result is false and date is left untouched.
    const QDate read(m.captured(3).toInt(), m.captured(2).toInt(), m.captured(1).toInt());
    if (!read.isValid())
        return false;
    date = read;
    return true;
}

TNZOKUpdateKind Classify(const QString &path, const QString &fixExtension)
{
    const QString ext = FileExtensionOf(path).toUpper();
    QDate date;
    // Only the old kind's prefixes are tried; the date found is discarded, and only whether one
    // exists matters.
    auto dated = [&](TNZOKUpdateKind oldKind, TNZOKUpdateKind newKind) {
        return DateFromFileName(path, oldKind, date) ? newKind : oldKind;
    };
    if (ext == QLatin1String(".NDU"))
        return dated(ukOldDrugs, ukDrugs);
    if (ext == QLatin1String(".IDL"))
        return dated(ukOldDrugDisease, ukDrugDisease);
    if (ext == QLatin1String(".NIU"))
        return dated(ukOldDiseases, ukDiseases);
    if (ext == QLatin1String(".DDU"))
        return dated(ukOldSuppliers, ukSuppliers);
    // These kinds have one variant only, so the name is not inspected.
    if (ext == QLatin1String(".DPU"))
        return ukDrugPrescriptionType;
    if (ext == QLatin1String(".DAU"))
        return ukDrugPatientAge;
    if (ext == QLatin1String(".DLU"))
        return ukDivisibleDrugs;
    if (ext == QLatin1String(".TXT"))
        return ukInsuredRights;
    if (ext == fixExtension)
        return ukFixPackage;
    return ukUndefined;
}

int ReadNamePart(const QString &name, const QString &part)
{
    // Digits only: a number conversion alone would take a sign or blanks.
    const bool digits = !part.isEmpty() && std::all_of(part.begin(), part.end(), [](QChar c) {
        return c >= QLatin1Char('0') && c <= QLatin1Char('9');
    });
    bool ok = false;
    // toInt is called only on pure digit strings; anything else leaves ok false and raises the
    // error.
    const int value = digits ? part.toInt(&ok, 10) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("„%1“ в името „%2“ не е цяло число.").arg(part, name));
    return value;
}

} // namespace

QString FileNameOf(const QString &path)
{
    // With no "/" lastIndexOf gives -1, so the whole path is returned.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

QString FileExtensionOf(const QString &path)
{
    const QString name = FileNameOf(path);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // From the last dot on, dot included: "a.b.ndu" gives ".ndu", and a name whose only dot is its
    // first character is all extension.
    return dot < 0 ? QString() : name.mid(dot);
}

bool DateFromFileName(const QString &path, TNZOKUpdateKind kind, QDate &date)
{
    QString name = FileNameOf(path);
    name.chop(FileExtensionOf(name).size());
    // The Windows-1251 rules keep every character in its place, so a position
    // in the upper-case copy is the same position in the name as written.
    const QString upper = UpperCaseWin1251(name);
    for (const QString &prefix : UpdateKindDatePrefixes(kind)) {
        const qsizetype at = upper.indexOf(prefix);
        // The whole rest of the name after the prefix must be the date, so text after the date
        // rejects that occurrence; only the first occurrence of each prefix is tried.
        if (at >= 0 && ReadDashedDate(name.mid(at + prefix.size()), date))
            return true;
    }
    return false;
}

TNZOKUpdateKind ClassifyUpdateFile(const QString &path)
{
    return Classify(path, QStringLiteral(".FIX"));
}

TNZOKUpdateKind ClassifySingleFile(const QString &path)
{
    return Classify(path, QStringLiteral(".FXC"));
}

bool DateFromDigitName(const QString &path, QDate &date)
{
    const QString name = FileNameOf(path);
    // The last four characters are dropped as the extension: "15032021.DLU" leaves "15032021",
    // read as day 15, month 3, year 2021.
    const QString digits = name.size() >= 4 ? name.left(name.size() - 4) : QString();
    if (digits.size() != 8)
        return false;
    const int day = ReadNamePart(name, digits.mid(0, 2));
    const int month = ReadNamePart(name, digits.mid(2, 2));
    const int year = ReadNamePart(name, digits.mid(4, 4));
    const QDate read(year, month, day);
    if (!read.isValid())
        throw EConvertError(QStringLiteral("Името „%1“ не съдържа валидна дата ДДММГГГГ.").arg(name));
    date = read;
    return true;
}
