#pragma once
// An exact amount of money: a whole number of ten-thousandths of a currency unit. Every
// amount written to the database and every sum read from it passes through this type, so
// no binary floating-point drift reaches a stored amount or a total.

#include "Outcome.h"
#include "Schema.h"

#include <QString>
#include <QVariant>
#include <QVector>

#include <cmath>
#include <cstdint>
#include <optional>

namespace store {

class Money {
public:
    static constexpr std::int64_t kScale = 10000;
    // The largest amount either way: 99,999,999,999.9999. Amounts travel to the database as
    // doubles, which hold every amount of four decimals exactly only up to 2^53 ten-thousandths;
    // this bound keeps well inside that.
    static constexpr std::int64_t kMaxUnits = 999'999'999'999'999;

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
    // The same, or nothing when the result leaves the range of amounts.
    std::optional<Money> checkedTimes(double factor) const;
    static constexpr bool inRange(std::int64_t units) { return units >= -kMaxUnits && units <= kMaxUnits; }
    constexpr auto operator<=>(const Money &) const = default;

private:
    std::int64_t m_units = 0;
};

// Reading what a person typed into a cell or box of a numeric column. Full-width digits, signs
// and points (as Chinese input methods type them) read as their plain forms; blanks around the
// text are ignored. Nothing is wrapped, rounded into another number or read as 0: text that is
// no number, or a number outside the column's range, is refused (a rule's refusal) with a message
// that says why; an empty text reads as null.

// Quantities and other whole numbers fit in 32 bits, the size the windows compute with.
inline constexpr std::int64_t kMaxWhole = 2'147'483'647;
inline constexpr std::int64_t kMinWhole = -2'147'483'648LL;

// TEXT with full-width digits, signs, points and commas replaced by their plain forms, trimmed.
QString plainDigits(const QString &text);
// Reads TEXT typed into a column of TYPE: Integer (a whole number within 32 bits), Money (at most
// four decimals, trailing zeros aside; thousands separators allowed; within Money's range),
// Number (a decimal number within Money's range). Other types take the text as it is.
Fetched<QVariant> readTyped(ColumnType type, const QString &text);
// VALUE as a column of TYPE takes it: text read as by readTyped, and numbers of Money and Number
// columns only when finite and within Money's range; nothing when it does not fit.
std::optional<QVariant> fittingValue(ColumnType type, const QVariant &value);
// The sum of whole numbers, or nothing when it leaves the 32-bit range.
std::optional<std::int64_t> checkedWholeSum(const QVector<std::int64_t> &values);

} // namespace store
