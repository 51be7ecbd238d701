/*
 * Converts amounts between ten-thousandths, database values and text, and reads numbers typed into
 * cells. readTyped maps full-width characters with plainDigits, then sends Integer text to
 * readWhole and Money or Number text to readAmount. Both parse through readDecimal, which keeps
 * digits as strings so that length checks reject oversized numbers before any conversion.
 * fittingValue applies the same rules to variant values, and checkedWholeSum adds quantities with
 * overflow and 32-bit checks.
 */
#include "Money.h"

#include <QVector>

namespace store {

Money Money::fromVariant(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return {};
    if (value.typeId() == QMetaType::QString) {
        QString text = value.toString().trimmed();
        text.remove(QLatin1Char(','));
        bool ok = false;
        const double d = text.toDouble(&ok);
        return ok ? fromDouble(d) : Money{};
    }
    return fromDouble(value.toDouble());
}

QString Money::toPlainString() const
{
    const bool negative = m_units < 0;
    const std::int64_t abs = negative ? -m_units : m_units;
    // Example: 87.5 is 875,000 units, giving 87 and fraction 5000, which is padded to "5000" and
    // stripped to "5". Units of 25 pad to "0025", which keeps the leading zeros and gives
    // "0.0025".
    QString text = QString::number(abs / kScale);
    std::int64_t fraction = abs % kScale;
    if (fraction != 0) {
        QString digits = QString::number(fraction).rightJustified(4, QLatin1Char('0'));
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        text += QLatin1Char('.') + digits;
    }
    return negative ? QLatin1Char('-') + text : text;
}

QString Money::toDisplayString() const
{
    const bool negative = m_units < 0;
    const std::int64_t abs = negative ? -m_units : m_units;
    // Two decimals, rounded half away from zero.
    const std::int64_t cents = (abs + 50) / 100;
    // Example: 1,234.5 is 12,345,000 units, so cents is 123,450 and whole is "1234", which gets a
    // comma at index 1, giving "1,234.50". Commas are inserted from the right so earlier insertion
    // points stay valid.
    QString whole = QString::number(cents / 100);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    const QString text = whole + QLatin1Char('.') + QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    // An amount that rounds to 0.00, such as -0.0049, shows without a minus sign.
    return negative && cents != 0 ? QLatin1Char('-') + text : text;
}

} // namespace store

namespace store {

std::optional<Money> Money::checkedTimes(double factor) const
{
    const double product = double(m_units) * factor;
    // The product is range-checked as a double before llround, whose result is unspecified outside
    // the int64 range.
    if (!std::isfinite(product) || std::fabs(product) > double(kMaxUnits))
        return std::nullopt;
    return fromUnits(std::llround(product));
}

QString plainDigits(const QString &text)
{
    QString plain;
    plain.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0xFF10 && u <= 0xFF19) // full-width 0-9
            plain += QChar(u - 0xFF10 + '0');
        else if (u == 0xFF0B)
            plain += QLatin1Char('+');
        else if (u == 0xFF0D || u == 0x2212) // full-width hyphen-minus, minus sign
            plain += QLatin1Char('-');
        else if (u == 0xFF0E || u == 0x3002) // full-width full stop, ideographic full stop
            plain += QLatin1Char('.');
        else if (u == 0xFF0C)
            plain += QLatin1Char(',');
        else
            plain += c;
    }
    return plain.trimmed();
}

namespace {

struct Decimal {
    bool negative = false;
    QString whole;    // digits, no leading zeros ("" for zero)
    QString fraction; // digits as typed
};

// An optional sign, digits, an optional point and digits; at least one digit.
std::optional<Decimal> readDecimal(const QString &text)
{
    Decimal d;
    int i = 0;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        d.negative = text[i++] == QLatin1Char('-');
    bool point = false;
    int digits = 0;
    for (; i < text.size(); ++i) {
        const QChar c = text[i];
        // A second point falls to the refusal branch, so "1.2.3" is refused; commas are refused
        // too, which is why readAmount strips them first for money.
        if (c == QLatin1Char('.') && !point) {
            point = true;
        } else if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
            ++digits;
            (point ? d.fraction : d.whole) += c;
        } else {
            return std::nullopt;
        }
    }
    // Text of only a sign or a point, such as "-" or ".", has no digit and is refused.
    if (digits == 0)
        return std::nullopt;
    // Stripping leading zeros makes the digit count reflect magnitude: "007" has a one-digit whole
    // part and "0" has an empty one.
    while (d.whole.startsWith(QLatin1Char('0')))
        d.whole.remove(0, 1);
    return d;
}

QString refusedNumber(const QString &text) { return QStringLiteral("“%1”不是有效的数字！").arg(text); }

QString refusedRange(const QString &text, const QString &from, const QString &to)
{
    return QStringLiteral("“%1”超出允许的范围（%2 至 %3）！").arg(text, from, to);
}

