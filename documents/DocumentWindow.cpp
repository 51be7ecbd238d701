#include "DocumentWindow.h"

#include "components/CommandRouting.h"

#include "DocumentLines.h"
#include "FilterBar.h"
#include "StockGeneration.h"

#include "components/BoundControl.h"
#include "components/DataBinding.h"
#include "components/DataGrid.h"
#include "components/GridPrinter.h"
#include "components/PickDialog.h"
#include "components/Workbench.h"

#include "platform/MessageService.h"
#include "store/DataModule.h"

#include <QGridLayout>
#include <QLabel>
#include <QSqlError>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace documents {

using components::ToolbarPreset;

namespace {

const QString kAuditFlag = QStringLiteral("auditflag");
const QString kTallyFlag = QStringLiteral("tallyflag");
const QString kUsedFlag = QStringLiteral("usedflag");
const QString kWarehouse = QStringLiteral("warehouse");
const QString kWarehouses = QStringLiteral("wwTable112"); // warehouses, stopped ones hidden
const QString kWarehouseName = QStringLiteral("warehousename");

// List rows: audited documents in the audited colour, posted ones in the posted colour.
const QColor kAuditedColour(230, 255, 255);
const QColor kPostedColour(254, 232, 226);

// A row being edited, kept so that it can be edited again after its unit of work was undone.
struct PendingRow {
    store::Dataset::State state = store::Dataset::State::Browse;
    int row = -1;
    QVector<QVariant> values;

    static PendingRow of(const store::Dataset &dataset)
    {
        PendingRow pending{dataset.state(), dataset.currentRow(), {}};
        for (int i = 0; i < dataset.columnCount(); ++i)
            pending.values << dataset.value(i);
        return pending;
    }

    // Puts the row back into editing with its values; KEY finds an edited row, else its place.
    void restore(store::Dataset &dataset, const QString &key = {}) const
    {
        if (state == store::Dataset::State::Insert) {
            dataset.append();
        } else if (state == store::Dataset::State::Edit) {
            if (key.isEmpty())
                dataset.setCurrentRow(row);
            else
                dataset.locate(key, values.value(dataset.columnIndex(key)));
            dataset.edit();
        } else {
            return;
        }
        for (int i = 0; i < values.size(); ++i)
            if (dataset.value(i) != values[i])
                dataset.setValue(i, values[i]);
    }
};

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

} // namespace

DocumentWindow::DocumentWindow(DocumentSettings settings, components::Workbench &workbench, QWidget *parent)
    : ChildWindow(settings.binding, workbench, parent), m_settings(std::move(settings)), m_data(workbench.data()),
      m_book(m_data, m_settings.kind), m_header(m_data.dataset(m_settings.kind.headerDataset))
{
    if (m_settings.stockAtAudit)
        m_stock = std::make_unique<StockGeneration>(m_data, *m_settings.stockAtAudit);
    const QString &name = m_settings.kind.name;
    setWindowTitle(name);
    m_header->clearFilterValues();
    m_header->open();

    m_pages = new QTabWidget(this);
    auto *listPage = new QWidget;
    auto *documentPage = new QWidget;
    m_pages->addTab(listPage, name + QStringLiteral("列表"));
    m_pages->addTab(documentPage, name + QStringLiteral("单据"));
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
    buildCommands();
    m_lines->open();

    // The two moments of a line: recomputed before it is stored, its size columns closed after.
    store::Dataset &lines = m_lines->dataset();
    lines.beforePost = [this](store::Dataset &) { return m_lines->recompute(); };
    lines.afterPost = [this](store::Dataset &) { m_lines->closeSizes(); };
    connect(m_header, &store::Dataset::currentChanged, this, &DocumentWindow::refreshStatus);
    connect(&lines, &store::Dataset::rowsReset, this, &DocumentWindow::refreshStatus);
    connect(m_pages, &QTabWidget::currentChanged, this, &DocumentWindow::onPageChanged);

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
    if (m_settings.listContextMenu > 0)
        m_listGrid->setContextMenu(workbench().listContextMenu(m_settings.listContextMenu));
    m_listGrid->setRowColour([this](int row) {
        if (!m_header->valueAt(row, m_header->columnIndex(kAuditFlag)).toBool())
            return QColor();
        return m_header->valueAt(row, m_header->columnIndex(kTallyFlag)).toBool() ? kPostedColour : kAuditedColour;
    });
    connect(m_listGrid, &QAbstractItemView::doubleClicked, this, [this] {
        if (!isEditing())
            showPage(DocumentPage);
    });
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_filter);
    layout->addWidget(m_listGrid, 1);
}

