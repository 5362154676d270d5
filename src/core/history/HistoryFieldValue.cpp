#include "HistoryFieldValue.h"

#include "foundation/Errors.h"
#include "foundation/SqlText.h"
#include "foundation/XmlTags.h"

#include <QRegularExpression>

namespace {

bool IsNull(const QString &content)
{
    return content.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0;
}

QString QuotedText(QString content)
{
    content.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + content + QLatin1Char('\'');
}

bool IsDecimalInteger(const QString &text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    return integer.match(text).hasMatch();
}

QString IntegerText(const QString &content)
{
    const QString text = content.trimmed();
    bool ok = IsDecimalInteger(text);
    const qlonglong value = ok ? text.toLongLong(&ok) : 0;
    if (!ok)
        throw EConvertError(QStringLiteral("„%1“ не е валидно цяло число.").arg(content));
    return QString::number(value);
}

QString DecimalText(const QString &content)
{
    static const QRegularExpression number(QStringLiteral("^[+-]?([0-9]+(\\.[0-9]*)?|\\.[0-9]+)([eE][+-]?[0-9]+)?$"));
    const QString text = content.trimmed();
    bool ok = number.match(text).hasMatch();
    const double value = ok ? text.toDouble(&ok) : 0; // QString::toDouble reads the C form
    if (!ok)
        throw EConvertError(QStringLiteral("„%1“ не е валидно число с десетична точка.").arg(content));
    return FloatToSQL(value);
}

} // namespace

QString HistoryFieldValue(const QString &line, const QString &fieldName, THistoryFieldForm form)
{
    const QString content = GetTagValue(line, fieldName);
    if (IsNull(content))
        return content;
    switch (form) {
    case THistoryFieldForm::hfInteger:
        return IntegerText(content);
    case THistoryFieldForm::hfDecimal:
        return DecimalText(content);
    case THistoryFieldForm::hfText:
        break;
    }
    return QuotedText(content);
}

QString HistoryProductGroup(const QString &line)
{
    const QString content = GetTagValue(line, QStringLiteral("PRODUCT_GROUP_ID"));
    if (content.isEmpty() || content == QLatin1String("0"))
        return QStringLiteral("1");
    if (IsNull(content) || IsDecimalInteger(content))
        return content;
    throw EConvertError(QStringLiteral("„%1“ не е валидна стойност на PRODUCT_GROUP_ID.").arg(content));
}
