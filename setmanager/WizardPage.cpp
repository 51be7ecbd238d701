/*
 * Builds the frame shared by every page, with the banner, the body layout and the three buttons,
 * from a PageShape. Next and Back go to the page's virtual hooks. Cancel, Escape and closing the
 * window all end the whole wizard through the Manager.
 */
#include "WizardPage.h"

#include "Wizard.h"

#include "accountsets/BackupRestoreForm.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

namespace setmanager {

WizardPage::WizardPage(Manager &manager, const PageShape &shape)
    : m_manager(manager),
      m_body(new QVBoxLayout),
      m_back(new QPushButton(shape.back, this)),
      m_next(new QPushButton(shape.next, this)),
      m_cancel(new QPushButton(shape.cancel, this))
{
    setObjectName(QString::fromLatin1(shape.objectName));
    setWindowTitle(shape.caption);
    resize(440, 300);
    m_back->setVisible(!shape.back.isEmpty());
    m_back->setEnabled(shape.backEnabled);
    // With auto-default off, a focused Back or Cancel never takes Return from the default button.
    for (QPushButton *b : {m_back, m_next, m_cancel})
        b->setAutoDefault(false);
    m_next->setDefault(true); // Return goes on, as on every page of a wizard
    connect(m_back, &QPushButton::clicked, this, [this] { back(); });
    connect(m_next, &QPushButton::clicked, this, [this] { next(); });
    connect(m_cancel, &QPushButton::clicked, this, [this] { m_manager.end(); });

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_back);
    buttons->addWidget(m_next);
    buttons->addWidget(m_cancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(accountsets::makeBanner(QStringLiteral("帐套管理"), this));
    layout->addLayout(m_body, 1);
    layout->addLayout(buttons);
}

WizardData &WizardPage::dm() { return m_manager.dm(); }

void WizardPage::finishTask()
{
    m_next->setEnabled(false);
    m_cancel->setText(QStringLiteral("完成"));
    m_cancel->setDefault(true); // Return now finishes
}

void WizardPage::reject() { m_manager.end(); }

void WizardPage::closeEvent(QCloseEvent *event)
{
    event->accept();
    // Closing a page that is already hidden leaves the wizard running.
    if (isVisible())
        m_manager.end();
}

} // namespace setmanager
