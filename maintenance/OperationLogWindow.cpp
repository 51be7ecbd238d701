/*
 * Builds the look-only operation log window. Its columns come from the operationlog table's
 * definitions, and a filter bar narrows the rows. Any change of the filter rereads the list, which
 * is sorted by id, descending. reread is the single path to fresh rows: apply the filter, refresh,
 * then update the status.
 */
#include "OperationLogWindow.h"

#include "documents/FilterBar.h"

#include "components/WindowCatalogue.h"

#include "store/Columns.h"
#include "store/Dataset.h"
#include "store/DatasetNames.h"
#include "store/NavigationCatalogue.h"
#include "store/OperationLog.h"
#include "store/Schema.h"


namespace maintenance {

using namespace store::columns;

namespace {

const QString &kOperationLog = store::datasets::kOperationLog;

masterdata::WindowShape operationLogShape()
{
    // Every column, captioned by its label; the time wide enough for its seconds.
    QVector<components::GridColumn> columns;
    // Columns keep the table definition's order; the log time gets width 140 and every other
    // column passes 0.
    for (const store::ColumnDef &column : store::accountSetTable(QStringLiteral("operationlog")).columns)
        columns.push_back({column.name, column.label, column.name == kLogTime ? 140 : 0});
    const masterdata::PageShape entry{
        .caption = QStringLiteral("操作日志"),
        .dataset = kOperationLog,
        .commandsOff = true,
    };
    return masterdata::WindowShape{
        .binding = QStringLiteral("OperationLogWindow"),
        .caption = QStringLiteral("操作日志"),
        .lists = {{QStringLiteral("操作日志"), kOperationLog, columns, {entry}, {}}},
    };
}

// The filter bar's criteria: the time range by its dates, the user, the action and the object
// (the windows and documents of the navigation, and the users, rights and account set).
documents::DocumentSettings filterCriteria()
{
    QStringList objects;
    for (const store::NavigationEntry &e : store::navigationEntries())
        objects << e.caption;
    objects << store::logobject::kUser << store::logobject::kRights << store::logobject::kAccountSet;
    documents::DocumentSettings s;
    s.dateCaption = QStringLiteral("日  期");
    // The user is picked from the users dataset by user name, the action from the full list of log
    // actions, and the object from the list built above.
    s.filters = {
        documents::FilterCriterion{QStringLiteral("用  户"), kLogUser, {}, store::datasets::kUsers,
                                   kUserName},
        documents::FilterCriterion{QStringLiteral("操  作"), kLogAction, store::logaction::all(), {}, {}},
        documents::FilterCriterion{QStringLiteral("对  象"), kLogObject, objects, {}, {}},
    };
    return s;
}

} // namespace

OperationLogWindow::OperationLogWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(operationLogShape(), workbench, parent)
{
    m_filter = documents::FilterBar::atTopOf(this, data(), filterCriteria(), [this] { reread(); });
    // Sorting is set before the first reread, so even the first list shows the newest entry on
    // top.
    dataset(kOperationLog)->setSorting(kLogId, Qt::DescendingOrder); // newest first
    reread();
}

void OperationLogWindow::reread()
{
    store::Dataset *rows = dataset(kOperationLog);
    // The filter goes on before the refresh so the rows read match it, and the status is refreshed
    // last so that it counts those rows.
    m_filter->applyTo(*rows);
    rows->refresh();
    refreshStatus();
}

void addOperationLogWindow(components::WindowCatalogue &catalogue)
{
    // The key matches the window's binding; each call makes a new window with no parent.
    catalogue.children.insert(QStringLiteral("OperationLogWindow"),
                              [](components::Workbench &workbench) { return new OperationLogWindow(workbench); });
}

} // namespace maintenance
