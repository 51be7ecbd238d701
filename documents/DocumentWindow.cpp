#include "DocumentWindow.h"

#include "DocumentLines.h"
#include "FilterBar.h"

#include "components/BoundControl.h"
#include "components/CommandRouting.h"
#include "components/DataBinding.h"
#include "components/DataGrid.h"
#include "components/QuickSearch.h"
#include "components/GridPrinter.h"
#include "platform/LongWork.h"
#include "components/PickDialog.h"
#include "components/Workbench.h"

#include "platform/MessageService.h"
#include "platform/StatementWatch.h"
#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/DatasetNames.h"

#include <QGridLayout>
#include <QLabel>
#include <QShortcut>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace documents {

using Command = DocumentLifecycle::Command;
using components::CommandSet;
using components::ToolbarState;
using namespace store::columns;

namespace {

// The toolbar in each mode of a document window, before the commands the document does not
// take (its settings' modes) are taken out. Batch commands act on the listed documents.
namespace modes {
using C = components::Command;
constexpr CommandSet kPrinting{C::Preview, C::Print};
constexpr CommandSet kRecords{C::Add, C::Modify, C::Delete};
constexpr CommandSet kGridTools{C::Freeze, C::BestFit, C::RestoreWidths};
constexpr ToolbarState kList{kPrinting | kRecords | kGridTools
                                 | CommandSet{C::Reverse, C::Audit, C::CancelAudit, C::Post, C::Unpost, C::BatchAudit, C::BatchPost},
                             true};
constexpr ToolbarState kDocument{kPrinting | kRecords | kGridTools, true};
constexpr ToolbarState kEditing{kPrinting | CommandSet{C::Save, C::Cancel} | kGridTools, true};
} // namespace modes

// List rows: audited documents in the audited colour, posted ones in the posted colour.
const QColor kAuditedColour(230, 255, 255);
const QColor kPostedColour(254, 232, 226);

components::EditorKind editorKind(HeaderField::Kind kind)
{
    switch (kind) {
    case HeaderField::Kind::Choice: return components::EditorKind::ComboBox;
    case HeaderField::Kind::Date: return components::EditorKind::Date;
    case HeaderField::Kind::Lookup: return components::EditorKind::Lookup;
    case HeaderField::Kind::Text: break;
    }
    return components::EditorKind::Text;
}

// Every column of the current row of DATASET, in table order.
ColumnValues rowValues(const store::Dataset &dataset)
{
    ColumnValues values;
    for (int i = 0; i < dataset.columnCount(); ++i)
        values.push_back({dataset.columnName(i), dataset.value(i)});
    return values;
}

LineRows allRows(const store::Dataset &dataset)
{
    LineRows rows;
    for (int r = 0; r < dataset.rowCount(); ++r) {
        QVector<QVariant> row;
        for (int c = 0; c < dataset.columnCount(); ++c)
            row << dataset.valueAt(r, c);
        rows << row;
    }
    return rows;
}

} // namespace

