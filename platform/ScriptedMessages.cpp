/*
 * Replays a queue of expected messages and file dialogs in order. Each message or dialog takes the
 * front expectation only if its kind matches; otherwise it is recorded as a failure, or, for a
 * message in lenient mode, simply answered. Every message shown is kept in m_shown, whatever
 * answer it gets.
 */
#include "ScriptedMessages.h"

namespace platform {

namespace {
MessageAnswer defaultAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
    case MessageButtons::OkCancel:
        return MessageAnswer::Ok;
    case MessageButtons::YesNo:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Yes;
    }
    return MessageAnswer::Ok;
}

// An unexpected or mismatched message gets the answer least likely to go ahead: Cancel where
// offered, else No, else Ok.
MessageAnswer safeAnswer(MessageButtons buttons)
{
    switch (buttons) {
    case MessageButtons::Ok:
        return MessageAnswer::Ok;
    case MessageButtons::OkCancel:
    case MessageButtons::YesNoCancel:
        return MessageAnswer::Cancel;
    case MessageButtons::YesNo:
        return MessageAnswer::No;
    }
    return MessageAnswer::Ok;
}
} // namespace

void ScriptedMessages::expectMessage(const QString &text, MessageAnswer answer, int origin)
{
    m_pending.push_back({Expected::Kind::Message, text, answer, origin});
}

void ScriptedMessages::expectFile(const QString &path, int origin)
{
    m_pending.push_back({Expected::Kind::File, path, MessageAnswer::Ok, origin});
}

MessageAnswer ScriptedMessages::show(const Message &message)
{
    m_shown.push_back(message);
    if (m_pending.isEmpty() || m_pending.front().kind != Expected::Kind::Message) {
        if (m_lenient)
            return defaultAnswer(message.buttons);
        m_failures << QStringLiteral("unexpected message \"%1\"").arg(message.text);
        return safeAnswer(message.buttons);
    }
    // A mismatched expectation is still consumed, so the next message is checked against the
    // expectation after it.
    const Expected expected = m_pending.takeFirst();
    if (expected.text != message.text) {
        m_failures << QStringLiteral("expected message \"%1\", shown \"%2\"").arg(expected.text, message.text);
        return safeAnswer(message.buttons);
    }
    return expected.answer;
}

// Leniency does not apply to file dialogs, and they are not added to m_shown. An empty path is
// what the dialog returns when it is cancelled.
QString ScriptedMessages::fileName(const FileDialog &dialog)
{
    const QString &caption = dialog.caption;
    if (m_pending.isEmpty() || m_pending.front().kind != Expected::Kind::File) {
        m_failures << QStringLiteral("unexpected file dialog \"%1\"").arg(caption);
        return {};
    }
    return m_pending.takeFirst().text;
}


QStringList ScriptedMessages::shownTexts() const
{
    QStringList texts;
    for (const Message &m : m_shown)
        texts << m.text;
    return texts;
}

void ScriptedMessages::clear()
{
    m_pending.clear();
    m_shown.clear();
    m_failures.clear();
}

} // namespace platform
