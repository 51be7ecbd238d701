#include "LongWork.h"

#include "StatementWatch.h"

#include <QApplication>
#include <QProgressDialog>
#include <QPushButton>

namespace platform {

namespace {
constexpr qint64 kShowAfterMs = 500;  // shorter work shows no dialog
constexpr qint64 kPaintEveryMs = 40; // how often the windows get to paint
} // namespace

LongWork::LongWork(QWidget *parent, const QString &label, Cancel cancel)
    : m_parent(parent), m_label(label), m_cancelMode(cancel)
{
    setObjectName(QStringLiteral("longWork"));
    if (parent)
        setParent(parent); // found by findChild while it runs
    m_clock.start();
    m_lastPaint.start();
}

LongWork::~LongWork() { finish(); }

void LongWork::finish()
{
    m_finished = true;
    delete m_dialog.data();
}

void LongWork::setTotal(qint64 total) { m_total = std::max<qint64>(0, total); }

void LongWork::cancel()
{
    if (m_cancelMode == Cancel::Allowed)
        m_cancelled = true;
}

bool LongWork::step(qint64 done)
{
    m_done = done < 0 ? m_done + 1 : done;
    // The first step paints at once, the others now and then (processing events costs more than
    // the work's own small steps), and never from inside events an earlier step is processing.
    if (m_inEvents || (m_paintedOnce && m_lastPaint.elapsed() < kPaintEveryMs))
        return !m_cancelled;
    m_inEvents = true;
    m_paintedOnce = true;
    m_lastPaint.restart();
    if (!m_dialog && !m_finished && m_clock.elapsed() >= kShowAfterMs)
        showDialog();
    if (m_dialog) {
        // The bar works in ints; large totals are scaled down.
        if (m_total > 0) {
            const double share = double(std::min(m_done, m_total)) / double(m_total);
            m_dialog->setMaximum(1000);
            m_dialog->setValue(int(share * 1000));
        } else {
            m_dialog->setMaximum(0);
            m_dialog->setValue(0);
        }
        // The dialog is modal: the user's input reaches only it.
        QApplication::processEvents();
    } else {
        // No dialog yet: paint and run timers, but take no input that could start other work.
        QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    m_inEvents = false;
    return !m_cancelled;
}

std::unique_ptr<StatementWatch> LongWork::watch(const QSqlDatabase &db)
{
    return std::make_unique<StatementWatch>(db, [this] { return step(); });
}

void LongWork::run(const QSqlDatabase &db, const std::function<void()> &work)
{
    watch(db)->run(work);
}

void LongWork::showDialog()
{
    m_dialog = new QProgressDialog(m_label, QString(), 0, 0, m_parent ? m_parent->window() : nullptr);
    m_dialog->setObjectName(QStringLiteral("progressDialog"));
    m_dialog->setWindowTitle(QStringLiteral("提示信息"));
    m_dialog->setWindowModality(Qt::ApplicationModal);
    m_dialog->setAutoClose(false);
    m_dialog->setAutoReset(false);
    m_dialog->setMinimumDuration(0);
    if (m_cancelMode == Cancel::Allowed) {
        auto *button = new QPushButton(QStringLiteral("取消"), m_dialog);
        m_dialog->setCancelButton(button);
        connect(m_dialog, &QProgressDialog::canceled, this, &LongWork::cancel);
    }
    m_dialog->show();
}

} // namespace platform