DocumentWindow::DocumentWindow(DocumentSettings settings, components::Workbench &workbench, QWidget *parent)
    : ChildWindow(settings.binding, workbench, parent), m_settings(std::move(settings)), m_data(workbench.data()),
      m_lifecycle(m_data, m_settings.rules), m_datasets(std::make_unique<store::DatasetSet>(m_data)),
      m_header(m_datasets->dataset(m_settings.kind().headerDataset))
{
    const QString &name = m_settings.kind().name;
    setWindowTitle(name);
    m_header->clearFilterValues();
    m_header->setListFilter(m_settings.listFilter());
    m_header->setSummedColumns(m_settings.listSums); // the footer's sums read with the count, in one pass
    m_header->open();

    m_pages = new QTabWidget(this);
    auto *listPage = new QWidget;
    auto *documentPage = new QWidget;
    m_pages->addTab(listPage, name + QStringLiteral("列表"));
    m_pages->addTab(documentPage, name + QStringLiteral("单据"));
    // Ctrl+PgUp and Ctrl+PgDown turn the pages from the keyboard as a click on their tab does
    // (Ctrl+Tab belongs to the main window's window area); the keyboard lands on the page's grid.
    for (const auto &[keys, step] : {std::pair{Qt::CTRL | Qt::Key_PageUp, -1}, std::pair{Qt::CTRL | Qt::Key_PageDown, 1}}) {
        auto *turn = new QShortcut(QKeySequence(keys), this, nullptr, nullptr, Qt::WidgetWithChildrenShortcut);
        connect(turn, &QShortcut::activated, this, [this, step = step] {
            // At either end the key stays on its page and still brings the keyboard to its grid.
            const int page = std::clamp(m_pages->currentIndex() + step, 0, int(m_pages->count()) - 1);
            m_pages->setCurrentIndex(page);
            QWidget *grid = page == 0 ? static_cast<QWidget *>(m_listGrid) : (m_lines ? m_lines->grid() : nullptr);
            if (grid)
                grid->setFocus(Qt::ShortcutFocusReason);
        });
    }
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    for (int width : {200, 200, 200}) {
        auto *panel = new QLabel(status);
        panel->setMinimumWidth(width);
        status->addWidget(panel);
        m_panels << panel;
    }
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_pages, 1);
    layout->addWidget(status);

    buildListPage(listPage);
    buildDocumentPage(documentPage);
    if (m_lines) {
        m_lines->open();
        // The lines are held (the catalogue makes them so) until save stores them with the header.
        store::Dataset &lines = m_lines->dataset();
        // The two moments of a line: recomputed before it is kept, its size columns closed after.
        lines.beforePost = [this](store::Dataset &) { return m_lines->recompute(); };
        lines.afterPost = [this](store::Dataset &) { m_lines->closeSizes(); };
        connect(&lines, &store::Dataset::rowsReset, this, &DocumentWindow::refreshStatus);
    }
    connect(m_header, &store::Dataset::currentChanged, this, &DocumentWindow::refreshStatus);
    guardPageChanges(m_pages, [this](int index) { onPageChanged(index); });

    setListCaptions();
    bindNavigator();
    refreshStatus();
}

DocumentWindow::~DocumentWindow() { closing(); }

void DocumentWindow::buildListPage(QWidget *page)
{
    m_filter = new FilterBar(m_data, m_settings, page);
    connect(m_filter, &FilterBar::applied, this, [this] {
        m_filter->applyTo(*m_header);
        reloadList();
    });
    m_listGrid = new components::DataGrid(m_header, page);
    m_listGrid->setObjectName(QStringLiteral("listGrid"));
    m_listGrid->setFooterText(m_settings.listColumns.value(0).column, QStringLiteral("合计"));
    m_listGrid->setFooterSums(m_settings.listSums);
    m_listGrid->freezeColumns(1);
    m_listGrid->setSortable(true);
    if (m_settings.listContextMenu > 0)
        m_listGrid->setContextMenu(workbench().listContextMenu(m_settings.listContextMenu));
    m_listGrid->setRowColour([this](int row) {
        if (!m_header->valueAt(row, m_header->columnIndex(kAuditFlag)).toBool())
            return QColor();
        return m_header->valueAt(row, m_header->columnIndex(kTallyFlag)).toBool() ? kPostedColour : kAuditedColour;
    });
    connect(m_listGrid, &components::DataGrid::rowChosen, this, [this] {
        if (!m_editing)
            showPage(DocumentPage);
    });
    auto *search = new components::QuickSearch(m_listGrid, page);
    connect(search, &components::QuickSearch::searched, this, &DocumentWindow::refreshStatus);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_filter);
    layout->addWidget(search);
    layout->addWidget(m_listGrid, 1);
}

