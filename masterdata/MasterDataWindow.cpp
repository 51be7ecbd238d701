/*
 * Drives every master-data window from a WindowShape. The constructor links detail datasets to
 * their masters, builds a tab of lists on the left and, for each list, a tab of pages on the right
 * (a grid or a record form per page), then opens every dataset the shape names and hooks their
 * signals. The toolbar commands act on the visible page. While a row is edited, m_editing points
 * at its page, the lists and navigator are detached, and page changes are refused. Save and Delete
 * commit the row with a log entry in one unit of work. Each post runs validate before and stored
 * after. Subclasses change behaviour only through the virtual hooks at the end.
 */
#include "MasterDataWindow.h"

#include "Quotations.h"

#include "components/DataGrid.h"
#include "components/PickDialog.h"
#include "components/QuickSearch.h"
#include "components/RecordForm.h"
#include "components/Workbench.h"
#include "platform/MessageService.h"
#include "store/DataModule.h"
#include "store/Dataset.h"
#include "store/OperationLog.h"
#include "store/Schema.h"
#include "store/SqlDialect.h"

#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>


#include <algorithm>

namespace masterdata {

using components::Command;
using components::ToolbarState;
using store::Dataset;

namespace {

// The toolbar in each state of a master-data window: a page to look at only offers nothing.
namespace states {
// An empty command set: a look-only page, or a closed window, offers no toolbar commands.
constexpr ToolbarState kLookOnly{};
constexpr ToolbarState kBrowsing{{Command::Add, Command::Modify, Command::Delete}};
constexpr ToolbarState kEditing{{Command::Save, Command::Cancel}};
} // namespace states


// Dataset and column names are compared ignoring case throughout the window.
bool same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool listed(const QStringList &names, const QString &name)
{
    return std::any_of(names.cbegin(), names.cend(), [&name](const QString &n) { return same(n, name); });
}

// Returns the first item whose column member matches the column ignoring case, or null when none
// does; T must have a column member.
template <typename T>
const T *findFor(const QVector<T> &items, const QString &column)
{
    for (const T &item : items)
        if (same(item.column, column))
            return &item;
    return nullptr;
}

} // namespace

MasterDataWindow::MasterDataWindow(WindowShape shape, components::Workbench &workbench, QWidget *parent)
    : ChildWindow(shape.binding, workbench, parent), m_shape(std::move(shape)),
      m_datasets(std::make_unique<store::DatasetSet>(workbench.data()))
{
    setWindowTitle(m_shape.caption);

    // The window's own links come first: inspectors lock a member's link to its category.
    for (const LinkShape &l : std::as_const(m_shape.links)) {
        Dataset *d = dataset(l.dataset);
        // A link with an empty master passes null, so the dataset gets no master.
        d->setMaster(l.master.isEmpty() ? nullptr : dataset(l.master), l.masterColumn, l.detailColumn);
    }
    // Masters must be set before build, because buildPage makes a member's link column read-only
    // through rows->master().
    build();
    openDatasets();
    hookDatasets();
}

// release is guarded, so running it again after closing does nothing.
MasterDataWindow::~MasterDataWindow() { release(); }

store::AccountSetData &MasterDataWindow::data() const { return workbench().data(); }

platform::MessageService &MasterDataWindow::messages() const { return workbench().messages(); }
Dataset *MasterDataWindow::dataset(const QString &name) const { return m_datasets->dataset(name); }
components::RecordForm *MasterDataWindow::inspector(const QString &dataset) const { return m_inspectors.value(dataset); }
components::DataGrid *MasterDataWindow::pageGrid(const QString &dataset) const { return m_pageGrids.value(dataset); }
int MasterDataWindow::visibleList() const { return m_lists->currentIndex(); }

// Build adds tabs in shape order, so a tab index is also the index of the list or page in m_shape.
const PageShape &MasterDataWindow::visiblePage() const
{
    const int list = visibleList();
    return m_shape.lists[list].pages[m_pageControls[list]->currentIndex()];
}

// ---- building -------------------------------------------------------------------------

void MasterDataWindow::build()
{
    m_splitter = new QSplitter(Qt::Horizontal, this);
    m_splitter->setChildrenCollapsible(false);
    m_lists = new QTabWidget(m_splitter);
    m_lists->setObjectName(QStringLiteral("PageControl1"));
    auto *right = new QWidget(m_splitter);
    auto *rightLayout = new QVBoxLayout(right);
    rightLayout->setContentsMargins(0, 0, 0, 0);

    for (int i = 0; i < m_shape.lists.size(); ++i) {
        const ListShape &list = m_shape.lists[i];
        // The list under its quick search.
        auto *listPage = new QWidget(m_lists);
        auto *grid = new components::DataGrid(dataset(list.dataset), listPage);
        grid->setColumns(list.columns);
        grid->horizontalHeader()->setStretchLastSection(true); // a list is a code and a name: the name fills it
        grid->setSortable(true);
        auto *search = new components::QuickSearch(grid, listPage);
        connect(search, &components::QuickSearch::searched, this, &MasterDataWindow::refreshStatus);
        auto *listLayout = new QVBoxLayout(listPage);
        listLayout->setContentsMargins(0, 0, 0, 0);
        listLayout->setSpacing(0);
        listLayout->addWidget(search);
        listLayout->addWidget(grid, 1);
        m_lists->addTab(listPage, list.caption);
        m_listGrids << grid;
        // The target is copied into the lambda; a negative list index means a chosen row switches
        // nothing.
        const PageRef target = list.doubleClick;
        connect(grid, &components::DataGrid::rowChosen, this, [this, target] {
            if (target.list < 0)
                return;
            m_lists->setCurrentIndex(target.list);
            if (m_lists->currentIndex() == target.list) // not refused by the page guard
                m_pageControls[target.list]->setCurrentIndex(target.page);
        });

        auto *pages = new QTabWidget(right);
        pages->setObjectName(QStringLiteral("PageControl%1").arg(i + 2));
        for (const PageShape &page : list.pages)
            pages->addTab(buildPage(page), page.caption);
        // Only the first list's pages start visible; onListChanged shows the pages of whichever
        // list becomes current.
        pages->setVisible(i == 0);
        rightLayout->addWidget(pages);
        m_pageControls << pages;
        followPageChanges(pages);
    }
    followPageChanges(m_lists);

    m_splitter->addWidget(m_lists);
    m_splitter->addWidget(right);
    m_splitter->setStretchFactor(0, 2);
    m_splitter->setStretchFactor(1, 3);

    m_status = new QStatusBar(this);
    m_status->setSizeGripEnabled(false);
    m_status->hide(); // shown once it has something to show
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 0);
    layout->setSpacing(2);
    layout->addWidget(m_splitter, 1);
    layout->addWidget(m_status);
}

