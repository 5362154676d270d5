#include "VariantHelpers.h"

#include "Errors.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace {

[[noreturn]] void CannotConvert(const QVariant &value, const char *what)
{
    throw EConvertError(QStringLiteral("Стойността „%1“ не може да се преобразува в %2.")
                            .arg(value.toString(), QString::fromUtf8(what)));
}

bool IsText(const QVariant &value)
{
    const int id = value.metaType().id();
    return id == QMetaType::QString || id == QMetaType::QByteArray || id == QMetaType::QChar;
}

// A number read from a text always uses ".", whatever the regional settings.
double TextToDouble(const QVariant &value, bool *ok)
{
    return QLocale::c().toDouble(value.toString().trimmed(), ok);
}

double ToDouble(const QVariant &value)
{
    bool ok = false;
    const double result = IsText(value) ? TextToDouble(value, &ok) : value.toDouble(&ok);
    if (!ok)
        CannotConvert(value, "число");
    return result;
}

} // namespace

bool VarIsNull(const QVariant &value)
{
    // An invalid QVariant also reports isNull, so isValid is tested first to keep "empty" apart
    // from NULL.
    return value.isValid() && value.isNull();
}

int VarToIntDef(const QVariant &value, int defaultValue)
{
    if (VarIsNull(value))
        return defaultValue;
    if (!value.isValid())
        return 0;
    const int id = value.metaType().id();
    // A Double or Float skips the exact integer parse, so ok stays false and the value goes
    // through rounding below.
    const bool fractional = id == QMetaType::Double || id == QMetaType::Float;
    bool ok = false;
    qint64 result = 0;
    if (IsText(value))
        result = value.toString().trimmed().toLongLong(&ok, 10);
    else if (!fractional)
        result = value.toLongLong(&ok);
    if (!ok) {
        // Fractional values (and texts of them) round to the nearest integer.
        const double d = std::round(ToDouble(value));
        // The upper bound 2^63 is written as a double because the largest qint64 has no exact
        // double. A NaN fails both comparisons and is refused as well.
        if (!(d >= double(std::numeric_limits<qint64>::min()) && d < 9223372036854775808.0))
            throw ERangeError(QStringLiteral("Стойността „%1“ е извън обхвата на цяло число.").arg(value.toString()));
        result = qint64(d);
    }
    // The 64-bit result is checked again, so a text such as "3000000000" parses but still raises
    // ERangeError.
    if (result < std::numeric_limits<int>::min() || result > std::numeric_limits<int>::max())
        throw ERangeError(QStringLiteral("Стойността „%1“ е извън обхвата на цяло число.").arg(value.toString()));
    return int(result);
}

double VarToFloatDef(const QVariant &value, double defaultValue)
{
    if (VarIsNull(value))
        return defaultValue;
    if (!value.isValid())
        return 0.0;
    return ToDouble(value);
}
