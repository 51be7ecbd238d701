/*
 * Shows the registered account sets in a read-only, single-selection grid and, when one is chosen,
 * writes its code, name and begin date into the session context before accepting. Construction
 * first puts the machine's folder, name and version into the context, then registers the system
 * data source, opens the system database and reads table account whole. The grid's current row
 * drives the dataset's current row, which choose() reads. The destructor closes the dataset and
 * releases the connection when one was opened.
 */
#include "AccountSetWindow.h"

#include "Session.h"

#include "platform/MessageService.h"
#include "platform/SystemInfo.h"
#include "store/Columns.h"
#include "store/DatasetModel.h"
#include "store/WholeDataset.h"

#include <QDialogButtonBox>
#include <QHeaderView>
#include <QLibraryInfo>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace shell {

using namespace store::columns;

AccountSetWindow::AccountSetWindow(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("AccountSetWindow"));
    setWindowTitle(QStringLiteral("选择帐套"));
    resize(460, 300);

    m_grid = new QTableView(this);
    m_grid->setProperty("grid", true);
    m_grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grid->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->verticalHeader()->hide();

    auto *buttons = new QDialogButtonBox(this);
    QPushButton *ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    QPushButton *cancel = buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // Double click and OK both go through choose(), so either way the set is checked before the
    // dialog accepts.
    connect(ok, &QPushButton::clicked, this, &AccountSetWindow::choose);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_grid, &QTableView::doubleClicked, this, &AccountSetWindow::choose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid);
    layout->addWidget(buttons);

    // Creation: the machine's values, the data source, then the list through it.
    auto &context = m_session.data().context;
    context.systemFolder = platform::systemDirectory();
    context.serverName = platform::computerName();
    context.systemVersion = m_session.settings().systemVersion();
    // A failure inside leaves m_accounts null and the grid without a model; choose() then does
    // nothing and only cancel closes the dialog.
    registerSystemSource();
}

AccountSetWindow::~AccountSetWindow()
{
    // Either may be missing when registration or opening failed, so each is released only when
    // present.
    if (m_accounts)
        m_accounts->close();
    if (m_db.isValid())
        platform::DatabaseServer::closeConnection(m_db);
}

void AccountSetWindow::registerSystemSource()
{
    if (!m_session.registerDataSource(QStringLiteral("Ksoft"), QStringLiteral("system"))) {
        m_session.messages().show({QStringLiteral("增加ODBC数据源失败"), QString()});
        return;
    }
    // The database name is read back from the data source just registered.
    const QString database = platform::readDataSource(m_session.settings(), QStringLiteral("Ksoft")).database;
    const platform::Fetched<QSqlDatabase> opened = m_session.server().open(database, platform::DatabaseKind::System);
    if (!opened) {
        m_session.data().reportError(opened.outcome());
        return;
    }
    m_db = opened.value();
    m_accounts = new store::WholeDataset(QStringLiteral("account"), this); // the few account sets, read whole
    m_accounts->setConnectionName(m_db.connectionName());
    m_accounts->setTable(QStringLiteral("account"), store::findTable(store::systemTables(), QStringLiteral("account")));
    m_accounts->setOrder({kAccountSetCode});
    m_accounts->errorReport = [this](const QString &e) { m_session.data().reportError(e); };
    m_accounts->open();
    auto *model = new store::DatasetModel(m_accounts, this);
    m_grid->setModel(model);
    // Hidden only when the table has the id column; columnIndex gives a negative number otherwise.
    const int id = m_accounts->columnIndex(kAccountSetId);
    if (id >= 0)
        m_grid->setColumnHidden(id, true);
    // With rows present, the first is selected so that a set is already highlighted.
    if (m_accounts->rowCount() > 0)
        m_grid->selectRow(0);
    // From here on each change of the grid's current row moves the dataset's current row, which is
    // the row choose() reads.
    connect(m_grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) { m_accounts->setCurrentRow(current.row()); });
}

void AccountSetWindow::choose()
{
    // Nothing to choose while no set was read or the list is empty.
    if (!m_accounts || m_accounts->isEmpty())
        return;
    // A damaged file, or one that holds no account set, is named as such and left untouched; the
    // user may choose another account set.
    const platform::Outcome usable =
        m_session.server().check(m_accounts->text(kAccountSetCode), platform::DatabaseKind::AccountSet);
    // A refused check shows its error as a warning and leaves the context untouched.
    if (!usable.ok()) {
        m_session.messages().show({usable.error(), QStringLiteral("提示信息"), platform::MessageIcon::Warning});
        return;
    }
    auto &context = m_session.data().context;
    context.accountSetCode = m_accounts->text(kAccountSetCode);
    context.accountSetName = m_accounts->text(kAccountSetName);
    // Only the first ten characters of begindate are kept; a shorter text is kept whole.
    context.beginDate = m_accounts->text(QStringLiteral("begindate")).left(10);
    accept();
}

} // namespace shell
