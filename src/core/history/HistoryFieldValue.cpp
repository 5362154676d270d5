/*
 * Converts the text content of a history record element into a literal for an SQL statement, in
 * one of four forms. HistoryValueText is the core: "NULL" passes through unquoted, and numbers are
 * checked by small scanners before Qt converts them. Every other value ends in QuotedText.
 * HistoryFieldValue and HistoryTextValue wrap it, while HistoryProductGroup keeps rules of its
 * own, and every failure raises EConvertError naming the content.
 */
#include "HistoryFieldValue.h"

#include "foundation/Errors.h"
#include "foundation/SqlText.h"
#include "foundation/StatementValue.h"
#include "foundation/XmlTags.h"

#include <cmath>
#include <limits>


namespace {

// Exact match apart from letter case, with no trimming: " NULL" is not NULL and is quoted as text.
bool IsNull(const QString &content)
{
    return content.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

QString QuotedText(QString content)
{
    // The check runs on the raw content before apostrophes are doubled; O'Brien then becomes
    // 'O''Brien'.
    if (const QString reason = UnsafeStatementValue(content); !reason.isEmpty())
        throw EConvertError(QStringLiteral("Текстът съдържа %1.").arg(reason));
    content.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + content + QLatin1Char('\'');
}

// The number of ASCII digits from `i` on.
qsizetype Digits(const QString &text, qsizetype i)
{
    // Only '0' to '9' count, so any other Unicode digit ends the run; at or past the end of the
    // text it answers 0.
    qsizetype n = 0;
    while (i + n < text.size() && text.at(i + n) >= QLatin1Char('0') && text.at(i + n) <= QLatin1Char('9'))
        ++n;
    return n;
}

qsizetype Sign(const QString &text, qsizetype i)
{
    return i < text.size() && (text.at(i) == QLatin1Char('+') || text.at(i) == QLatin1Char('-')) ? 1 : 0;
}

// An optional sign and decimal digits.
bool IsDecimalInteger(const QString &text)
{
    const qsizetype sign = Sign(text, 0);
    const qsizetype digits = Digits(text, sign);
    return digits > 0 && sign + digits == text.size();
}

// An optional sign, digits with an optional "." and fraction (digits on at
// least one side), and an optional exponent.
bool IsDecimalNumber(const QString &text)
{
    // Trace of "-1.5e+3": sign 1, whole 1, "." at 2, fraction 1, "e" at 4, exponent sign, one
    // exponent digit, ending at 7, the size. "5." and ".5" pass; "." and "1e" fail.
    qsizetype i = Sign(text, 0);
    const qsizetype whole = Digits(text, i);
    i += whole;
    qsizetype fraction = 0;
    if (i < text.size() && text.at(i) == QLatin1Char('.')) {
        fraction = Digits(text, i + 1);
        i += 1 + fraction;
    }
    if (whole + fraction == 0)
        return false;
    if (i < text.size() && (text.at(i) == QLatin1Char('e') || text.at(i) == QLatin1Char('E'))) {
        i += 1 + Sign(text, i + 1);
        const qsizetype exponent = Digits(text, i);
        if (exponent == 0)
            return false;
        i += exponent;
    }
    return i == text.size();
}

QString IntegerText(const QString &content)
{
    const QString text = content.trimmed();
    // The scanner runs first, so toLongLong sees only a sign and digits. Twenty nines pass the
    // scan but overflow toLongLong, which clears ok and gives the "not a valid integer" message.
    bool ok = IsDecimalInteger(text);
    const qlonglong value = ok ? text.toLongLong(&ok) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("„%1“ не е валидно цяло число.").arg(content));
    if (value < std::numeric_limits<qint32>::min() || value > std::numeric_limits<qint32>::max())
        throw EConvertError(QStringLiteral("„%1“ е извън обхвата на цяло число (от -2147483648 до 2147483647).")
                                .arg(content));
    // Only values within qint32 get here (3000000000 was refused above), written back canonically:
    // " +007 " becomes "7".
    return QString::number(value);
}

QString DecimalText(const QString &content)
{
    const QString text = content.trimmed();
    bool ok = IsDecimalNumber(text);
    const double value = ok ? text.toDouble(&ok) : 0; // QString::toDouble reads the C form
    if (!ok)
        throw EConvertError(QStringLiteral("„%1“ не е валидно число с десетична точка.").arg(content));
    // NUMERIC(15,4) in the pharmacies: at most 11 whole digits.
    if (!(std::fabs(value) < 1e11))
        throw EConvertError(QStringLiteral("„%1“ е извън обхвата на число с 11 цифри преди десетичната точка.")
                                .arg(content));
    // 99999999999.9999 passes the bound and 1e11 does not; FloatToSQL writes the value afresh, so
    // the output need not keep the input's spelling.
    return FloatToSQL(value);
}

} // namespace

QString HistoryFieldValue(const QString &line, const QString &fieldName, THistoryFieldForm form)
{
    return HistoryValueText(GetTagValue(line, fieldName), form);
}

QString HistoryValueText(const QString &content, THistoryFieldForm form)
{
    // A NULL in any letter case is returned exactly as given for every form, so "null" stays
    // "null".
    if (IsNull(content))
        return content;
    switch (form) {
    case THistoryFieldForm::hfInteger:
        return IntegerText(content);
    case THistoryFieldForm::hfDecimal:
        return DecimalText(content);
    case THistoryFieldForm::hfFlag:
        if (content != QLatin1String("T") && content != QLatin1String("F"))
            throw EConvertError(QStringLiteral("„%1“ не е валиден флаг (T или F).").arg(content));
        break;
    case THistoryFieldForm::hfText:
        break;
    }
    return QuotedText(content);
}

QString HistoryTextValue(const QString &content, int width)
{
    // Width counts QString characters; NULL is exempt, so it passes even when width is below 4.
    if (content.size() > width && !IsNull(content))
        throw EConvertError(QStringLiteral("Текстът „%1“ има %2 знака, а колоната побира най-много %3.")
                                .arg(content)
                                .arg(content.size())
                                .arg(width));
    return HistoryValueText(content, THistoryFieldForm::hfText);
}

QString HistoryProductGroup(const QString &content)
{
    // This test comes before the NULL and integer tests, so "0" becomes 1 while "00" is a valid
    // integer and is kept as "00".
    if (content.isEmpty() || content == QLatin1String("0"))
        return QStringLiteral("1");
    if (IsNull(content))
        return content;
    // The content is not trimmed, so " 5" is refused, while "+5" is written back as "+5"
    // unchanged.
    if (IsDecimalInteger(content)) {
        IntegerText(content); // refuses a number outside 32 bits
        return content;
    }
    throw EConvertError(QStringLiteral("„%1“ не е валидна стойност на PRODUCT_GROUP_ID.").arg(content));
}