QWidget *MasterDataWindow::buildPage(const PageShape &page)
{
    Dataset *rows = dataset(page.dataset);
    if (page.isGrid()) {
        // Created without a parent; addTab or the holder's layout takes ownership.
        auto *grid = new components::DataGrid(rows);
        grid->setColumns(page.columns);
        grid->setFooterSums(page.footerSums);
        for (const QString &column : page.lockedColumns)
            grid->setColumnReadOnly(column, true);
        if (!page.pick.cellColumn.isEmpty())
            grid->setColumnPick(page.pick.cellColumn, [this, &page] { pickLine(page); });
        m_pageGrids.insert(page.dataset, grid);
        if (page.buttons.isEmpty())
            return grid;
        auto *holder = new QWidget;
        auto *buttons = new QHBoxLayout;
        buttons->addStretch(1);
        for (const QString &caption : page.buttons) {
            auto *button = new QPushButton(caption, holder);
            // Presses made while a row is being edited are ignored.
            connect(button, &QPushButton::clicked, this, [this, &page, caption] {
                if (!isEditing())
                    buttonPressed(page, caption);
            });
            buttons->addWidget(button);
            m_pageButtons << button;
        }
        auto *layout = new QVBoxLayout(holder);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(grid, 1);
        layout->addLayout(buttons);
        return holder;
    }

    // Every column of the table, in table order, captioned by its label unless the page says.
    auto *form = new components::RecordForm(rows);
    // The form lists every column of the dataset's table definition in table order; the assert
    // expects the table to be defined.
    const store::TableDef *table = store::findTable(store::accountSetTables(), rows->table());
    Q_ASSERT(table);
    for (const store::ColumnDef &column : table->columns) {
        QString caption = column.label;
        // When several captions name the same column, the last one wins.
        for (const auto &[name, text] : page.captions)
            if (same(name, column.name))
                caption = text;
        // Boolean columns get a check box. A column listed as a lookup, or otherwise as a choice,
        // overrides that.
        components::EditorKind kind = column.type == store::ColumnType::Boolean ? components::EditorKind::CheckBox
                                                                                 : components::EditorKind::Text;
        components::EditorOptions options;
        if (const Lookup *lookup = findFor(page.lookups, column.name)) {
            kind = components::EditorKind::Lookup;
            options.lookup.dataset = dataset(lookup->dataset);
            options.lookup.column = lookup->sourceColumn;
            options.lookup.columns = lookup->dialogColumns;
            options.lookup.freeText = false; // a quoted master value, never a made-up one
            options.lookup.searchLabel = lookup->searchLabel;
        } else if (const Choice *choice = findFor(page.choices, column.name)) {
            kind = components::EditorKind::ComboBox;
            options.items = choice->items;
        }
        form->addRow(column.name, caption, kind, options);
        if (listed(page.hidden, column.name))
            form->setRowHidden(column.name, true);
        // A member's category is the one it was added under; moving it would hide it.
        if (listed(page.readOnly, column.name) || (rows->master() && same(rows->detailColumn(), column.name)))
            form->setRowReadOnly(column.name, true);
    }
    m_inspectors.insert(page.dataset, form);
    return form;
}

