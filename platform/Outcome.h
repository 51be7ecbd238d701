#pragma once
// The one result of every operation that can fail: success, or the failure with the text the
// user reads (the engine's own where it gave one, never empty) and what kind of refusal it was.
// Fetched<T> is a value or the failure that prevented it, so an error is never mistaken for an
// empty result. Lower layers return these instead of reporting; each command shows a failure
// once, where it ends.

#include <QString>

#include <utility>

namespace platform {

// What kind of failure: a key or a required value the database refused, a rule of the program
// that refused the command before anything was written, the user's cancel, or any other failure.
enum class RefusalKind { None, KeyViolation, MissingValue, Rule, Cancelled, Other };

class [[nodiscard]] Outcome {
public:
    Outcome() = default; // success
    static Outcome failure(QString text, RefusalKind kind = RefusalKind::Other)
    {
        Outcome o;
        o.m_failed = true;
        o.m_kind = kind == RefusalKind::None ? RefusalKind::Other : kind;
        o.m_text = text.trimmed().isEmpty() ? fallbackText() : std::move(text);
        return o;
    }
    // A rule of the program said no: TEXT is what the user is told.
    static Outcome refused(QString text) { return failure(std::move(text), RefusalKind::Rule); }
    // The user cancelled: nothing was done.
    static Outcome cancelled() { return failure(QStringLiteral("已取消。"), RefusalKind::Cancelled); }
    bool isCancelled() const { return m_kind == RefusalKind::Cancelled; }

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
    T &value() { return m_value; }
    const T *operator->() const { return &m_value; }
    const Outcome &outcome() const { return m_outcome; }
    const QString &error() const { return m_outcome.error(); }
    RefusalKind refusal() const { return m_outcome.refusal(); }
    bool isCancelled() const { return m_outcome.isCancelled(); }

private:
    T m_value{};
    Outcome m_outcome;
};

} // namespace platform