void DocumentWindow::buildDocumentPage(QWidget *page)
{
    auto *title = new QLabel(m_settings.kind.name, page);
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
            options.lookup.dataset = m_data.dataset(field.lookupDataset);
            options.lookup.column = field.lookupColumn;
            options.lookup.columns = {{field.lookupColumn, field.lookupTitle, 160}};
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

    m_lines = new DocumentLines(m_data, m_settings, page);
    auto *layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(title);
    layout->addLayout(fields);
    layout->addWidget(m_lines->grid(), 1);
}

void DocumentWindow::buildCommands()
{
    using components::Command;
    const QVector<QPair<Command, std::function<void()>>> routed = {
        {Command::Add, [this] { add(); }},
        {Command::Modify, [this] { modify(); }},
        {Command::Delete, [this] { remove(); }},
        {Command::Save, [this] { save(); }},
        {Command::Cancel, [this] { cancel(); }},
        {Command::Reverse, [this] { reverse(); }},
        {Command::Audit, [this] { audit(); }},
        {Command::BatchAudit, [this] { batchAudit(); }},
        {Command::CancelAudit, [this] { cancelAudit(); }},
        {Command::Post, [this] { post(); }},
        {Command::BatchPost, [this] { batchPost(); }},
        {Command::Unpost, [this] { unpost(); }},
        {Command::BestFit, [this] { fitWidths(true); }},
        {Command::RestoreWidths, [this] { fitWidths(false); }},
        {Command::Preview, [this] { print(true); }},
        {Command::Print, [this] { print(false); }},
    };
    const QString binding = m_settings.binding;
    const CommandButtons &b = m_settings.buttons;
    const auto buttonFor = [&](Command command) {
        const QString routedButton = components::routeFor(binding, command);
        if (!routedButton.isEmpty())
            return routedButton;
        return command == Command::BatchAudit ? b.batchAudit : command == Command::BatchPost ? b.batchPost : QString();
    };
    QVector<QPair<QString, std::function<void()>>> commands;
    for (const auto &[command, handler] : routed)
        commands.push_back({buttonFor(command), handler});
    commands.push_back({components::routeFor(binding, Command::Freeze, false), [this] { freeze(true); }});
    commands.push_back({components::routeFor(binding, Command::Freeze, true), [this] { freeze(false); }});
    commands.push_back({b.dataOrder, [this] { bindNavigator(); }});
    commands.push_back({b.captions, [this] { setListCaptions(); }});
    commands.push_back({b.recompute, [this] { m_lines->recompute(); }});
    commands.push_back({b.closeSizes, [this] { m_lines->closeSizes(); }});
    for (const auto &[button, handler] : commands)
        if (!button.isEmpty())
            addCommand(button, handler);
}

bool DocumentWindow::prepareAudit(QVector<QPair<QString, QVariant>> &) { return true; }

void DocumentWindow::afterAudit(const QVariant &) {}

// ---- pages, modes and the status bar ----

bool DocumentWindow::onListPage() const { return !isEditing() && m_pages->currentIndex() == ListPage; }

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
    return m_pages->currentIndex() == DocumentPage ? m_lines->grid() : m_listGrid;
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
    if (m_revertingPage || m_closed)
        return;
    if (isEditing()) {
        m_revertingPage = true;
        m_pages->setCurrentIndex(m_shownPage);
        m_revertingPage = false;
        workbench().messages().inform(m_settings.messages.incomplete);
        return;
    }
    m_shownPage = index;
    if (index == ListPage)
        m_header->refresh();
    else
        m_lines->showGroupTitles();
    bindNavigator();
    refreshStatus();
}