void DocumentWindow::buildDocumentPage(QWidget *page)
{
    auto *title = new QLabel(m_settings.kind().name, page);
    title->setObjectName(QStringLiteral("titleBand"));
    title->setAlignment(Qt::AlignCenter);
    QFont font = title->font();
    font.setPointSize(16);
    font.setBold(true);
    title->setFont(font);
    title->setMinimumHeight(40);

    m_fields = new components::DataBinding(m_header, this);
    auto *fields = new QGridLayout;
    fields->setContentsMargins(8, 4, 8, 4);
    constexpr int kPerRow = 4;
    int index = 0;
    for (const HeaderField &field : m_settings.headerFields) {
        components::EditorOptions options;
        options.items = field.choices;
        if (field.kind == HeaderField::Kind::Lookup) {
            options.lookup.dataset = m_datasets->dataset(field.lookupDataset);
            options.lookup.column = field.lookupColumn;
            options.lookup.columns = field.lookupShown;
            if (options.lookup.columns.isEmpty()) {
                // A row with a code is picked by its code and its name together.
                const bool coded = options.lookup.dataset->columnIndex(kCode) >= 0
                                   && field.lookupColumn.compare(kCode, Qt::CaseInsensitive) != 0;
                if (coded)
                    options.lookup.columns << components::GridColumn{kCode, QStringLiteral("编码"), 70};
                options.lookup.columns << components::GridColumn{field.lookupColumn, field.lookupTitle, 160};
            }
            options.lookup.freeText = false;
        }
        QWidget *editor = m_fields->addEditor(field.column, editorKind(field.kind), options, page);
        if (!field.editable)
            m_fields->setColumnReadOnly(field.column, true);
        auto *label = new QLabel(page);
        components::bindCaption(label, field.caption, editor);
        fields->addWidget(label, index / kPerRow, 2 * (index % kPerRow), Qt::AlignRight);
        fields->addWidget(editor, index / kPerRow, 2 * (index % kPerRow) + 1);
        ++index;
    }
    for (int c = 0; c < kPerRow; ++c)
        fields->setColumnStretch(2 * c + 1, 1);
    m_fields->setReadOnly(true);

    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addLayout(fields);
    if (m_settings.linePart == LinePart::Goods) {
        m_lines = new DocumentLines(m_data, *m_datasets, m_settings, workbench().printOutput(), page);
        layout->addWidget(m_lines->scanBar());
        layout->addWidget(m_lines->grid(), 1);
    } else if (m_settings.linePart == LinePart::Own) {
        m_documentLayout = layout; // the document's window adds its lines
    } else {
        layout->addStretch(1);
    }
}

void DocumentWindow::setOwnLines(QWidget *part, OwnLines *lines)
{
    m_own = lines;
    if (m_documentLayout)
        m_documentLayout->addWidget(part, 1);
    bindNavigator();
    refreshStatus();
}

bool DocumentWindow::run(components::Command command)
{
    using C = components::Command;
    if (m_settings.modes.unavailable.contains(command) || m_settings.modes.offeredOnly.contains(command))
        return false;
    switch (command) {
    case C::Add: add(); break;
    case C::Modify: modify(); break;
    case C::Delete: remove(); break;
    case C::Save: save(); break;
    case C::Cancel: cancel(); break;
    case C::Reverse: reverse(); break;
    case C::Audit: audit(); break;
    case C::CancelAudit: cancelAudit(); break;
    case C::Post: post(); break;
    case C::Unpost: unpost(); break;
    case C::Freeze: freeze(true); break;
    case C::Unfreeze: freeze(false); break;
    case C::BestFit: fitWidths(true); break;
    case C::RestoreWidths: fitWidths(false); break;
    case C::Preview: print(true); break;
    case C::Print: print(false); break;
    case C::BatchAudit: batchAudit(); break;
    case C::BatchPost: batchPost(); break;
    case C::Import: importFile(); break;
    }
    return true;
}

bool DocumentWindow::prepareAudit(ColumnValues &) { return true; }

// ---- pages, modes and the status bar ----

bool DocumentWindow::onListPage() const { return !m_editing && m_pages->currentIndex() == ListPage; }

QVariant DocumentWindow::selectedId() const { return m_header->value(m_settings.kind().idColumn); }

QString DocumentWindow::selectedNo() const { return m_header->text(kNumber); }