// Opens (or re-reads) every dataset the window shows or picks from, masters before details.
void MasterDataWindow::openDatasets()
{
    // Each name is kept once, ignoring case, in the order first named: list, page, lookup and pick
    // datasets, then link datasets. Empty names are skipped.
    QStringList names;
    const auto use = [&names](const QString &name) {
        if (!name.isEmpty() && !listed(names, name))
            names << name;
    };
    for (const ListShape &list : std::as_const(m_shape.lists)) {
        use(list.dataset);
        for (const PageShape &page : list.pages) {
            use(page.dataset);
            for (const Lookup &lookup : page.lookups)
                use(lookup.dataset);
            use(page.pick.dataset);
        }
    }
    for (const LinkShape &link : std::as_const(m_shape.links))
        use(link.dataset);
    for (const QString &name : std::as_const(names)) {
        Dataset *d = dataset(name);
        // A dataset already open is re-read instead of opened again. Either way it goes into
        // m_opened, which isEditing, cancel and the status signals all use.
        if (d->isOpen())
            d->refresh();
        else
            d->open();
        m_opened << d;
    }
}

void MasterDataWindow::hookDatasets()
{
    for (const ListShape &list : std::as_const(m_shape.lists)) {
        for (const PageShape &page : list.pages) {
            Dataset *d = dataset(page.dataset);
            // Every post of a page's dataset runs validate first, which can refuse the post, and
            // stored after it succeeds.
            d->beforePost = [this, &page](Dataset &rows) { return validate(page, rows); };
            d->afterPost = [this, &page](Dataset &rows) { stored(page, rows); };
            // The values a row had when its editing began, for the quotation check.
            connect(d, &Dataset::stateChanged, this, [this, d] {
                if (d->state() != Dataset::State::Edit) {
                    m_originals.remove(d);
                } else if (!m_originals.contains(d)) {
                    QVector<QVariant> values;
                    for (int i = 0; i < d->columnCount(); ++i)
                        values << d->value(i);
                    m_originals.insert(d, values);
                }
            });
        }
    }
    for (Dataset *d : std::as_const(m_opened)) {
        // Any reset or row move in a shown dataset updates the status bar.
        connect(d, &Dataset::rowsReset, this, &MasterDataWindow::refreshStatus);
        connect(d, &Dataset::currentChanged, this, &MasterDataWindow::refreshStatus);
    }
}