void DocumentWindow::bindNavigator()
{
    if (isEditing())
        workbench().attachNavigator(nullptr);
    else
        workbench().attachNavigator(m_pages->currentIndex() == ListPage ? m_header : &m_lines->dataset());
}

void DocumentWindow::setListCaptions() { m_listGrid->setColumns(m_settings.listColumns); }

void DocumentWindow::refreshStatus()
{
    if (m_closed)
        return;
    const bool list = m_pages->currentIndex() == ListPage;
    const store::Dataset &shown = list ? *m_header : m_lines->dataset();
    m_panels[0]->setText(QStringLiteral("当前记录:") + QString::number(shown.rowCount()));
    for (int i = 1; i < m_panels.size(); ++i) {
        const auto status = m_settings.listStatus.value(i - 1);
        m_panels[i]->setVisible(list && !status.first.isEmpty());
        m_panels[i]->setText(status.first + m_header->text(status.second));
    }
    workbench().applyPreset(isEditing() ? ToolbarPreset::Button4 : list ? ToolbarPreset::Button2 : ToolbarPreset::Button3);
}

void DocumentWindow::reloadList()
{
    m_header->refresh();
    refreshStatus();
}

void DocumentWindow::enterEdit()
{
    m_editing = true;
    m_fields->setReadOnly(false);
    m_lines->setEditing(true);
    bindNavigator();
    refreshStatus();
}

void DocumentWindow::leaveEdit()
{
    m_editing = false;
    m_fields->setReadOnly(true);
    m_lines->setEditing(false);
    bindNavigator();
    refreshStatus();
}

bool DocumentWindow::closeQuery()
{
    if (!isEditing())
        return true;
    const platform::Message question{m_settings.messages.closeQuestion, QStringLiteral("提示信息"),
                                     platform::MessageIcon::Question, platform::MessageButtons::YesNoCancel};
    switch (workbench().messages().show(question)) {
    case platform::MessageAnswer::Yes:
        save();
        return false; // saved (or refused): the window stays open
    case platform::MessageAnswer::No:
        cancel();
        return true;
    default:
        return false;
    }
}

void DocumentWindow::closing()
{
    if (m_closed)
        return;
    m_closed = true;
    store::Dataset &lines = m_lines->dataset();
    lines.beforePost = nullptr;
    lines.afterPost = nullptr;
    m_lines->close();
    m_header->close();
    m_header->clearFilterValues();
    for (const HeaderField &field : m_settings.headerFields)
        if (!field.lookupDataset.isEmpty())
            m_data.dataset(field.lookupDataset)->close();
    if (m_stock)
        m_data.dataset(kWarehouses)->close();
}

// ---- messages and the selected document ----

QString DocumentWindow::text(const QString &messageTemplate) const
{
    QString message = messageTemplate;
    message.replace(QLatin1String("{name}"), m_settings.kind.name);
    message.replace(QLatin1String("{no}"), m_header->text(QStringLiteral("no")));
    return message;
}

bool DocumentWindow::flag(const QString &column) const { return m_header->value(column).toBool(); }

QVariantList DocumentWindow::listedIds(const std::function<bool(int row)> &which) const
{
    QVariantList ids;
    const int id = m_header->columnIndex(m_settings.kind.idColumn);
    for (int row = 0; row < m_header->rowCount(); ++row)
        if (which(row))
            ids << m_header->valueAt(row, id);
    return ids;
}

// Stores VALUES into the selected document, shows the list again and reports DONEMESSAGE.
bool DocumentWindow::writeSelected(const QVector<QPair<QString, QVariant>> &values, const QString &doneMessage)
{
    if (!m_book.update({m_header->value(m_settings.kind.idColumn)}, values))
        return false;
    reloadList();
    workbench().messages().inform(text(doneMessage));
    return true;
}

// ---- add, modify, delete, save, cancel ----

void DocumentWindow::add()
{
    if (isEditing())
        return;
    showPage(DocumentPage);
    const DocumentKind &kind = m_settings.kind;
    const int id = m_book.nextId();
    const int code = m_book.nextCode();
    m_header->append();
    m_header->setValue(kind.idColumn, id);
    m_header->setValue(QStringLiteral("no"), DocumentBook::numberText(code));
    m_header->setValue(QStringLiteral("code"), code);
    if (kind.direction != 0)
        m_header->setValue(QStringLiteral("direction"), kind.direction);
    enterEdit();
}