// The list commands act on the selected document as stored now (the list is re-read first).
bool DocumentWindow::selectListedDocument()
{
    if (!onListPage())
        return false;
    reloadList();
    return m_header->currentRow() >= 0;
}

components::DataGrid *DocumentWindow::shownGrid() const
{
    if (m_pages->currentIndex() == DocumentPage && m_own)
        return m_own->grid();
    return m_pages->currentIndex() == DocumentPage && m_lines ? m_lines->grid() : m_listGrid;
}

QWidget *DocumentWindow::workingGrid() const { return shownGrid(); }

void DocumentWindow::showPage(Page page)
{
    if (m_pages->currentIndex() == page)
        onPageChanged(page); // shown again: titles, navigator and status as on a change
    else
        m_pages->setCurrentIndex(page);
}

void DocumentWindow::onPageChanged(int index)
{
    if (m_closed)
        return;
    if (index == ListPage)
        m_header->refresh();
    else if (m_lines)
        m_lines->showGroupTitles();
    bindNavigator();
    refreshStatus();
}

void DocumentWindow::bindNavigator()
{
    if (m_editing)
        workbench().attachNavigator(nullptr);
    else if (m_own && m_pages->currentIndex() == DocumentPage)
        workbench().attachNavigator(m_own->grid()->dataset());
    else if (m_pages->currentIndex() == ListPage || !m_lines)
        workbench().attachNavigator(m_pages->currentIndex() == ListPage ? m_header : nullptr);
    else
        workbench().attachNavigator(&m_lines->dataset());
}

void DocumentWindow::setListCaptions() { m_listGrid->setColumns(m_settings.listColumns); }

void DocumentWindow::applyMode(const ToolbarState &mode)
{
    CommandSet untaken;
    for (components::Command command : m_settings.modes.unavailable)
        untaken = untaken | CommandSet{command};
    // A list whose documents can be imported (the warehouse-in's opening stock) offers the import.
    CommandSet offered = mode.commands;
    if (mode == modes::kList && workbench().canImportInto(m_settings.kind().headerDataset))
        offered = offered | CommandSet{components::Command::Import};
    setToolbarState({offered.without(untaken), mode.lookups});
}

// New documents from a file, saved and not audited; the list shows them afterwards.
void DocumentWindow::importFile()
{
    if (workbench().importInto(this, m_settings.kind().headerDataset))
        reloadList();
}

void DocumentWindow::refreshStatus()
{
    if (m_closed)
        return;
    const bool list = m_pages->currentIndex() == ListPage;
    const int count = list ? m_header->rowCount() : m_lines ? m_lines->dataset().rowCount() : m_own ? m_own->count() : 0;
    m_panels[0]->setText(QStringLiteral("当前记录:") + QString::number(count));
    for (int i = 1; i < m_panels.size(); ++i) {
        const auto status = m_settings.listStatus.value(i - 1);
        m_panels[i]->setVisible(list && !status.first.isEmpty());
        m_panels[i]->setText(status.first + m_header->text(status.second));
    }
    applyMode(m_editing ? modes::kEditing : list ? modes::kList : modes::kDocument);
}

void DocumentWindow::reloadList(const QVariant &select)
{
    m_header->refresh();
    if (select.isValid())
        m_header->locate(m_settings.kind().idColumn, select);
    refreshStatus();
}

void DocumentWindow::enterEdit()
{
    m_editing = true;
    m_fields->setReadOnly(false);
    if (m_lines)
        m_lines->setEditing(true);
    if (m_own)
        m_own->setEditing(true);
    bindNavigator();
    refreshStatus();
}

void DocumentWindow::leaveEdit()
{
    m_editing = false;
    m_fields->setReadOnly(true);
    if (m_lines)
        m_lines->setEditing(false);
    if (m_own)
        m_own->setEditing(false);
    bindNavigator();
    refreshStatus();
}

void DocumentWindow::activated()
{
    m_listGrid->setFocus(Qt::OtherFocusReason); // the keyboard starts in the list: arrows choose, Return opens
}