Fetched<QVariant> readWhole(const QString &typed, const QString &text)
{
    const std::optional<Decimal> d = readDecimal(text);
    if (!d)
        return Outcome::refused(refusedNumber(typed));
    // Only zeros may follow the point, so "12.00" reads as 12 while "12.5" is refused.
    for (const QChar c : d->fraction)
        if (c != QLatin1Char('0'))
            return Outcome::refused(QStringLiteral("“%1”不是整数！").arg(typed));
    // More than ten digits can never fit 32 bits, so such text gets a magnitude just past the
    // bound instead of being converted. Example: "12345678901" is refused; "-2147483648" negates
    // to kMinWhole and is accepted.
    const std::int64_t magnitude = d->whole.size() > 10 ? kMaxWhole + 2 : d->whole.toLongLong();
    const std::int64_t value = d->negative ? -magnitude : magnitude;
    if (value < kMinWhole || value > kMaxWhole)
        return Outcome::refused(refusedRange(typed, QString::number(kMinWhole), QString::number(kMaxWhole)));
    return QVariant(qlonglong(value));
}

// Money and decimal numbers share one range; money takes at most four decimals.
Fetched<QVariant> readAmount(const QString &typed, QString text, bool money)
{
    if (money)
        text.remove(QLatin1Char(','));
    const std::optional<Decimal> d = readDecimal(text);
    if (!d)
        return Outcome::refused(refusedNumber(typed));
    const Money bound = Money::fromUnits(Money::kMaxUnits);
    const QString range = refusedRange(typed, (-bound).toPlainString(), bound.toPlainString());
    // Twelve or more whole digits always exceed the bound; eleven digits times kScale still fits
    // in int64.
    if (d->whole.size() > 11)
        return Outcome::refused(range);
    // Money is kept to four decimals: a fifth that is not 0 is refused, never rounded away.
    if (money) {
        QString fraction = d->fraction;
        // Example: "1.23450" passes with fraction "2345", while "1.23456" is refused.
        while (fraction.size() > 4 && fraction.endsWith(QLatin1Char('0')))
            fraction.chop(1);
        if (fraction.size() > 4)
            return Outcome::refused(QStringLiteral("“%1”的小数超过四位！").arg(typed));
    }
    // Ten-thousandths, rounded half away from zero on the fifth decimal.
    const QString fraction = (d->fraction + QStringLiteral("00000")).left(5);
    // Example for Number "1.23456": the padded fraction is "23456", units are 10,000 + 2,345 =
    // 12,345, and the fifth digit 6 rounds them to 12,346. For Number these units serve only the
    // range check.
    std::int64_t units = d->whole.toLongLong() * Money::kScale + fraction.left(4).toLongLong();
    if (fraction[4] >= QLatin1Char('5'))
        ++units;
    if (!Money::inRange(units))
        return Outcome::refused(range);
    const Money amount = Money::fromUnits(d->negative ? -units : units);
    if (money)
        return amount.toVariant();
    // A decimal number keeps the digits it was typed with.
    const double value = (d->negative ? -1.0 : 1.0) * (d->whole + QLatin1Char('.') + d->fraction + QLatin1Char('0')).toDouble();
    return QVariant(value);
}

} // namespace

Fetched<QVariant> readTyped(ColumnType type, const QString &text)
{
    // Non-numeric columns keep the text exactly as typed. Refusal messages quote the typed text,
    // not its plain form.
    const QString plain = plainDigits(text);
    if (type != ColumnType::Integer && type != ColumnType::Money && type != ColumnType::Number)
        return QVariant(text);
    // Blank text, spaces only included, reads as null rather than 0.
    if (plain.isEmpty())
        return QVariant();
    if (type == ColumnType::Integer)
        return readWhole(text, plain);
    return readAmount(text, plain, type == ColumnType::Money);
}

std::optional<QVariant> fittingValue(ColumnType type, const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return value;
    if (value.typeId() == QMetaType::QString) {
        const Fetched<QVariant> read = readTyped(type, value.toString());
        // A refusal becomes nullopt, and its message is dropped.
        return read ? std::optional<QVariant>(read.value()) : std::nullopt;
    }
    if ((type == ColumnType::Money || type == ColumnType::Number)
        && (value.typeId() == QMetaType::Double || value.typeId() == QMetaType::Float)) {
        const double d = value.toDouble();
        // Example: 1e11 times kScale is 1e15, past kMaxUnits, so it does not fit; NaN and
        // infinities never fit. Integers, and values of other column types, pass unchecked.
        if (!std::isfinite(d) || std::fabs(d) * Money::kScale > double(Money::kMaxUnits))
            return std::nullopt;
    }
    return value;
}

std::optional<std::int64_t> checkedWholeSum(const QVector<std::int64_t> &values)
{
    std::int64_t sum = 0;
    // Overflow is caught at each step, so the 32-bit check runs on a true sum; an empty list sums
    // to 0.
    for (const std::int64_t v : values)
        if (__builtin_add_overflow(sum, v, &sum))
            return std::nullopt;
    if (sum < kMinWhole || sum > kMaxWhole)
        return std::nullopt;
    return sum;
}

} // namespace store