void DocumentWindow::modify()
{
    if (isEditing() || m_header->currentRow() < 0)
        return;
    // The flags as stored now (another workstation may have audited it), without re-reading the
    // list, so that the current line stays the one chosen.
    if (m_book.anyFlagSet(m_header->value(m_settings.kind.idColumn), m_settings.modifyRefusedWhen)) {
        workbench().messages().inform(m_settings.messages.modifyRefused);
        showPage(ListPage);
        return;
    }
    showPage(DocumentPage);
    m_header->edit();
    if (m_lines->dataset().currentRow() >= 0)
        m_lines->dataset().edit();
    enterEdit();
}

void DocumentWindow::remove()
{
    if (isEditing() || m_header->currentRow() < 0)
        return;
    const QString &idColumn = m_settings.kind.idColumn;
    const QVariant id = m_header->value(idColumn);
    m_header->refresh(); // the document as it is stored now
    bool deleted = false;
    if (m_header->locate(idColumn, id)) {
        platform::MessageService &messages = workbench().messages();
        if (flag(kAuditFlag) || flag(kTallyFlag)) {
            messages.inform(m_settings.messages.deleteRefused);
            showPage(ListPage);
        } else {
            showPage(ListPage);
            if (messages.confirm(text(m_settings.messages.deleteQuestion)))
                deleted = m_book.remove(id);
        }
    }
    // Deleted or not, the counter follows the last stored document (deleting the newest
    // document gives its number out again).
    if (!deleted)
        m_book.storeCounter();
    reloadList();
}

void DocumentWindow::save()
{
    if (!isEditing())
        return;
    store::Dataset &lines = m_lines->dataset();
    if (!m_lines->grid()->commitEdit()) // a refused number keeps its cell in edit
        return;
    for (const RequiredField &field : m_settings.required) {
        const QString value = field.onLine ? m_lines->currentText(field.column) : m_header->text(field.column);
        if (value.isEmpty()) {
            workbench().messages().inform(field.message);
            return;
        }
    }

    // The current line, the header and the counter are stored together or not at all. A refused
    // line or header stays in editing by itself; after a later refusal both are edited again.
    const PendingRow headerBefore = PendingRow::of(*m_header);
    const PendingRow lineBefore = PendingRow::of(lines);
    const QString &idColumn = m_settings.kind.idColumn;
    bool linePosted = false;
    bool headerPosted = false;
    bool stored = false;
    {
        store::UnitOfWork work(m_data.connection());
        if (lines.isEditing()) {
            // A line without colour or goods name is dropped rather than stored.
            if (lines.text(QStringLiteral("colorno")).isEmpty() || lines.text(QStringLiteral("name")).isEmpty())
                lines.cancel();
            else if (!lines.post())
                return;
            else
                linePosted = true;
        }
        for (const auto &[headerColumn, lineColumn] : m_settings.totals) {
            const store::Money sum = m_lines->grid()->footerSum(lineColumn);
            const bool whole = m_header->columnType(m_header->columnIndex(headerColumn)) == store::ColumnType::Integer;
            m_header->setValue(headerColumn, whole ? QVariant(qlonglong(sum.units() / store::Money::kScale)) : sum.toVariant());
        }
        const QVariant id = m_header->value(idColumn);
        headerPosted = m_header->post();
        stored = headerPosted && m_book.storeCounter(m_settings.kind.saveWritesLastId ? id : QVariant())
                 && work.commit();
    }
    if (!stored) {
        if (headerPosted) {
            m_header->refresh();
            headerBefore.restore(*m_header, idColumn);
        }
        if (linePosted) {
            lines.refresh();
            lineBefore.restore(lines);
        }
        return;
    }
    leaveEdit();
}