void DocumentWindow::closing()
{
    if (m_closed)
        return;
    m_closed = true;
    // Whatever was being entered is dropped: nothing of it was stored.
    if (m_lines)
        m_lines->close();
    if (m_own)
        m_own->release();
    m_datasets->closeAll();
}

// ---- messages and answers ----

QString DocumentWindow::text(const QString &messageTemplate) const
{
    return m_lifecycle.text(messageTemplate, selectedNo());
}

std::optional<QVariantList> DocumentWindow::listedIds(const QStringList &set, const QStringList &clear)
{
    const store::Fetched<QVariantList> ids = m_header->listedValues(m_settings.kind().idColumn, set, clear);
    if (!ids) {
        m_data.reportError(ids.outcome());
        return std::nullopt;
    }
    return ids.value();
}

bool DocumentWindow::allowed(Command command, bool beforeQuestion)
{
    const store::Outcome refusal = m_lifecycle.refusal(command, selectedId(), beforeQuestion);
    if (!refusal)
        tell(refusal);
    return refusal.ok();
}

void DocumentWindow::tell(const store::Outcome &failure)
{
    // A rule's refusal is told as a message; a database failure is reported with its text.
    if (failure.refusal() == store::RefusalKind::Rule)
        workbench().messages().inform(failure.error());
    else
        m_data.reportError(failure);
}

bool DocumentWindow::confirmed(const QString &question)
{
    return question.isEmpty() || workbench().messages().confirm(text(question));
}

bool DocumentWindow::show(const CommandOutcome &outcome, const QVariant &select)
{
    reloadList(select);
    if (!outcome) {
        tell(outcome.outcome());
        return false;
    }
    if (!outcome->message.isEmpty())
        workbench().messages().inform(outcome->message);
    return true;
}

// ---- add, modify, delete, save, cancel ----

void DocumentWindow::add()
{
    if (m_editing)
        return;
    const store::Fetched<NewNumber> number = m_lifecycle.prepareNew();
    if (!number) {
        m_data.reportError(number.outcome());
        return;
    }
    showPage(DocumentPage);
    const DocumentKind &kind = m_settings.kind();
    m_header->append();
    m_header->setValue(kind.idColumn, number.value().id);
    for (const QString &column : kind.numberColumns)
        m_header->setValue(column, number.value().no);
    if (kind.numbering == Numbering::Counter && kind.hasCode)
        m_header->setValue(kCode, number.value().code);
    if (kind.direction != 0)
        m_header->setValue(kDirection, kind.direction);
    if (m_own)
        m_own->documentAdded();
    enterEdit();
    m_fields->focusFirst(); // the clerk types the header at once
}

void DocumentWindow::modify()
{
    if (m_editing || m_header->currentRow() < 0)
        return;
    // The flags as stored now (another workstation may have audited it), without re-reading the
    // list, so that the current line stays the one chosen.
    if (!allowed(Command::Modify)) {
        showPage(ListPage);
        return;
    }
    showPage(DocumentPage);
    m_header->edit();
    if (m_lines && m_lines->dataset().currentRow() >= 0)
        m_lines->dataset().edit();
    enterEdit();
    m_fields->focusFirst();
}

void DocumentWindow::remove()
{
    if (m_editing || m_header->currentRow() < 0)
        return;
    const QVariant id = selectedId();
    reloadList(id); // the document as it is stored now
    if (m_header->currentRow() < 0 || selectedId() != id)
        return;
    showPage(ListPage);
    if (!allowed(Command::Delete) || !confirmed(m_settings.messages().deleteQuestion)) {
        // Refused or declined, the counter still follows the last stored document.
        if (const store::Outcome counted = m_lifecycle.followCounter(); !counted)
            m_data.reportError(counted);
        return;
    }
    show(m_lifecycle.remove(id));
}

