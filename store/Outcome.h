#pragma once
// The result of a database step: success, or the failure with the database's own text and what
// kind of refusal it was. Data-layer calls return these instead of reporting; each command shows
// a failure once, where it ends. Fetched<T> is a value read from the database or the failure
// that prevented reading it, so that an error is never mistaken for an empty result.

#include "SqlDialect.h"

#include <QString>
#include <QVariant>

#include <utility>

namespace store {

class [[nodiscard]] Outcome {
public:
    Outcome() = default; // success
    static Outcome failure(QString text, RefusalKind kind = RefusalKind::Other)
    {
        Outcome o;
        o.m_failed = true;
        o.m_kind = kind;
        o.m_text = text.trimmed().isEmpty() ? fallbackText() : std::move(text);
        return o;
    }
    static Outcome of(const QSqlError &error) { return failure(dialect::errorText(error), dialect::classify(error)); }

    bool ok() const { return !m_failed; }
    explicit operator bool() const { return ok(); }
    const QString &error() const { return m_text; }
    RefusalKind refusal() const { return m_kind; }

    // What a user reads when the engine gave no text of its own: never an empty message.
    static QString fallbackText() { return QStringLiteral("数据库操作失败，数据未保存。"); }

private:
    bool m_failed = false;
    RefusalKind m_kind = RefusalKind::None;
    QString m_text;
};

template <class T>
class [[nodiscard]] Fetched {
public:
    Fetched(T value) : m_value(std::move(value)) {}
    Fetched(Outcome failure) : m_outcome(std::move(failure)) {}

    bool ok() const { return m_outcome.ok(); }
    explicit operator bool() const { return ok(); }
    const T &value() const { return m_value; }
    const Outcome &outcome() const { return m_outcome; }
    const QString &error() const { return m_outcome.error(); }

private:
    T m_value{};
    Outcome m_outcome;
};

} // namespace store