void DocumentWindow::cancel()
{
    if (!isEditing())
        return;
    store::Dataset &lines = m_lines->dataset();
    m_lines->grid()->discardEdit();
    lines.cancel();
    if (m_header->state() == store::Dataset::State::Insert) {
        // A new document whose lines were stored already loses them with it.
        const QVariant id = m_header->value(m_settings.kind.idColumn);
        if (lines.rowCount() > 0 && !m_book.removeLines(id))
            return;
    }
    m_header->cancel(); // the lines follow the header shown now
    leaveEdit();
}

// ---- the lifecycle of the selected document (list page only) ----

// The warehouse the goods enter or leave, picked in a dialog opened on CURRENT; empty when the
// dialog was closed without a pick.
QString DocumentWindow::pickWarehouse(const QString &current)
{
    store::Dataset *warehouses = m_data.dataset(kWarehouses);
    warehouses->isOpen() ? warehouses->refresh() : warehouses->open();
    components::PickDialog dialog(warehouses, kWarehouseName, {{kWarehouseName, QStringLiteral("仓库名称"), 160}}, this);
    dialog.setCurrentValue(current);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedValue(kWarehouseName).toString();
}

// Stores VALUES into the documents IDS and writes the ledger document of each, all in one unit of
// work: a document counts in book stock exactly when it is audited.
bool DocumentWindow::storeAudit(const QVariantList &ids, const QVector<QPair<QString, QVariant>> &values)
{
    store::UnitOfWork work(m_data.connection());
    if (!m_book.update(ids, values))
        return false;
    if (m_stock)
        for (const QVariant &id : ids)
            if (!m_stock->write(id).isValid())
                return false;
    if (!work.commit()) {
        m_data.reportError(m_data.connection().lastError().text());
        return false;
    }
    return true;
}

void DocumentWindow::audit()
{
    if (!selectListedDocument())
        return;
    platform::MessageService &messages = workbench().messages();
    if (flag(kAuditFlag)) {
        messages.inform(text(m_settings.messages.auditAlready));
        return;
    }
    if (!messages.confirm(text(m_settings.messages.auditQuestion)))
        return;
    QVector<QPair<QString, QVariant>> values{{kAuditFlag, true}, {QStringLiteral("audit"), m_data.context.CurUser}};
    if (m_stock && m_header->text(m_stock->source().warehouseKnownBy).isEmpty()) {
        const QString warehouse = pickWarehouse(m_header->text(kWarehouse));
        if (warehouse.isEmpty())
            return;
        values.push_back({kWarehouse, warehouse});
    }
    if (!prepareAudit(values))
        return;
    const QVariant id = m_header->value(m_settings.kind.idColumn);
    const QString done = text(m_settings.messages.audited);
    const bool stored = storeAudit({id}, values);
    reloadList();
    if (!stored)
        return;
    messages.inform(done);
    afterAudit(id);
}

void DocumentWindow::batchAudit()
{
    if (!onListPage())
        return;
    reloadList();
    platform::MessageService &messages = workbench().messages();
    if (!messages.confirm(m_settings.messages.batchAuditQuestion))
        return;
    // One warehouse for every document audited here, replacing any it had.
    QVector<QPair<QString, QVariant>> values{{kAuditFlag, true}};
    if (m_stock) {
        const QString warehouse = pickWarehouse(m_header->text(kWarehouse));
        if (warehouse.isEmpty())
            return;
        values.push_back({kWarehouse, warehouse});
    }
    const int audited = m_header->columnIndex(kAuditFlag);
    const QVariantList ids = listedIds([&](int row) { return !m_header->valueAt(row, audited).toBool(); });
    const bool stored = storeAudit(ids, values);
    reloadList();
    if (stored)
        messages.inform(m_settings.messages.batchAudited);
}

