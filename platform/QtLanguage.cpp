/*
 * Installs Qt's Chinese translations and makes the Chinese locale the default, for as long as the
 * object lives; the destructor undoes both.
 */
#include "QtLanguage.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QTranslator>

namespace platform {

QtChinese::QtChinese() : m_translator(std::make_unique<QTranslator>())
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    // "qt_zh_CN" gathers the translations of Qt's modules ("qtbase_zh_CN" …) beside it.
    m_loaded = m_translator->load(chinese, QStringLiteral("qt"), QStringLiteral("_"),
                                  QLibraryInfo::path(QLibraryInfo::TranslationsPath));
    if (m_loaded)
        QCoreApplication::installTranslator(m_translator.get());
}

// m_previous was default-constructed before the constructor body switched locales, so it holds the
// default locale from before the switch.
QtChinese::~QtChinese()
{
    if (m_loaded)
        QCoreApplication::removeTranslator(m_translator.get());
    QLocale::setDefault(m_previous);
}

} // namespace platform
