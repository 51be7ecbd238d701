#pragma once
// AccountSetWindow "选择帐套": lists the registered account sets (table `account` of database `system`,
// reached through the data source "Ksoft") and lets the user choose the one to work in.

#include <QDialog>
#include <QSqlDatabase>

class QTableView;

namespace store {
class Dataset;
}

namespace shell {

class Session;

class AccountSetWindow final : public QDialog {
    Q_OBJECT
public:
    explicit AccountSetWindow(Session &session, QWidget *parent = nullptr);
    ~AccountSetWindow() override;

    bool chosen() const { return result() == QDialog::Accepted; }

private:
    void registerSystemSource();
    void choose();

    Session &m_session;
    QSqlDatabase m_db;
    store::Dataset *m_accounts = nullptr;
    QTableView *m_grid = nullptr;
};

} // namespace shell