void DocumentWindow::cancelAudit()
{
    if (!onListPage() || !m_data.context.CurUnauditRight)
        return;
    reloadList();
    if (m_header->currentRow() < 0)
        return;
    const DocumentMessages &m = m_settings.messages;
    platform::MessageService &messages = workbench().messages();
    if (flag(kTallyFlag)) {
        messages.inform(text(m.cancelAuditPosted));
        return;
    }
    if (!flag(kAuditFlag)) {
        messages.inform(text(m.cancelAuditFree));
        return;
    }
    // The ledger document of the audit leaves with it, unless it has been posted or reversed.
    const QVariant id = m_header->value(m_settings.kind.idColumn);
    const QVariant ledger = m_stock ? m_stock->find(id) : QVariant();
    if (ledger.isValid() && m_stock->isSettled(ledger)) {
        messages.inform(m.cancelAuditStockSettled);
        return;
    }
    if (!messages.confirm(text(m.cancelAuditQuestion)))
        return;
    QVector<QPair<QString, QVariant>> values{{kAuditFlag, false}, {kUsedFlag, false}};
    for (const QString &column : m_settings.cancelAuditClears)
        values.push_back({column, QString()});
    const QString done = text(m.auditCancelled);
    bool stored = false;
    {
        store::UnitOfWork work(m_data.connection());
        stored = m_book.update({id}, values) && (!ledger.isValid() || m_stock->remove(ledger)) && work.commit();
    }
    reloadList();
    if (stored)
        messages.inform(done);
}

void DocumentWindow::post()
{
    if (!selectListedDocument())
        return;
    const DocumentMessages &m = m_settings.messages;
    platform::MessageService &messages = workbench().messages();
    if (!flag(kAuditFlag))
        messages.inform(text(m.postFree));
    else if (flag(kTallyFlag))
        messages.inform(text(m.postAlready));
    else if (messages.confirm(text(m.postQuestion)))
        writeSelected({{kTallyFlag, true}}, m.posted);
}

void DocumentWindow::batchPost()
{
    if (!onListPage())
        return;
    reloadList();
    platform::MessageService &messages = workbench().messages();
    if (!messages.confirm(m_settings.messages.batchPostQuestion))
        return;
    const int audited = m_header->columnIndex(kAuditFlag), posted = m_header->columnIndex(kTallyFlag);
    const QVariantList ids = listedIds([&](int row) {
        return m_header->valueAt(row, audited).toBool() && !m_header->valueAt(row, posted).toBool();
    });
    if (!m_book.update(ids, {{kTallyFlag, true}}))
        return;
    reloadList();
    messages.inform(m_settings.messages.batchPosted);
}

void DocumentWindow::unpost()
{
    if (!selectListedDocument())
        return;
    const DocumentMessages &m = m_settings.messages;
    platform::MessageService &messages = workbench().messages();
    if (!flag(kTallyFlag))
        messages.inform(text(m.unpostFree));
    else if (messages.confirm(text(m.unpostQuestion)))
        writeSelected({{kTallyFlag, false}}, m.unposted);
}

void DocumentWindow::reverse()
{
    if (!selectListedDocument())
        return;
    const DocumentMessages &m = m_settings.messages;
    platform::MessageService &messages = workbench().messages();
    if (flag(kUsedFlag)) {
        messages.inform(m.reverseUsed);
        return;
    }
    if (!messages.confirm(text(m.reverseQuestion)))
        return;
    if (!flag(kAuditFlag)) {
        messages.inform(m.reverseFree);
        return;
    }
    const QString done = text(m.reversed); // names the reversed document
    const bool stored = !m_book.reverse(m_header->value(m_settings.kind.idColumn)).isEmpty();
    reloadList();
    if (stored)
        messages.inform(done);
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
    printer.setTemplate(components::GridPrinter::titleBlock(m_settings.kind.name,
                                                            document ? m_settings.printLabels
                                                                     : QVector<QPair<QString, QString>>{}),
                        components::GridPrinter::signatureBlock());
    const auto value = [this](const QString &column) { return m_header->text(column); };
    QHash<QString, QString> values{{QStringLiteral("madeby"), value(QStringLiteral("madeby"))},
                                   {QStringLiteral("audit"), value(QStringLiteral("audit"))}};
    if (document) {
        for (const char *column : {"no", "type", "department", "employee"})
            values.insert(QLatin1String(column), value(QLatin1String(column)));
        values.insert(QStringLiteral("date"), value(QStringLiteral("date")).left(10));
        values.insert(QStringLiteral("warehouse"), value(m_settings.partnerColumn));
    }
    const bool printed = preview ? printer.preview(*grid, values, this) : printer.print(*grid, values, this);
    if (!printed)
        workbench().messages().inform(m_settings.messages.printFailed);
}

} // namespace documents
