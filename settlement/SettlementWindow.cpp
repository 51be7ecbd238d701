/*
 * Runs the payment and receipt documents on one window class. A SettlementSide supplies the
 * columns and datasets, and a SettlementTexts supplies the captions. settlementSettings turns the
 * pair into document settings with save and audit effects. The constructor adds the allocation
 * grid and two choice panels that list the partner's audited, untallied documents and returns.
 * Header edits reach partnerLeft or amountChanged through rowChanged, and choosing a document goes
 * through confirmChoice and allocateTo, which ask m_book for the figures and write them into the
 * single allocation line. That line is held in m_allocations until linesToStore hands it over on
 * save or release drops it.
 */
#include "SettlementWindow.h"

#include "core/SettlementEffects.h"

#include "components/BoundControl.h"
#include "components/DataGrid.h"
#include "components/WindowCatalogue.h"
#include "components/Workbench.h"

#include "platform/MessageService.h"
#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/Dataset.h"
#include "store/DatasetNames.h"

#include <QAction>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QVBoxLayout>

namespace settlement {

using documents::FilterCriterion;
using documents::HeaderField;
using namespace store::columns;

// One instance per side, built on first use and returned by reference on every call.
const SettlementTexts &paymentTexts()
{
    static const SettlementTexts texts{
        .binding = QStringLiteral("PaymentWindow"),
        .numberEditable = true,
        .partnerCaption = QStringLiteral("厂商名称"),
        .partnerFilter = QStringLiteral("厂  商"),
        .partnerPickList = store::datasets::kSupplierPickList,
        .partnerPickColumn = kSupplierName,
        .amountCaption = QStringLiteral("付款金额"),
        .carriedListTitle = QStringLiteral("预付金额"),
        .orderTitle = QStringLiteral("采购订单"),
        .dateRequired = QStringLiteral("付款日期不能为空！"),
        .partnerRequired = QStringLiteral("厂商名称不能为空！"),
        .choosePartnerFirst = QStringLiteral("请先选择厂商名称！"),
        .chooseEntry = QStringLiteral("选择采购单(&V)"),
        .lineNo = QStringLiteral("采购单号"),
        .lineDue = QStringLiteral("应付金额"),
        .lineSettled = QStringLiteral("已付金额"),
        .lineOpen = QStringLiteral("应付余额"),
        .lineApplied = QStringLiteral("冲应付"),
        .documentsCaption = QStringLiteral("可选采购单(&V):"),
        .returnsCaption = QStringLiteral("可选采购退货单号(&V):"),
        .documentsDataset = store::datasets::kPayablePurchases,
        .returnsDataset = store::datasets::kPayablePurchaseReturns,
        .documentNoTitle = QStringLiteral("采购单号"),
        .returnNoTitle = QStringLiteral("退货单号"),
        .dueTitle = QStringLiteral("应付金额"),
        .notOffered = QStringLiteral("没有与“%1”相符的可选采购单！"),
        .overpaid = {},
        .printPartnerCaption = QStringLiteral("厂商名称"),
        .exportDialog = {}, // the grids' own
    };
    return texts;
}

// Receipts keep their number read-only, check overpayment on double-click through overpaid, and
// give the export dialog a workbook-only filter.
const SettlementTexts &receiptTexts()
{
    static const SettlementTexts texts{
        .binding = QStringLiteral("ReceiptWindow"),
        .numberEditable = false,
        .partnerCaption = QStringLiteral("客户名称"),
        .partnerFilter = QStringLiteral("客  户"),
        .partnerPickList = store::datasets::kCustomerPickList,
        .partnerPickColumn = kCustomer,
        .amountCaption = QStringLiteral("收款金额"),
        .carriedListTitle = QStringLiteral("预收金额"),
        .orderTitle = QStringLiteral("销售订单"),
        .dateRequired = QStringLiteral("收款日期不能为空！"),
        .partnerRequired = QStringLiteral("客户名称不能为空！"),
        .choosePartnerFirst = QStringLiteral("请先选择客户名称！"),
        .chooseEntry = QStringLiteral("选择销售单"),
        .lineNo = QStringLiteral("销售单号"),
        .lineDue = QStringLiteral("应收金额"),
        .lineSettled = QStringLiteral("已收金额"),
        .lineOpen = QStringLiteral("应收余额"),
        .lineApplied = QStringLiteral("冲应收"),
        .documentsCaption = QStringLiteral("可选销售单(&V):"),
        .returnsCaption = QStringLiteral("可选销售退货单(&V):"),
        .documentsDataset = store::datasets::kReceivableSales,
        .returnsDataset = store::datasets::kReceivableSalesReturns,
        .documentNoTitle = QStringLiteral("销售单号"),
        .returnNoTitle = QStringLiteral("退货单号"),
        .dueTitle = QStringLiteral("应收金额"),
        .notOffered = QStringLiteral("没有与“%1”相符的可选销售单！"),
        .overpaid = QStringLiteral("付款金额不能超过应付金额，\r请重新输入付款金额！"),
        .printPartnerCaption = QStringLiteral("客户名称"),
        // Only a workbook, as .xlsx: the name says what the file holds.
        .exportDialog = {QStringLiteral("导出EXCEL"), {QStringLiteral("Microsoft Excel Workbook (*.xlsx)")}},
    };
    return texts;
}

documents::DocumentSettings settlementSettings(const SettlementSide &side, const SettlementTexts &t)
{
    documents::DocumentSettings s;
    s.binding = t.binding;
    s.kind() = side.kind();
    s.listContextMenu = 2; // add, delete, reverse, audit, cancel audit
    documents::DocumentMessages &m = s.messages();
    m.auditAlready = QStringLiteral("该单据已经审核，不能重复审核！");
    m.reverseFree = QStringLiteral("该单据未审核！");
    // Modifying is refused when either flag is set.
    s.rules.modifyRefusedWhen = {kAuditFlag, kTallyFlag};
    s.rules.totals = {};
    // Each effect is given this side, so one set of effect classes serves both payments and
    // receipts.
    s.rules.saveEffects = {std::make_shared<StoredAllocations>(side), std::make_shared<PartnerFigures>(side)};
    s.rules.auditEffects = {std::make_shared<BalanceAndSettlement>(side), std::make_shared<MarksTakenBack>(side)};

    // The settlement method is picked by its code, shown with its name.
    HeaderField settlementMethod = HeaderField::lookup(QStringLiteral("结算方式"), kPaymentType,
                                                       store::datasets::kSettlementMethods, kSettlementMethodCode,
                                                       QStringLiteral("结算编码"));
    settlementMethod.lookupShown = {{kSettlementMethodCode, QStringLiteral("结算编码"), 70},
                                    {kSettlementMethod, QStringLiteral("结算方式"), 120}};
    // The number field's caption is the first two characters of the side's name followed by 单号.
    // The field is editable only where the texts allow, which is payments.
    s.headerFields = {
        HeaderField::text(side.name.left(2) + QStringLiteral("单号"), kNumber, t.numberEditable),
        HeaderField::date(QStringLiteral("日    期"), kDate),
        HeaderField::lookup(t.partnerCaption, side.partnerColumn, t.partnerPickList, t.partnerPickColumn, t.partnerCaption),
        HeaderField::department(),
        HeaderField::employee(),
        settlementMethod,
        HeaderField::text(t.amountCaption, side.amountColumn),
        HeaderField::text(QStringLiteral("预收金额"), side.carriedColumn, false),
        HeaderField::text(QStringLiteral("备    注"), kMemo),
    };
    s.filters = {
        FilterCriterion{t.partnerFilter, side.partnerColumn, {}, t.partnerPickList, t.partnerPickColumn},
        FilterCriterion{QStringLiteral("部  门"), kDepartment, {}, store::datasets::kDepartmentPickList,
                        kDepartment},
    };
    s.listColumns = {
        {kNumber, QStringLiteral("单据号"), 90},
        {kDate, QStringLiteral("日期"), 80},
        {side.partnerColumn, t.partnerCaption, 120},
        documents::departmentColumn(),
        documents::employeeColumn(),
        {side.amountColumn, t.amountCaption, 90},
        {side.carriedColumn, t.carriedListTitle, 90},
        {kPaymentType, QStringLiteral("结算方式"), 70},
        {kMadeBy, QStringLiteral("制单"), 60},
        {kAuditedBy, QStringLiteral("审核"), 60},
        {kMemo, QStringLiteral("备注"), 160},
    };
    // Both the amount and the carried amount are summed over the list.
    s.listSums = {side.amountColumn, side.carriedColumn};
    // The list's status bar: the current document's handler and its own auditor.
    s.listStatus = {{QStringLiteral("制表:"), kEmployee}, {QStringLiteral("审核:"), kAuditedBy}};
    // LinePart::Own pairs with setOwnLines in the constructor and with linesToStore below.
    s.linePart = documents::LinePart::Own;
    s.required = {
        {kDate, t.dateRequired, false},
        {side.partnerColumn, t.partnerRequired, false},
        {kEmployee, QStringLiteral("经手人名称不能为空！"), false},
    };
    s.auditAsksWarehouseWhileEmpty.clear();
    // Posted by batch post only, and never unposted.
    s.modes.unavailable = {components::Command::Post, components::Command::Unpost};
    // The print header is a template of %[name] placeholders. The partner and amount placeholders
    // take the side's own column names, so one template serves both sides.
    s.printHeader = side.name.left(2) + QStringLiteral("单号：%[no]    日期：%[date]    ") + t.printPartnerCaption
                    + QStringLiteral("：%[") + side.partnerColumn + QStringLiteral("]    部门：%[department]    经手人：%[employee]    ")
                    + t.amountCaption + QStringLiteral("：%[") + side.amountColumn + QStringLiteral("]");
    return s;
}

SettlementWindow::SettlementWindow(const SettlementSide &side, const SettlementTexts &texts,
                                   components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(settlementSettings(side, texts), workbench, parent), m_side(side), m_texts(texts),
      m_book(workbench.data(), side), m_allocations(datasets().dataset(side.lineDataset))
{
    // Only a side whose texts give an export caption replaces the grids' dialog; payments leave it
    // empty.
    if (!texts.exportDialog.caption.isEmpty())
        components::setExportDialog(this, texts.exportDialog);
    m_allocations->open(); // held until save, as the data module makes them

    auto *part = new QWidget;
    m_lineGrid = new components::DataGrid(m_allocations, part);
    m_lineGrid->setObjectName(QStringLiteral("allocationGrid"));
    m_lineGrid->setColumns({
        {side.documentNoColumn, texts.lineNo, 100},
        {side.dueColumn, texts.lineDue, 90},
        {side.settledColumn, texts.lineSettled, 90},
        {side.openColumn, texts.lineOpen, 90},
        {side.appliedColumn, texts.lineApplied, 90},
        {kMemo, QStringLiteral("备注"), 160},
    });
    m_lineGrid->setFooterText(side.documentNoColumn, QStringLiteral("合计"));
    m_lineGrid->setFooterSums({side.dueColumn, side.settledColumn, side.openColumn, side.appliedColumn});
    // The whole grid starts read-only and setEditing lifts that while editing, but the figure
    // columns stay read-only even then.
    m_lineGrid->setReadOnly(true);
    // The line's figures come from the document chosen and the money: only its memo is typed.
    for (const QString &column : {side.documentNoColumn, side.dueColumn, side.settledColumn, side.openColumn, side.appliedColumn})
        m_lineGrid->setColumnReadOnly(column, true);
    // The pick button and typing in the number column both go through the choice lists;
    // chooseTyped's result tells the grid whether the typed number was taken.
    m_lineGrid->setColumnPick(side.documentNoColumn, [this] { chooseByKeyboard(); });
    m_lineGrid->setColumnLookup(side.documentNoColumn, [this](const QString &typed) { return chooseTyped(typed); });
    auto *menu = new QMenu(m_lineGrid);
    m_choose = menu->addAction(texts.chooseEntry, this, [this] { openChoices(); });
    // setEditing enables it only while editing.
    m_choose->setEnabled(false);
    m_lineGrid->setContextMenu(menu);

    auto *choices = new QVBoxLayout;
    choices->addWidget(buildChoices(m_documents, texts.documentsCaption, texts.documentsDataset, texts.documentNoTitle), 1);
    choices->addWidget(buildChoices(m_returns, texts.returnsCaption, texts.returnsDataset, texts.returnNoTitle), 1);
    auto *layout = new QHBoxLayout(part);
    layout->setContentsMargins(0, 0, 0, 0);
    // The two panels share the height equally, and the line grid and the panels share the width
    // three to two.
    layout->addWidget(m_lineGrid, 3);
    layout->addLayout(choices, 2);

    // The partner box, and the money: whenever what is shown changes while editing.
    connect(&header(), &store::Dataset::rowChanged, this, [this] {
        if (!m_editing)
            return;
        // The last shown values keep repeated rowChanged signals from recomputing. A partner
        // change takes precedence, and an amount changed in the same signal is compared again at
        // the next one, because partnerLeft leaves m_amountShown as it was.
        if (header().text(m_side.partnerColumn) != m_partnerShown)
            partnerLeft();
        else if (header().text(m_side.amountColumn) != m_amountShown)
            amountChanged();
    });
    setOwnLines(part, this);
    // The choice lists start closed, with their buttons disabled, until openChoices opens them.
    closeChoices();
}

SettlementWindow::~SettlementWindow() { closing(); }

QWidget *SettlementWindow::buildChoices(Choices &choices, const QString &caption, const QString &dataset,
                                        const QString &noTitle)
{
    auto *panel = new QWidget;
    choices.documents = datasets().dataset(dataset);
    store::ListFilter filter;
    // Both lists are narrowed by the partner column and show only rows with the audit flag set and
    // the tally flag clear; the direction value differs between documents and returns.
    filter.fields = {m_side.partnerColumn};
    filter.direction = &choices == &m_documents ? QStringLiteral("1") : QStringLiteral("-1");
    filter.setFlags = {kAuditFlag};
    filter.clearFlags = {kTallyFlag};
    choices.documents->setListFilter(filter);
    choices.grid = new components::DataGrid(choices.documents, panel);
    choices.grid->setColumns({{kNumber, noTitle, 90},
                              {kDate, QStringLiteral("日期"), 80},
                              {kAmountSum, m_texts.dueTitle, 90}});
    choices.grid->setReadOnly(true);
    auto *label = new QLabel(panel);
    components::bindListCaption(label, caption, choices.grid);
    choices.confirm = new QPushButton(QStringLiteral("确定"), panel);
    choices.cancel = new QPushButton(QStringLiteral("取消"), panel);
    // A pointer to a member Choices stays valid as long as the window does, so the lambdas can
    // hold it.
    const Choices *which = &choices;
    connect(choices.confirm, &QPushButton::clicked, this, [this, which] { confirmChoice(*which, false); });
    connect(choices.cancel, &QPushButton::clicked, this, [this] { cancelChoice(); });
    // A double-click confirms with byDoubleClick true, the only path that runs the overpayment
    // check.
    connect(choices.grid, &QAbstractItemView::doubleClicked, this, [this, which] { confirmChoice(*which, true); });
    // The window's eventFilter handles focus and Return on this grid.
    choices.grid->installEventFilter(this);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(choices.confirm);
    buttons->addWidget(choices.cancel);
    auto *layout = new QVBoxLayout(panel);
    layout->setContentsMargins(4, 0, 4, 0);
    layout->addWidget(label);
    layout->addWidget(choices.grid, 1);
    layout->addLayout(buttons);
    return panel;
}

int SettlementWindow::count() const { return m_allocations->rowCount(); }

// Any state other than Insert counts as stored, including a stored payment that is being edited.
bool SettlementWindow::isStoredPayment() const { return header().state() != store::Dataset::State::Insert; }

void SettlementWindow::documentAdded()
{
    // The one allocation line, held until save; it is keyed by the payment's id as text.
    const QVariant id = header().value(m_side.idColumn);
    m_allocations->append();
    m_allocations->setValue(m_side.lineKeyColumn, id.toString());
    m_allocations->setValue(m_side.idColumn, id);
    m_allocations->post();
    // m_partnerShown is cleared so that the next rowChanged calls partnerLeft once a partner is
    // entered. m_amountShown takes the current amount, so the new document's amount does not count
    // as changed.
    m_partnerShown.clear();
    m_amountShown = header().text(m_side.amountColumn);
}

void SettlementWindow::setEditing(bool editing)
{
    // began is true only on the switch from not editing to editing, so the carried amount is
    // fetched once per edit.
    const bool began = editing && !m_editing;
    m_editing = editing;
    m_lineGrid->setReadOnly(!editing);
    m_choose->setEnabled(editing);
    if (!editing) {
        closeChoices();
        return;
    }
    if (began && isStoredPayment()) {
        // A stored payment brings in what the partner's other payments left unapplied, never
        // its own unapplied money a second time.
        m_partnerShown = header().text(m_side.partnerColumn);
        m_amountShown = header().text(m_side.amountColumn);
        const store::Fetched<Money> carried = m_book.carried(m_partnerShown, header().value(m_side.idColumn));
        // On failure, the error is reported and the stored carried value stays.
        if (!carried) {
            workbench().data().reportError(carried.outcome());
            return;
        }
        header().setValue(m_side.carriedColumn, carried.value().toVariant());
    }
}

void SettlementWindow::partnerLeft()
{
    m_partnerShown = header().text(m_side.partnerColumn);
    // A new payment has no stored id, so a null QVariant goes to the book.
    const QVariant self = isStoredPayment() ? header().value(m_side.idColumn) : QVariant();
    const store::Fetched<Money> carried = m_book.carried(m_partnerShown, self);
    // If the carried amount cannot be read, the line is still emptied and the choices closed.
    if (!carried)
        workbench().data().reportError(carried.outcome());
    else
        header().setValue(m_side.carriedColumn, carried.value().toVariant());
    // One partner's payment never settles another partner's document.
    emptyAllocation();
    // The choice lists were filtered by the old partner, so they close.
    closeChoices();
}

void SettlementWindow::amountChanged()
{
    // The line applies what the rule gives for the money now, never what it gave for the old.
    m_amountShown = header().text(m_side.amountColumn);
    if (m_allocations->rowCount() == 0)
        return;
    m_allocations->first();
    const QString no = m_allocations->text(m_side.documentNoColumn);
    // With no document on the line, there is nothing to recompute.
    if (!no.isEmpty())
        allocateTo(no, m_allocations->value(m_side.documentIdColumn));
}

store::Fetched<Allocation> SettlementWindow::allocationTo(const QString &no, const QVariant &documentId) const
{
    // The money available is the typed amount plus the carried amount. For example, with 300 typed
    // and 50 carried, 350 goes to the book, whose Allocation gives the due, settled, open and
    // applied figures.
    const Money available = Money::fromVariant(header().value(m_side.amountColumn))
                            + Money::fromVariant(header().value(m_side.carriedColumn));
    // A stored payment passes its own id to the book; a new one passes a null QVariant.
    const QVariant self = isStoredPayment() ? header().value(m_side.idColumn) : QVariant();
    return m_book.allocation(no, documentId, self, available);
}

void SettlementWindow::allocateTo(const QString &no, const QVariant &documentId)
{
    const store::Fetched<Allocation> allocated = allocationTo(no, documentId);
    // On failure, nothing on the line changes.
    if (!allocated) {
        workbench().data().reportError(allocated.outcome());
        return;
    }
    const Allocation &a = allocated.value();
    // The first choice creates the line through documentAdded; later choices overwrite the same
    // first row.
    if (m_allocations->rowCount() == 0)
        documentAdded();
    m_allocations->first();
    m_allocations->edit();
    m_allocations->setValue(m_side.documentNoColumn, no);
    // The document id is written as text, like the line's key.
    m_allocations->setValue(m_side.documentIdColumn, documentId.toString());
    m_allocations->setValue(m_side.dueColumn, a.due.toVariant());
    m_allocations->setValue(m_side.settledColumn, a.settled.toVariant());
    m_allocations->setValue(m_side.openColumn, a.open.toVariant());
    m_allocations->setValue(m_side.appliedColumn, a.applied.toVariant());
    m_allocations->post();
}

void SettlementWindow::emptyAllocation()
{
    if (m_allocations->rowCount() == 0)
        return;
    m_allocations->first();
    m_allocations->edit();
    // The line, its key and its memo stay; only the chosen document and its figures become null.
    for (const QString &column : {m_side.documentNoColumn, m_side.documentIdColumn, m_side.dueColumn, m_side.settledColumn,
                                  m_side.openColumn, m_side.appliedColumn})
        m_allocations->setValue(column, QVariant());
    m_allocations->post();
}

void SettlementWindow::openChoices()
{
    if (!m_editing)
        return;
    const QString partner = header().text(m_side.partnerColumn);
    // Without a partner, the lists stay closed and the user is told to choose one first.
    if (partner.isEmpty()) {
        workbench().messages().inform(m_texts.choosePartnerFirst);
        return;
    }
    for (Choices *choices : {&m_documents, &m_returns}) {
        choices->documents->setFilterValue(m_side.partnerColumn, partner);
        // An open list is refreshed so the new partner filter takes effect; a closed one is opened
        // with it.
        choices->documents->isOpen() ? choices->documents->refresh() : choices->documents->open();
        choices->confirm->setEnabled(true);
        choices->cancel->setEnabled(true);
    }
}

void SettlementWindow::chooseByKeyboard()
{
    openChoices();
    // openChoices may have returned without opening anything, with no partner or outside editing;
    // then focus stays where it is.
    if (m_documents.documents->isOpen()) {
        m_documents.documents->first();
        m_documents.grid->setFocus(Qt::OtherFocusReason);
    }
}

bool SettlementWindow::chooseTyped(const QString &no)
{
    if (no.trimmed().isEmpty()) { // the number taken away: the line settles nothing
        emptyAllocation();
        return true;
    }
    if (!m_documents.documents->isOpen())
        openChoices(); // tells when no partner is chosen
    // Receipts and returns may share a number: a receipt first, as the lists stand.
    for (Choices *choices : {&m_documents, &m_returns}) {
        // The number is matched trimmed. A hit confirms with byDoubleClick false, so no
        // overpayment check runs.
        if (choices->documents->isOpen() && choices->documents->locate(kNumber, no.trimmed())) {
            confirmChoice(*choices, false);
            return true;
        }
    }
    // A miss is reported only when the list was open, because without a partner openChoices has
    // already spoken. Returning false tells the grid that the typed number was refused.
    if (m_documents.documents->isOpen())
        workbench().messages().inform(m_texts.notOffered.arg(no));
    return false;
}

bool SettlementWindow::eventFilter(QObject *watched, QEvent *event)
{
    // Only the two choice grids are handled here, and only while editing; everything else goes to
    // the base filter.
    Choices *choices = watched == m_documents.grid ? &m_documents : watched == m_returns.grid ? &m_returns : nullptr;
    if (!choices || !m_editing)
        return DocumentWindow::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn && !choices->documents->isOpen()) {
        // Only a person's entering opens them (never the focus given back after a message).
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        // The open is queued so that it runs after the focus change has finished, not inside this
        // event.
        if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason
            || reason == Qt::MouseFocusReason)
            QMetaObject::invokeMethod(this, [this] { openChoices(); }, Qt::QueuedConnection);
    } else if (event->type() == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // Only Return or Enter with no modifier, apart from the keypad one, is taken.
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) && !(key->modifiers() & ~Qt::KeypadModifier)) {
            if (choices->documents->isOpen() && choices->documents->currentRow() >= 0) {
                confirmChoice(*choices, false);
                m_lineGrid->focusCell(kMemo); // what the line still takes
            }
            // The key is consumed even when nothing is confirmed, so it goes no further than this
            // filter.
            return true;
        }
    }
    return DocumentWindow::eventFilter(watched, event);
}

