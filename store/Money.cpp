#include "Money.h"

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
    QString whole = QString::number(cents / 100);
    for (int i = whole.size() - 3; i > 0; i -= 3)
        whole.insert(i, QLatin1Char(','));
    const QString text = whole + QLatin1Char('.') + QString::number(cents % 100).rightJustified(2, QLatin1Char('0'));
    return negative && cents != 0 ? QLatin1Char('-') + text : text;
}

} // namespace store