// Lets go of the window's datasets: closed, editing cancelled.
void MasterDataWindow::release()
{
    // Called from both closing and the destructor; the flag makes the second call do nothing and
    // stops refreshStatus.
    if (m_released)
        return;
    m_released = true;
    for (Dataset *d : std::as_const(m_opened))
        disconnect(d, nullptr, this, nullptr);
    m_datasets->closeAll();
}

// ---- life of the window -----------------------------------------------------------------

void MasterDataWindow::activated()
{
    // Lists take two fifths of the width, the pages the rest, whatever the lists hold.
    const int width = m_splitter->width();
    // With a width of 1000, the lists get 400 and the pages 600; the integer division gives any
    // remainder to the pages.
    m_splitter->setSizes({width * 2 / 5, width - width * 2 / 5});
    applyBrowsingState(); // a window that opens on a look-only page offers nothing
    attachVisibleList();
    refreshStatus();
    // The keyboard starts in the list shown: arrows choose a row, Return opens it.
    if (m_lists->currentIndex() >= 0)
        m_listGrids[m_lists->currentIndex()]->setFocus(Qt::OtherFocusReason);
}

void MasterDataWindow::closing()
{
    release();
    setToolbarState(states::kLookOnly);
}

// Returns false for commands this window does not handle, so the caller can treat them another
// way.
bool MasterDataWindow::run(Command command)
{
    switch (command) {
    case Command::Add: add(); return true;
    case Command::Modify: modify(); return true;
    case Command::Delete: remove(); return true;
    case Command::Save: save(); return true;
    case Command::Cancel: cancel(); return true;
    case Command::Import: importFile(); return true;
    default: return false;
    }
}

bool MasterDataWindow::isEditing() const
{
    // Also true when a dataset is in editing with no page marked, for example a grid cell being
    // typed into.
    return m_editing || std::any_of(m_opened.cbegin(), m_opened.cend(), [](Dataset *d) { return d->isEditing(); });
}

QWidget *MasterDataWindow::workingGrid() const
{
    const PageShape &page = visiblePage();
    if (page.isGrid())
        return pageGrid(page.dataset);
    return m_listGrids[visibleList()];
}

// ---- pages --------------------------------------------------------------------------

// While a row is edited no page may change (the child-window guard); a change that stands
// shows the page's list or form.
void MasterDataWindow::followPageChanges(QTabWidget *tabs)
{
    // The callback runs only for page changes the guard lets through.
    guardPageChanges(tabs, [this, tabs](int index) {
        if (tabs == m_lists) {
            onListChanged(index);
        } else {
            applyBrowsingState();
            refreshStatus();
        }
    });
}

void MasterDataWindow::onListChanged(int index)
{
    for (int i = 0; i < m_pageControls.size(); ++i)
        m_pageControls[i]->setVisible(i == index);
    attachVisibleList();
    applyBrowsingState();
    refreshStatus();
}

void MasterDataWindow::applyBrowsingState()
{
    // A look-only page offers nothing. Otherwise the window offers Add, Modify and Delete, plus
    // Import when some list can take an import.
    if (visiblePage().commandsOff)
        setToolbarState(states::kLookOnly);
    else if (!importDataset().isEmpty())
        setToolbarState({states::kBrowsing.commands | components::CommandSet{Command::Import}});
    else
        setToolbarState(states::kBrowsing);
}

// Prefers the visible list, then the first importable list in shape order; an empty result means
// Import is not offered.
QString MasterDataWindow::importDataset() const
{
    if (const QString &shown = m_shape.lists[visibleList()].dataset; workbench().canImportInto(shown))
        return shown;
    for (const ListShape &list : m_shape.lists)
        if (workbench().canImportInto(list.dataset))
            return list.dataset;
    return {};
}