void SettlementWindow::closeChoices()
{
    for (Choices *choices : {&m_documents, &m_returns}) {
        // Closing the datasets empties the lists until openChoices opens them again.
        choices->documents->close();
        choices->confirm->setEnabled(false);
        choices->cancel->setEnabled(false);
    }
}

void SettlementWindow::confirmChoice(const Choices &choices, bool byDoubleClick)
{
    // Nothing happens outside editing, with the list closed, or with no current row.
    if (!m_editing || !choices.documents->isOpen() || choices.documents->currentRow() < 0)
        return;
    const QString no = choices.documents->text(kNumber);
    const QVariant documentId = choices.documents->value(m_side.documentIdColumn);
    // The overpayment check runs only for sides with an overpaid message, only on double-click,
    // and only in the documents list; returns and keyboard choices skip it.
    if (!m_texts.overpaid.isEmpty() && byDoubleClick && &choices == &m_documents) {
        const store::Fetched<Allocation> allocated = allocationTo(no, documentId);
        if (!allocated) {
            workbench().data().reportError(allocated.outcome());
            return;
        }
        // An applied figure above the due one refuses the choice: the amount is cleared, a stored
        // payment's line is emptied, and nothing is allocated.
        if (allocated.value().due < allocated.value().applied) {
            workbench().messages().inform(m_texts.overpaid);
            header().setValue(m_side.amountColumn, QVariant());
            if (isStoredPayment())
                emptyAllocation();
            return;
        }
    }
    allocateTo(no, documentId);
}

