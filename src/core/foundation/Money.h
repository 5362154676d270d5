#pragma once

#include <QString>
#include <QtGlobal>

#include <compare>

// A money amount: a fixed-point value with four decimal places, held as a
// 64-bit count of ten-thousandths. Doubles cannot hold amounts such as 2.005
// exactly; the rounding below works on the exact decimal digits instead.
class TMoney
{
public:
    constexpr TMoney() = default;
    static constexpr TMoney FromUnits(qint64 tenThousandths) { return TMoney(tenThousandths); }
    // The nearest amount with four decimals (halves away from zero). NaN,
    // infinities and values beyond the 64-bit range raise ERangeError.
    static TMoney FromDouble(double value);

    constexpr qint64 Units() const { return m_units; }
    double ToDouble() const { return double(m_units) / 10000.0; }
    // Shortest exact decimal text with "." ("2.01", "-0.5", "3").
    QString ToText() const;

    friend constexpr auto operator<=>(TMoney, TMoney) = default;

private:
    constexpr explicit TMoney(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

// Rounds `value` to `decimals` places (0..4), half away from zero, where only
// the first dropped decimal decides: 1.2349 gives 1.23, 1.2350 gives 1.24.
// More than four places raise EAssertionFailed.
TMoney RND(TMoney value, int decimals);

// The amount rounded to two decimals by RND.
TMoney RoundMoney(TMoney value);
TMoney RoundMoney(double value);