void MasterDataWindow::importFile()
{
    const QString dataset = importDataset();
    // After a successful import every opened dataset is re-read, since any of them may show
    // imported rows.
    if (dataset.isEmpty() || !workbench().importInto(this, dataset))
        return;
    for (Dataset *rows : std::as_const(m_opened))
        rows->refresh();
    refreshStatus();
}

void MasterDataWindow::attachVisibleList() { workbench().attachNavigator(dataset(m_shape.lists[visibleList()].dataset)); }

void MasterDataWindow::setListsEnabled(bool enabled)
{
    // The list and its quick search, each by itself: a disabled page would hand the list's focus
    // to a box disabled with it.
    for (QWidget *button : std::as_const(m_pageButtons))
        button->setEnabled(enabled);
    for (components::DataGrid *grid : std::as_const(m_listGrids)) {
        grid->setEnabled(enabled);
        if (auto *search = grid->parentWidget()->findChild<components::QuickSearch *>())
            search->setEnabled(enabled);
    }
}

QStringList MasterDataWindow::statusTexts() const
{
    // With StatusShape::None the text list is empty, and refreshStatus hides the bar.
    if (m_shape.status == StatusShape::None)
        return {};
    return {QStringLiteral("记录数：") + QString::number(dataset(m_shape.lists[visibleList()].dataset)->rowCount())};
}

void MasterDataWindow::refreshStatus()
{
    // Nothing is done after release or while hidden; activated calls this again once the window
    // shows.
    if (m_released || !isVisible())
        return;
    const QStringList texts = statusTexts();
    // Panels are added as needed and never removed. Panels beyond the texts get empty text through
    // value(i).
    while (m_panels.size() < texts.size()) {
        auto *panel = new QLabel(m_status);
        panel->setMinimumWidth(220);
        m_status->addWidget(panel);
        m_panels << panel;
    }
    for (int i = 0; i < m_panels.size(); ++i)
        m_panels[i]->setText(texts.value(i));
    m_status->setVisible(!texts.isEmpty());
}

// ---- commands ----------------------------------------------------------------------

void MasterDataWindow::add()
{
    if (isEditing())
        return;
    const PageShape &page = visiblePage();
    Dataset *rows = dataset(page.dataset);
    // An item needs its category: with none selected there is nothing to add it to.
    if (page.commandsOff || (rows->master() && rows->master()->isEmpty()))
        return;
    if (!mayAdd(page))
        return;
    // If append does not put the dataset into editing, no editing begins.
    rows->append();
    if (!rows->isEditing())
        return;
    // Editing begins before added runs, so a hook that locks or unlocks form rows acts on a form
    // that is already editable; the pick dialog then opens on the new row.
    beginEditing(page);
    added(page, *rows);
    if (page.pick.onAdd)
        pickLine(page);
}

void MasterDataWindow::modify()
{
    if (isEditing())
        return;
    const PageShape &page = visiblePage();
    if (page.commandsOff)
        return;
    Dataset *rows = dataset(page.dataset);
    // An empty list on Modify adds a row, does nothing, or shows the page's message, as the page's
    // emptyModify says.
    if (rows->isEmpty()) {
        switch (page.emptyModify) {
        case EmptyModify::Add: add(); break;
        case EmptyModify::Ignore: break;
        case EmptyModify::Message: messages().inform(page.emptyModifyMessage); break;
        }
        return;
    }
    if (!rows->edit())
        return;
    beginEditing(page);
    modifying(page, *rows);
}

