#pragma once
// The message service of the desktop programs: real message boxes and file dialogs.

#include "MessageService.h"

class QWidget;

namespace platform {

class DesktopMessages final : public MessageService {
public:
    MessageAnswer show(const Message &message) override;
    QString openFileName(const QString &caption, const QString &filter, const QString &folder = {},
                         const QString &proposedName = {}) override;
    QString saveFileName(const QString &caption, const QString &filter, const QString &folder = {},
                         const QString &proposedName = {}) override;
};

} // namespace platform
