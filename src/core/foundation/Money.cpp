/*
 * Converts doubles into the four-decimal TMoney units, prints them as the shortest decimal text,
 * and rounds them to fewer decimals by integer arithmetic on the units, so no rounding step
 * depends on binary fractions. RoundMoney is RND with two decimals.
 */
#include "Money.h"

#include "Errors.h"

#include <QLocale>

#include <cmath>
#include <cstdlib>

namespace {

constexpr qint64 kUnitsPerOne = 10000;

} // namespace

TMoney TMoney::FromDouble(double value)
{
    // std::round takes halves away from zero: 1.23456 gives about 12345.6 and so 12346 units.
    const double units = std::round(value * double(kUnitsPerOne));
    // 2^63 is exactly representable; everything from it on is out of range.
    if (!std::isfinite(units) || units >= 9223372036854775808.0 || units < -9223372036854775808.0)
        throw ERangeError(QStringLiteral("Стойността %1 е извън допустимия обхват за парична сума.")
                              .arg(QLocale::c().toString(value, 'g', 17)));
    return TMoney(qint64(units));
}

QString TMoney::ToText() const
{
    // Work on the magnitude as unsigned so that the lowest value has one too.
    const quint64 magnitude = m_units < 0 ? 0 - quint64(m_units) : quint64(m_units);
    QString text = QString::number(magnitude / kUnitsPerOne);
    QString fraction = QString::number(magnitude % kUnitsPerOne).rightJustified(4, QLatin1Char('0'));
    while (fraction.endsWith(QLatin1Char('0')))
        fraction.chop(1);
    if (!fraction.isEmpty())
        text += QLatin1Char('.') + fraction;
    return m_units < 0 ? QLatin1Char('-') + text : text;
}

TMoney RND(TMoney value, int decimals)
{
    KcAssert(decimals <= 4, QStringLiteral("More than 4 decimal places not allowed in function RND."));
    KcAssert(decimals >= 0, QStringLiteral("Negative decimal places not allowed in function RND."));
    // Returning here also keeps step / 10 below from being zero.
    if (decimals == 4)
        return value; // the first dropped decimal is always 0
    qint64 step = kUnitsPerOne; // units per last kept decimal
    for (int i = 0; i < decimals; ++i)
        step /= 10;
    const qint64 units = value.Units();
    const qint64 kept = units / step;                           // truncated toward zero
    // For two decimals, step is 100: 12349 units give kept 123 and first dropped digit 4, so 1.23;
    // 12350 give 5, so 1.24; -12350 give -1.24.
    const qint64 firstDropped = std::llabs((units / (step / 10)) % 10);
    qint64 result = kept * step;
    if (firstDropped >= 5 && __builtin_add_overflow(result, units < 0 ? -step : step, &result))
        throw ERangeError(QStringLiteral("Закръглената сума е извън допустимия обхват."));
    return TMoney::FromUnits(result);
}

TMoney RoundMoney(TMoney value)
{
    return RND(value, 2);
}

TMoney RoundMoney(double value)
{
    // Two roundings: 1.23496 first becomes 12350 units, then 1.24.
    return RoundMoney(TMoney::FromDouble(value));
}
