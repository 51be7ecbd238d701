#pragma once
// A message service that answers from a script instead of showing dialogs: tests and the
// scenario runner queue the messages and file dialogs they expect, with their answers; every
// message shown is recorded, and one that was not expected is recorded as a failure.

#include "MessageService.h"

#include <QStringList>
#include <QVector>

namespace platform {

class ScriptedMessages final : public MessageService {
public:
    struct Expected {
        enum class Kind { Message, File } kind = Kind::Message;
        QString text;   // message text, or the file path to return ("" cancels the dialog)
        MessageAnswer answer = MessageAnswer::Ok;
        int origin = 0; // e.g. the scenario line that queued it
    };

    void expectMessage(const QString &text, MessageAnswer answer = MessageAnswer::Ok, int origin = 0);
    void expectFile(const QString &path, int origin = 0);

    MessageAnswer show(const Message &message) override;

    const QVector<Message> &shown() const { return m_shown; }
    QStringList shownTexts() const;
    const QVector<Expected> &pending() const { return m_pending; }
    // Failures in the order they happened: a message or dialog nobody expected, or one that
    // differs from what was expected.
    const QStringList &failures() const { return m_failures; }
    void clear();
    // When set, messages that are not expected are answered with Ok / Yes and only recorded.
    void setLenient(bool lenient) { m_lenient = lenient; }

protected:
    QString fileName(const FileDialog &dialog) override;

private:

    QVector<Expected> m_pending;
    QVector<Message> m_shown;
    QStringList m_failures;
    bool m_lenient = false;
};

} // namespace platform
