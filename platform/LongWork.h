#pragma once
// LongWork: the one shape of work that may take longer than about half a second (a report
// build, a large export, a backup or restore, a batch audit). The work calls step() as it goes;
// LongWork lets the windows paint, and once the work has run for half a second it shows a
// modal progress dialog, with "取消" only where cancelling leaves nothing half done. Database
// work watched through watch() is interrupted by a cancel, so its unit of work rolls back whole.
// The work runs on the window's own connection (report work tables are private to it), on the
// interface thread; the modal dialog keeps the user from starting anything else meanwhile.

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

namespace platform {

class StatementWatch;

class LongWork final : public QObject {
    Q_OBJECT
public:
    enum class Cancel { No, Allowed };

    // LABEL is what the dialog says ("正在导出…"); PARENT the window the work is for.
    LongWork(QWidget *parent, const QString &label, Cancel cancel);
    ~LongWork() override;

    // The amount of work in steps; 0 when unknown (the bar then only moves).
    void setTotal(qint64 total);
    // DONE steps of the total are done (-1: some more, amount unknown). Lets the windows paint
    // now and then; false once the user has cancelled.
    bool step(qint64 done = -1);
    bool cancelled() const { return m_cancelled; }
    // As the dialog's "取消" does (where cancelling is allowed).
    void cancel();
    // Calls step() while statements run on DB; a cancel interrupts the running statement.
    std::unique_ptr<StatementWatch> watch(const QSqlDatabase &db);
    // Runs WORK, statements on DB, watched as watch() does; on PostgreSQL the work goes to a
    // helper thread meanwhile (StatementWatch). WORK touches nothing but the connection.
    void run(const QSqlDatabase &db, const std::function<void()> &work);
    // The work is over: the progress dialog closes now, before the outcome is told, so that no
    // message opens with it still standing behind.
    void finish();

private:
    void showDialog();

    QPointer<QWidget> m_parent;
    QString m_label;
    Cancel m_cancelMode;
    QPointer<QProgressDialog> m_dialog;
    QElapsedTimer m_clock;     // since the work began
    QElapsedTimer m_lastPaint; // since the windows last painted
    bool m_paintedOnce = false;
    bool m_inEvents = false;
    qint64 m_total = 0;
    qint64 m_done = 0;
    bool m_cancelled = false;
    bool m_finished = false;
};

} // namespace platform