void DocumentWindow::save()
{
    if (!m_editing)
        return;
    if (m_lines) {
        m_lines->grid()->commitEdit();
        if (m_lines->grid()->isEditing())
            return; // the cell refused what was typed and stays in edit
    }
    if (!m_fields->finishTyping())
        return; // a header box refused what was typed (a number, a date …) and stays ready to correct
    for (const RequiredField &field : m_settings.required) {
        const QString value = field.onLine ? (m_lines ? m_lines->currentText(field.column) : QString())
                                           : m_header->text(field.column);
        if (value.isEmpty()) {
            workbench().messages().inform(field.message);
            return;
        }
    }
    LineRows lines;
    if (m_lines) {
        store::Dataset &lineSet = m_lines->dataset();
        if (lineSet.isEditing()) {
            // A line without colour or goods name is dropped rather than stored.
            if (lineSet.text(kColourNo).isEmpty() || lineSet.text(kGoodsName).isEmpty())
                lineSet.cancel();
            else if (!lineSet.post())
                return; // refused: the line stays in editing
        }
        lines = allRows(lineSet);
    }
    if (m_own && !m_own->linesToStore(lines))
        return;
    const bool isNew = m_header->state() == store::Dataset::State::Insert;
    const CommandOutcome outcome = m_lifecycle.save(rowValues(*m_header), lines, isNew);
    if (!outcome) {
        // Nothing was stored; what was typed stays on the screen, still in edit mode.
        tell(outcome.outcome());
        return;
    }
    // The document as stored, shown on its page even where the list filter would not list it.
    m_editing = false;
    m_header->acceptStored(m_settings.kind().idColumn, outcome->id);
    if (m_lines)
        m_lines->dataset().refresh();
    if (m_own)
        m_own->reread();
    leaveEdit();
}

void DocumentWindow::cancel()
{
    if (!m_editing)
        return;
    if (m_lines) {
        m_lines->grid()->discardEdit(); // what was typed goes, refused or not
        m_lines->dataset().cancel();
    }
    m_header->cancel(); // the lines follow the header shown now
    if (m_lines)
        m_lines->dataset().refresh(); // what was held is dropped
    if (m_own)
        m_own->reread();
    leaveEdit();
}

// ---- the lifecycle of the selected document (list page only) ----

// The warehouse the goods enter or leave, picked in a dialog opened on CURRENT; empty when the
// dialog was closed without a pick.
QString DocumentWindow::pickWarehouse(const QString &current)
{
    store::Dataset *warehouses = m_datasets->dataset(store::datasets::kWarehousePickList);
    warehouses->isOpen() ? warehouses->refresh() : warehouses->open();
    components::PickDialog dialog(warehouses, kWarehouseName, {{kWarehouseName, QStringLiteral("仓库名称"), 160}}, this);
    dialog.setCurrentValue(current);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedValue(kWarehouseName).toString();
}

void DocumentWindow::audit()
{
    if (!selectListedDocument() || !allowed(Command::Audit))
        return;
    if (!confirmed(m_settings.messages().auditQuestion))
        return;
    ColumnValues values;
    if (m_settings.auditNamesAuditor)
        values.push_back({kAuditedBy, m_data.context.userName});
    const QString &knownBy = m_settings.auditAsksWarehouseWhileEmpty;
    if (!knownBy.isEmpty() && m_header->text(knownBy).isEmpty()) {
        const QString warehouse = pickWarehouse(m_header->text(kWarehouse));
        if (warehouse.isEmpty())
            return;
        values.push_back({kWarehouse, warehouse});
    }
    if (!prepareAudit(values))
        return;
    const QVariant id = selectedId();
    show(m_lifecycle.audit(id, values), id);
}

void DocumentWindow::batchAudit()
{
    if (!onListPage())
        return;
    reloadList();
    if (!workbench().messages().confirm(m_settings.messages().batchAuditQuestion))
        return;
    // One warehouse for every document audited here, replacing any it had.
    ColumnValues values;
    if (!m_settings.auditAsksWarehouseWhileEmpty.isEmpty()) {
        const QString warehouse = pickWarehouse(m_header->text(kWarehouse));
        if (warehouse.isEmpty())
            return;
        values.push_back({kWarehouse, warehouse});
    }
    const std::optional<QVariantList> ids = listedIds({}, {kAuditFlag});
    if (!ids)
        return;
    runBatch(QStringLiteral("正在批量审核……"),
             [&](const DocumentLifecycle::BatchProgress &progress) { return m_lifecycle.batchAudit(*ids, values, progress); });
}

