#pragma once
// The shape of every page of the account-set manager: a banner across the top, the page's own
// body, and the command buttons "上一步", "下一步" and "取消" along the bottom, whose captions and
// states each page gives as data. Closing a page's window ends the program.

#include <QDialog>

class QPushButton;
class QVBoxLayout;

namespace setmanager {

class Manager;
class WizardData;

struct PageShape {
    const char *objectName;
    QString caption;
    QString back;       // caption of "上一步"; empty: the button is never shown
    bool backEnabled = true;
    QString next;
    QString cancel = QStringLiteral("取消");
};

class WizardPage : public QDialog {
    Q_OBJECT
public:
    WizardPage(Manager &manager, const PageShape &shape);

    // Each time the page is shown, before it appears.
    virtual void showing() {}

protected:
    virtual void back() {}
    virtual void next() {}
    // After a task is done only "完成" remains.
    void finishTask();

    void reject() override; // Escape and the window's close button end the program too
    void closeEvent(QCloseEvent *event) override;

    Manager &manager() { return m_manager; }
    WizardData &dm();
    QVBoxLayout *body() const { return m_body; }
    QPushButton *nextButton() const { return m_next; }
    QPushButton *cancelButton() const { return m_cancel; }

private:
    Manager &m_manager;
    QVBoxLayout *m_body;
    QPushButton *m_back;
    QPushButton *m_next;
    QPushButton *m_cancel;
};

} // namespace setmanager
