#pragma once
// An exact amount of money: a whole number of ten-thousandths of a currency unit. Every
// amount written to the database and every sum read from it passes through this type, so
// no binary floating-point drift reaches a stored amount or a total.

#include <QString>
#include <QVariant>

#include <cmath>
#include <cstdint>

namespace store {

class Money {
public:
    static constexpr std::int64_t kScale = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(std::int64_t tenThousandths) { Money m; m.m_units = tenThousandths; return m; }
    static Money fromDouble(double value) { return fromUnits(std::llround(value * kScale)); }
    // Reads a database value or typed text ("1,234.5" included); null and junk read as 0.
    static Money fromVariant(const QVariant &value);

    constexpr std::int64_t units() const { return m_units; }
    double toDouble() const { return double(m_units) / kScale; }
    // The value written into a statement: currency units, exact to four decimals.
    QVariant toVariant() const { return toDouble(); }

    // Shortest decimal form: 80, -80, 87.5, 0.25.
    QString toPlainString() const;
    // Display format ",0.00": thousands separators and at least two decimals ("1,234.50").
    QString toDisplayString() const;

    constexpr Money operator+(Money o) const { return fromUnits(m_units + o.m_units); }
    constexpr Money operator-(Money o) const { return fromUnits(m_units - o.m_units); }
    constexpr Money operator-() const { return fromUnits(-m_units); }
    Money &operator+=(Money o) { m_units += o.m_units; return *this; }
    Money &operator-=(Money o) { m_units -= o.m_units; return *this; }
    // Amount times a quantity or a rate, rounded half away from zero to four decimals.
    Money times(double factor) const { return fromUnits(std::llround(double(m_units) * factor)); }
    constexpr auto operator<=>(const Money &) const = default;

private:
    std::int64_t m_units = 0;
};

} // namespace store