void DocumentWindow::runBatch(const QString &label,
                              const std::function<CommandOutcome(const DocumentLifecycle::BatchProgress &)> &batch)
{
    platform::LongWork work(this, label, platform::LongWork::Cancel::Allowed);
    CommandOutcome outcome = store::Outcome::cancelled(); // until the batch runs
    {
        const auto watch = work.watch(m_data.connection());
        outcome = batch([&work](int done, int total) {
            work.setTotal(total);
            return work.step(done);
        });
    }
    work.finish();
    if (!outcome && work.cancelled())
        return;
    show(outcome, selectedId());
}

void DocumentWindow::cancelAudit()
{
    if (!onListPage() || !m_data.context.mayCancelAudit)
        return;
    if (!selectListedDocument() || !allowed(Command::CancelAudit))
        return;
    if (!confirmed(m_settings.messages().cancelAuditQuestion))
        return;
    const QVariant id = selectedId();
    show(m_lifecycle.cancelAudit(id), id);
}

void DocumentWindow::post()
{
    if (!selectListedDocument() || !allowed(Command::Post) || !confirmed(m_settings.messages().postQuestion))
        return;
    const QVariant id = selectedId();
    show(m_lifecycle.post(id), id);
}

void DocumentWindow::batchPost()
{
    if (!onListPage())
        return;
    reloadList();
    if (!workbench().messages().confirm(m_settings.messages().batchPostQuestion))
        return;
    const std::optional<QVariantList> ids = listedIds({kAuditFlag}, {kTallyFlag});
    if (!ids)
        return;
    runBatch(QStringLiteral("正在批量记帐……"),
             [&](const DocumentLifecycle::BatchProgress &progress) { return m_lifecycle.batchPost(*ids, progress); });
}

void DocumentWindow::unpost()
{
    if (!selectListedDocument() || !allowed(Command::Unpost) || !confirmed(m_settings.messages().unpostQuestion))
        return;
    const QVariant id = selectedId();
    show(m_lifecycle.unpost(id), id);
}

void DocumentWindow::reverse()
{
    if (!selectListedDocument() || !allowed(Command::Reverse, true))
        return;
    if (!confirmed(m_settings.messages().reverseQuestion) || !allowed(Command::Reverse))
        return;
    const QVariant id = selectedId();
    show(m_lifecycle.reverse(id), id);
}

// ---- grid tools and printing (the page shown) ----

void DocumentWindow::freeze(bool on)
{
    components::DataGrid *grid = shownGrid();
    // As many columns as the selected column's position in its table.
    const QString column = grid->currentColumn();
    grid->freezeColumns(on && !column.isEmpty() ? grid->dataset()->columnIndex(column) : 0);
}

void DocumentWindow::fitWidths(bool fit)
{
    components::DataGrid *grid = shownGrid();
    fit ? grid->bestFitWidths() : grid->restoreWidths();
}

void DocumentWindow::print(bool preview)
{
    components::DataGrid *grid = shownGrid();
    const bool document = grid != m_listGrid;
    components::GridPrinter printer(workbench().printOutput());
    if (m_settings.printsTemplate)
        printer.setTemplate(components::GridPrinter::titleBlock(m_settings.kind().name, document ? m_settings.printHeader : QString()),
                            components::GridPrinter::signatureBlock());
    // Every header column of the shown document by its name; the date as its date part.
    QHash<QString, QString> values;
    for (int i = 0; i < m_header->columnCount(); ++i)
        values.insert(m_header->columnName(i).toLower(), m_header->text(m_header->columnName(i)));
    values.insert(kDate, m_header->text(kDate).left(10));
    const bool printed = preview ? printer.preview(*grid, values, this) : printer.print(*grid, values, this);
    if (!printed)
        workbench().messages().inform(m_settings.messages().printFailed);
}

} // namespace documents