void MasterDataWindow::remove()
{
    if (isEditing())
        return;
    const PageShape &page = visiblePage();
    if (page.commandsOff)
        return;
    Dataset *rows = dataset(page.dataset);
    if (rows->isEmpty()) {
        messages().inform(m_shape.emptyDeleteMessage);
        return;
    }
    // The question is the page's text, then the row's code, then a full-width question mark.
    if (!messages().confirm(page.deleteQuestion + rows->text(page.deleteCode) + QStringLiteral("？")))
        return;
    if (!page.membersDataset.isEmpty()) {
        const Dataset *members = dataset(page.membersDataset);
        // Counts rows in the members' table whose link column equals this row's value in the
        // column the members link to. Any count above zero blocks the delete.
        const store::Fetched<QVariant> count = data().scalar(
            QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ?")
                .arg(store::dialect::quote(members->table()), store::dialect::quote(members->detailColumn())),
            {rows->value(members->masterColumn())});
        if (!count) {
            data().reportError(count.outcome());
            return;
        }
        if (count.value().toInt() > 0) {
            messages().inform(QStringLiteral("数据已被引用，不能删除！"));
            return;
        }
    }
    // The row goes with its log entry, or neither does.
    const QString code = rowCode(page, *rows);
    store::UnitOfWork work(data().connection());
    if (!removeRow(page, *rows) || !commitLogged(work, store::logaction::kDelete, code, listCaption(page), *rows))
        return;
    attachVisibleList();
    refreshStatus();
}

void MasterDataWindow::save()
{
    // Save acts only while a page is marked as editing.
    if (!m_editing)
        return;
    const PageShape &page = *m_editing;
    Dataset *rows = dataset(page.dataset);
    // A number that a box or cell refused keeps the record in editing, the box ready to correct.
    if (components::RecordForm *form = inspector(page.dataset); form && !form->binding().finishTyping())
        return;
    if (components::DataGrid *grid = pageGrid(page.dataset); grid && !grid->commitEdit())
        return;
    // A stored line that is still being corrected goes through its checks again.
    if (!rows->isEditing() && (rows->isEmpty() || !rows->edit())) {
        finishEditing();
        return;
    }
    // The row (with whatever the window stores beside it) goes with its log entry, or neither does.
    const bool isNew = rows->state() == Dataset::State::Insert;
    store::UnitOfWork work(data().connection());
    if (!store(page, *rows))
        return;
    if (!commitLogged(work, store::logaction::kSave, rowCode(page, *rows),
                      listCaption(page) + (isNew ? QStringLiteral(" 新增") : QStringLiteral(" 修改")), *rows))
        return;
    // The row is stored and logged but editing stays open, so the page keeps its editing state.
    if (!editingDone(page)) {
        refreshStatus();
        return;
    }
    finishEditing();
}

void MasterDataWindow::cancel()
{
    if (!isEditing())
        return;
    // Every opened dataset still in editing is cancelled, not only the marked page's dataset.
    for (Dataset *d : std::as_const(m_opened))
        if (d->isEditing())
            d->cancel();
    finishEditing();
}

void MasterDataWindow::beginEditing(const PageShape &page)
{
    // Points into m_shape; save and finishEditing read the page through it.
    m_editing = &page;
    if (components::RecordForm *form = inspector(page.dataset)) {
        form->setEditable(true);
        form->focusFirst();
    }
    if (components::DataGrid *grid = pageGrid(page.dataset))
        grid->setReadOnly(!page.gridEditable);
    setListsEnabled(false);
    workbench().attachNavigator(nullptr); // no moving to another record while one is edited
    setToolbarState(states::kEditing);
}

void MasterDataWindow::finishEditing()
{
    if (m_editing) {
        if (components::RecordForm *form = inspector(m_editing->dataset))
            form->setEditable(false);
        if (components::DataGrid *grid = pageGrid(m_editing->dataset))
            grid->setReadOnly(true);
        m_editing = nullptr;
    }
    setListsEnabled(true);
    // Focus returns to the visible list.
    m_listGrids[visibleList()]->setFocus();
    attachVisibleList();
    applyBrowsingState();
    refreshStatus();
}

// Pages are matched by address, so only a page inside m_shape finds its list; any other page
// returns its own caption.
QString MasterDataWindow::listCaption(const PageShape &page) const
{
    for (const ListShape &list : m_shape.lists)
        for (const PageShape &shown : list.pages)
            if (&shown == &page)
                return list.caption;
    return page.caption;
}

QString MasterDataWindow::rowCode(const PageShape &page, const Dataset &rows) const
{
    // Uses deleteCode, or the first column when the page has none.
    return rows.text(page.deleteCode.isEmpty() ? rows.columnName(0) : page.deleteCode);
}