void SettlementWindow::cancelChoice()
{
    // Cancelling empties the line only for a stored payment; a new one keeps what it has.
    if (m_editing && isStoredPayment())
        emptyAllocation();
}

bool SettlementWindow::linesToStore(documents::LineRows &lines)
{
    // A cell still being typed in is committed and a pending line posted first; a failed post
    // stops the save.
    m_lineGrid->commitEdit();
    if (m_allocations->isEditing() && !m_allocations->post())
        return false;
    lines.clear();
    // Each row is copied column by column, in the dataset's own column order.
    for (int r = 0; r < m_allocations->rowCount(); ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < m_allocations->columnCount(); ++c)
            row << m_allocations->valueAt(r, c);
        lines << row;
    }
    return true;
}

void SettlementWindow::reread() { m_allocations->refresh(); }

void SettlementWindow::release()
{
    // Whatever was held is dropped: nothing of it was stored. The window's datasets close with it.
    m_allocations->cancel();
}

void addSettlementWindows(components::WindowCatalogue &catalogue)
{
    // Both windows are this one class; only the side and the texts differ, and each key equals its
    // texts' binding.
    catalogue.children.insert(QStringLiteral("PaymentWindow"), [](components::Workbench &workbench) {
        return new SettlementWindow(SettlementSide::payments(), paymentTexts(), workbench);
    });
    catalogue.children.insert(QStringLiteral("ReceiptWindow"), [](components::Workbench &workbench) {
        return new SettlementWindow(SettlementSide::receipts(), receiptTexts(), workbench);
    });
}

} // namespace settlement
