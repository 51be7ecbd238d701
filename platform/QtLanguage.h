#pragma once
// QtChinese: while it lives, Qt's own texts — file dialogs, print preview, standard buttons,
// context menus of text boxes — come from Qt's Chinese translations installed on the system, and
// dates, month and day names (the calendars) follow the Chinese locale. Both programs hold one for
// their whole run.

#include <QLocale>

#include <memory>

class QTranslator;

namespace platform {

class QtChinese final {
public:
    QtChinese();
    ~QtChinese();
    QtChinese(const QtChinese &) = delete;
    QtChinese &operator=(const QtChinese &) = delete;

    // Whether Qt's translations were found (without them Qt's texts stay in English).
    bool loaded() const { return m_loaded; }

private:
    std::unique_ptr<QTranslator> m_translator;
    QLocale m_previous;
    bool m_loaded = false;
};

} // namespace platform