bool MasterDataWindow::commitLogged(store::UnitOfWork &work, const QString &action, const QString &code,
                                    const QString &detail, Dataset &rows)
{
    // A failed log write marks the work failed before the commit, so the row and its log entry are
    // stored together or not at all.
    if (const store::Outcome logged = store::writeLogEntry(data(), {action, m_shape.caption, code, detail}); !logged)
        work.fail(logged);
    const store::Outcome committed = work.commit();
    if (!committed) {
        data().reportError(committed);
        rows.refresh(); // nothing was stored: the list shows the stored rows again
    }
    return committed.ok();
}

// ---- checks -------------------------------------------------------------------------

// Runs before every store of a row of a page: its required fields, the quotations of the values
// it changes, then what the window adds.
bool MasterDataWindow::validate(const PageShape &page, Dataset &rows)
{
    // Required fields are checked on every new row, and on modified rows only when the page sets
    // checkModified. The first empty field stops the store with its message.
    const bool isNew = rows.state() == Dataset::State::Insert;
    if (isNew || page.checkModified) {
        for (const Check &check : page.checks) {
            if (rows.text(check.column).isEmpty()) {
                messages().inform(check.message);
                return false;
            }
        }
    }
    // New rows skip the quotation check, because nothing can quote a value that was never stored.
    if (!isNew && !quotationsAllowChange(rows))
        return false;
    return beforeStore(page, rows, isNew);
}

bool MasterDataWindow::quotationsAllowChange(Dataset &rows)
{
    // Only columns whose text changed since editing began are queried. For example, renaming a
    // code that two documents use finds 2 and refuses.
    for (const QString &column : quotedColumns(rows.table())) {
        const QVariant before = originalValue(rows, column);
        if (before.toString() == rows.text(column))
            continue;
        const store::Fetched<int> quoting = quotingRows(data(), rows.table(), column, before);
        if (!quoting) {
            data().reportError(quoting.outcome());
            return false;
        }
        if (quoting.value() > 0) {
            messages().inform(QStringLiteral("数据已被引用，不能修改！"));
            return false;
        }
    }
    return true;
}

QVariant MasterDataWindow::originalValue(const Dataset &rows, const QString &column) const
{
    const auto it = m_originals.constFind(&rows);
    const int position = rows.columnIndex(column);
    // Falls back to the current value when no originals were captured or the column is unknown.
    if (it == m_originals.constEnd() || position < 0 || position >= it->size())
        return rows.value(column);
    return it->at(position);
}

bool MasterDataWindow::pickLine(const PageShape &page)
{
    const LinePick &pick = page.pick;
    Dataset *rows = dataset(page.dataset);
    // Without a current row there is nothing to copy into.
    if (rows->currentRow() < 0)
        return false;
    // The dialog opens on the row's current key, so a change starts from the existing choice.
    components::PickDialog dialog(dataset(pick.dataset), pick.key, pick.dialogColumns, this);
    dialog.setCurrentValue(rows->value(pick.targetKey));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    // Each copy pair reads a column from the chosen row and writes it into a column of the page's
    // row.
    for (const auto &[from, to] : pick.copies)
        rows->setValue(to, dialog.selectedValue(from));
    return true;
}

// ---- what windows may add ------------------------------------------------------------

bool MasterDataWindow::mayAdd(const PageShape &) { return true; }
void MasterDataWindow::added(const PageShape &, Dataset &) {}
void MasterDataWindow::modifying(const PageShape &, Dataset &) {}
bool MasterDataWindow::beforeStore(const PageShape &, Dataset &, bool) { return true; }
// The default hooks add nothing: store only posts the row, removeRow only removes it, and every
// other hook allows or ignores.
bool MasterDataWindow::store(const PageShape &, Dataset &rows) { return rows.post(); }
void MasterDataWindow::stored(const PageShape &, Dataset &) {}
bool MasterDataWindow::editingDone(const PageShape &) { return true; }
bool MasterDataWindow::removeRow(const PageShape &, Dataset &rows) { return rows.remove(); }
void MasterDataWindow::buttonPressed(const PageShape &, const QString &) {}

} // namespace masterdata
