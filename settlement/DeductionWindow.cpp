/*
 * Configures a master-data window over the deductions dataset. deductionShape gives the list, the
 * record page, the lookups and the linked datasets, and filterCriteria gives the filter bar. The
 * filter bar calls reread, which narrows the dataset, refreshes it and updates the row count in
 * the status bar. Delete bypasses the base window and removes the current row inside a logged unit
 * of work. added gives each new row its key, its number and its maker.
 */
#include "DeductionWindow.h"

#include "core/SettlementBook.h"

#include "documents/FilterBar.h"

#include "components/DataGrid.h"
#include "components/WindowCatalogue.h"

#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/Dataset.h"
#include "store/DatasetNames.h"
#include "store/OperationLog.h"


namespace settlement {

using masterdata::PageShape;
using namespace store::columns;

namespace {

const QString &kDeductions = store::datasets::kDeductions;
// Pick dialogs over every customer, department and employee, whatever their category.
const QString &kCustomers = store::datasets::kCustomers;
const QString &kDepartments = store::datasets::kDepartments;
const QString &kEmployees = store::datasets::kEmployees;

masterdata::WindowShape deductionShape()
{
    // The columns carry no labels of their own: the register gives them proper captions.
    const QVector<QPair<QString, QString>> captions{
        {kNumber, QStringLiteral("单据号")},        {kDate, QStringLiteral("日期")},
        {kCustomer, QStringLiteral("客户名称")}, {kDepartment, QStringLiteral("部门名称")},
        {kEmployee, QStringLiteral("经手人")},   {kDeductionAmount, QStringLiteral("扣款金额")},
        {kMemo, QStringLiteral("备注")},
    };
    QVector<components::GridColumn> columns;
    // The same pairs give both the grid's columns and the record page's captions.
    for (const auto &[name, caption] : captions)
        columns.push_back({name, caption});
    PageShape page{
        .caption = QStringLiteral("扣款单"),
        .dataset = kDeductions,
        .hidden = {kDeductionId, kMadeBy, kAuditedBy, kAuditFlag,
                   kTallyFlag, kYear, kMonth},
        .captions = captions,
        .lookups = {{kCustomer, kCustomers, kCustomer, {{kCustomer, QStringLiteral("客户名称")}}, {}},
                    {kDepartment, kDepartments, kDepartment, {{kDepartment, QStringLiteral("部门名称")}}, {}},
                    {kEmployee, kEmployees, kEmployee, {{kEmployee, QStringLiteral("员工名称")}}, {}}},
        .deleteCode = kNumber, // what the log names a deduction by
    };
    return masterdata::WindowShape{
        .binding = QStringLiteral("DeductionWindow"),
        .caption = QStringLiteral("扣款单"),
        .lists = {{QStringLiteral("扣款单"), kDeductions,
                   columns,
                   {page}, {}}},
        .links = {{kCustomers, {}, {}, {}}, {kDepartments, {}, {}, {}}, {kEmployees, {}, {}, {}}},
    };
}

// The filter bar's criteria: the date range, the customer and the department.
documents::DocumentSettings filterCriteria()
{
    documents::DocumentSettings s;
    s.dateCaption = QStringLiteral("日 期");
    s.filters = {
        documents::FilterCriterion{QStringLiteral("客  户"), kCustomer, {}, store::datasets::kCustomerPickList,
                                   kCustomer},
        documents::FilterCriterion{QStringLiteral("部  门"), kDepartment, {}, store::datasets::kDepartmentPickList,
                                   kDepartment},
    };
    return s;
}

} // namespace

DeductionWindow::DeductionWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(deductionShape(), workbench, parent)
{
    // The filter bar is given reread as its callback, so each change it reports narrows and
    // refreshes the list.
    m_filter = documents::FilterBar::atTopOf(this, data(), filterCriteria(), [this] { reread(); });
    // Only the first DataGrid child is checked. Only when it shows the deductions dataset does it
    // get the total footer and one frozen column, which is the number column, the first of the
    // captions.
    if (auto *list = findChild<components::DataGrid *>(); list && list->dataset() == dataset(kDeductions)) {
        list->setFooterText(kNumber, QStringLiteral("合计"));
        list->setFooterSums({kDeductionAmount});
        list->freezeColumns(1);
    }
    refreshStatus();
}

bool DeductionWindow::run(components::Command command)
{
    if (command != components::Command::Delete)
        return MasterDataWindow::run(command);
    removeAtOnce(); // a deduction is deleted at once, without a question
    return true;
}

void DeductionWindow::reread()
{
    store::Dataset *rows = dataset(kDeductions);
    m_filter->applyTo(*rows);
    rows->refresh();
    refreshStatus();
}

void DeductionWindow::removeAtOnce()
{
    store::Dataset *rows = dataset(kDeductions);
    if (rows->isEditing() || rows->isEmpty())
        return;
    // The number is read before remove, because afterwards the current row is another one or none;
    // the log names the deduction by it.
    const QString no = rows->text(kNumber);
    // The removal and its log entry share this unit of work, and commitLogged runs only if remove
    // succeeded.
    store::UnitOfWork work(data().connection());
    if (rows->remove())
        commitLogged(work, store::logaction::kDelete, no, {}, *rows);
    refreshStatus();
}

void DeductionWindow::added(const PageShape &, store::Dataset &rows)
{
    // The greatest stored key plus 1, over the whole table: the rows listed play no part.
    const store::Fetched<qint64> key = nextDeductionKey(data());
    // When the key cannot be read, the error is reported and the new row gets no id, number or
    // maker.
    if (!key) {
        data().reportError(key.outcome());
        return;
    }
    // The key is stored as text in the id column, and the same key is turned into the document
    // number, so id and number come from one value.
    rows.setValue(kDeductionId, QString::number(key.value()));
    rows.setValue(kNumber, documents::DocumentKind::numberText(key.value()));
    // Its maker is the user who enters it; a later change keeps the maker.
    rows.setValue(kMadeBy, data().context.userName);
}

QStringList DeductionWindow::statusTexts() const
{
    // Counts the rows the dataset holds now, that is, the rows that pass the filter bar's
    // criteria.
    return {QStringLiteral("当前记录:") + QString::number(dataset(kDeductions)->rowCount())};
}

void addDeductionWindow(components::WindowCatalogue &catalogue)
{
    // Registered under the same binding name that the window shape gives.
    catalogue.children.insert(QStringLiteral("DeductionWindow"),
                              [](components::Workbench &workbench) { return new DeductionWindow(workbench); });
}

} // namespace settlement
