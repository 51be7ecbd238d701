#pragma once
// The message service of the desktop programs: real message boxes and file dialogs.

#include "MessageService.h"

class QWidget;

namespace platform {

class DesktopMessages final : public MessageService {
public:
    MessageAnswer show(const Message &message) override;

protected:
    QString fileName(const FileDialog &dialog) override;
};

} // namespace platform
