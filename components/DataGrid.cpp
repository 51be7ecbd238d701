#include "DataGrid.h"

#include "BoundControl.h"
#include "ChildWindow.h"
#include "GridExport.h"

#include "platform/MessageService.h"
#include "platform/Settings.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QPainter>
#include <QScopedValueRollback>
#include <QScrollBar>
#include <QStyledItemDelegate>
#include <QToolButton>

#include <algorithm>

namespace components {

namespace {

constexpr char kShownText[] = "shownText"; // the text an editor was opened with
constexpr char kPickEditor[] = "pickEditor"; // an editor made of a line edit and a pick button

QString key(const QString &column) { return column.toLower(); }

// Titles are kept with "\n" between their lines; "\r", "\r\n" and "\n" all separate lines.
QString titleLines(QString title)
{
    title.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    title.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return title;
}

QLineEdit *lineEditOf(QWidget *editor)
{
    if (auto *edit = qobject_cast<QLineEdit *>(editor))
        return edit;
    return editor ? editor->findChild<QLineEdit *>() : nullptr;
}

bool isNumeric(store::ColumnType type)
{
    return type == store::ColumnType::Money || type == store::ColumnType::Integer || type == store::ColumnType::Number;
}

// What the grid and its frozen-column overlay have in common: one row or cell at a time, no
// sorting, per-pixel scrolling (so that the two stay aligned), centred titles, no row header.
void setUpView(QTableView &view)
{
    view.setSelectionMode(QAbstractItemView::SingleSelection);
    view.setSelectionBehavior(QAbstractItemView::SelectRows);
    view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    view.setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    view.setWordWrap(false);
    view.verticalHeader()->hide();
    QHeaderView *header = view.horizontalHeader();
    header->setDefaultAlignment(Qt::AlignCenter);
    header->setHighlightSections(false);
    header->setSectionsClickable(false);
    header->setDefaultSectionSize(80);
}

} // namespace

// Paints row colours and makes the cell editors: a line edit, with a pick button for columns
// that have one; locked columns and read-only grids get none.
class GridDelegate final : public QStyledItemDelegate {
public:
    explicit GridDelegate(DataGrid *grid) : QStyledItemDelegate(grid), m_grid(grid) {}

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &index) const override
    {
        if (!m_grid->takesInput(index.column()))
            return nullptr;
        store::Dataset *ds = m_grid->dataset();
        const QString column = ds->columnName(index.column());
        const bool locked = m_grid->isColumnReadOnly(column);
        const bool pick = m_grid->hasColumnPick(column);

        auto *edit = new QLineEdit(parent);
        edit->setFrame(false);
        edit->setReadOnly(locked && !m_grid->hasColumnLookup(column));
        if (isNumeric(ds->columnType(index.column())))
            edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        QWidget *editor = edit;
        if (pick) {
            auto *box = new QWidget(parent);
            box->setProperty(kPickEditor, true);
            auto *layout = new QHBoxLayout(box);
            layout->setContentsMargins(0, 0, 0, 0);
            layout->setSpacing(0);
            edit->setParent(box);
            layout->addWidget(edit);
            auto *button = new QToolButton(box);
            button->setText(QStringLiteral("..."));
            button->setProperty("pickButton", true);
            button->setFocusPolicy(Qt::NoFocus);
            layout->addWidget(button);
            box->setFocusProxy(edit);
            box->setAutoFillBackground(true);
            edit->installEventFilter(const_cast<GridDelegate *>(this));
            // The pick runs from the event loop, not inside the button's click: it opens a
            // dialog, which takes the focus and so closes this editor.
            QObject::connect(button, &QToolButton::clicked, m_grid, [grid = m_grid, column] {
                QMetaObject::invokeMethod(grid, [grid, column] { grid->runPick(column); }, Qt::QueuedConnection);
            });
            editor = box;
        }
        bindColumn(editor, column);
        m_editor = editor;
        return editor;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        const QString text = m_grid->editText(index);
        if (QLineEdit *edit = lineEditOf(editor))
            edit->setText(text);
        editor->setProperty(kShownText, text);
    }

    // Writes only what was changed, so that passing through a cell does not start editing the row.
    // Numbers are written as read from the text; a refused text is never written.
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        if (!changed(editor) || looksUp(index)) // a looked-up text was written by its lookup
            return;
        const store::Fetched<QVariant> typed = read(editor, index);
        if (typed)
            model->setData(index, typed.value(), Qt::EditRole);
    }

    // Whether the cell's typed text goes to a lookup.
    bool looksUp(const QModelIndex &index) const
    {
        return m_grid->hasColumnLookup(m_grid->dataset()->columnName(index.column()));
    }
    // Whether EDITOR (the open editor) holds a text other than the one it opened with.
    bool typedInto(QWidget *editor) const { return editor && changed(editor); }
    bool openedChanged() const { return typedInto(m_editor); }

    // Whether the text typed into EDITOR can be written (or nothing changed); refused with why
    // when it cannot.
    store::Outcome checkTyped(QWidget *editor, const QModelIndex &index) const
    {
        return changed(editor) ? read(editor, index).outcome() : store::Outcome();
    }

    bool editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                     const QModelIndex &index) override
    {
        // Check boxes toggle without an editor: keep them still where the cell is locked.
        if (m_grid->isReadOnly() || m_grid->isColumnReadOnly(m_grid->dataset()->columnName(index.column())))
            return false;
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (editor == m_editor)
            m_editor = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }

    void finishEditing()
    {
        if (!m_editor)
            return;
        QWidget *editor = m_editor;
        m_editor = nullptr;
        emit commitData(editor);
        emit closeEditor(editor, NoHint);
    }

    QWidget *openedEditor() const { return m_editor; }
    void forgetEditor() { m_editor = nullptr; }
    // A finished editor whose text was refused stays open: it is the opened editor again.
    void keepEditor(QWidget *editor) { m_editor = editor; }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (option->state & QStyle::State_Selected)
            return;
        if (!m_grid->m_columnColours.isEmpty()) {
            const QColor colour = m_grid->m_columnColours.value(key(m_grid->dataset()->columnName(index.column())));
            if (colour.isValid())
                option->backgroundBrush = colour;
        }
        if (m_grid->m_rowColour) {
            const QColor colour = m_grid->m_rowColour(index.row());
            if (colour.isValid())
                option->backgroundBrush = colour;
        }
    }

    // A key of the grid's own context menu ("增加一条记录" Ctrl+A, say) is the grid's whichever cell
    // editor has the focus: the editor's text box would take it as its own (select all) or leave
    // it to no one. It goes to the grid, as if the grid had the focus.
    // The line edit inside a pick editor loses the focus, not the editor: treat it as the editor's.
    // The focus leaving an editor keeps a refused text quietly; it is told when the edit is
    // finished (Return, a click elsewhere in the grid, a save), once for each of those.
    bool eventFilter(QObject *object, QEvent *event) override
    {
        if (isContextKey(event)) {
            QCoreApplication::sendEvent(m_grid, event);
            return true;
        }
        QObject *editor = object;
        auto *edit = qobject_cast<QLineEdit *>(object);
        const bool inPick = edit && edit->parentWidget() && edit->parentWidget()->property(kPickEditor).toBool();
        if (event->type() == QEvent::KeyPress && m_editor && (object == m_editor || (inPick && edit->parentWidget() == m_editor))) {
            if (m_grid->editorKey(static_cast<QKeyEvent *>(event)))
                return true;
            if (inPick && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) // the editor's, not its text box's
                return QStyledItemDelegate::eventFilter(m_editor, event);
        }
        if (inPick) {
            if (event->type() != QEvent::FocusOut || edit->parentWidget() != m_editor)
                return false;
            editor = m_editor;
        }
        if (event->type() != QEvent::FocusOut)
            return QStyledItemDelegate::eventFilter(object, event);
        const bool wasQuiet = m_grid->m_quiet;
        m_grid->m_quiet = true;
        const bool handled = QStyledItemDelegate::eventFilter(editor, event);
        m_grid->m_quiet = wasQuiet;
        return handled;
    }

private:
    bool isContextKey(QEvent *event) const
    {
        if ((event->type() != QEvent::ShortcutOverride && event->type() != QEvent::KeyPress) || !m_grid->m_contextMenu)
            return false;
        const QKeySequence pressed(static_cast<QKeyEvent *>(event)->keyCombination());
        const QList<QAction *> actions = m_grid->m_contextMenu->actions();
        return std::any_of(actions.cbegin(), actions.cend(), [&](const QAction *action) { return action->shortcut() == pressed; });
    }
    bool changed(QWidget *editor) const
    {
        const QLineEdit *edit = lineEditOf(editor);
        return edit && !edit->isReadOnly() && edit->text() != editor->property(kShownText).toString();
    }
    store::Fetched<QVariant> read(QWidget *editor, const QModelIndex &index) const
    {
        return store::readTyped(m_grid->dataset()->columnType(index.column()), lineEditOf(editor)->text());
    }

    DataGrid *m_grid;
    mutable QPointer<QWidget> m_editor;
};

// The overlay that shows the frozen columns over the grid's left edge. It shares the grid's
// model and selection, shows only the frozen columns and scrolls vertically with the grid.
class FrozenColumns final : public QTableView {
public:
    explicit FrozenColumns(DataGrid *grid) : QTableView(grid), m_grid(grid), m_delegate(new GridDelegate(grid))
    {
        setUpView(*this);
        setItemDelegate(m_delegate);
        setFocusPolicy(Qt::NoFocus);
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }

    GridDelegate *delegate() const { return m_delegate; }
    using QTableView::edit;

protected:
    void contextMenuEvent(QContextMenuEvent *event) override { m_grid->showContextMenu(event->globalPos()); }
    void mousePressEvent(QMouseEvent *event) override
    {
        if (!m_grid->finishTyping())
            return;
        m_grid->setFocus(Qt::MouseFocusReason);
        QTableView::mousePressEvent(event);
    }
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override
    {
        return QTableView::edit(index, DataGrid::withoutDelay(trigger), event);
    }
    void commitData(QWidget *editor) override
    {
        if (m_grid->acceptTyped(this, m_delegate, editor))
            QTableView::commitData(editor);
    }
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override
    {
        if (!m_grid->keepRefused(m_delegate, editor))
            QTableView::closeEditor(editor, hint);
    }

private:
    DataGrid *m_grid;
    GridDelegate *m_delegate;
};

// The footer row under the grid: one cell per shown column, aligned with the columns as they are
// resized and scrolled, the frozen ones fixed at the left.
class GridFooter final : public QWidget {
public:
    explicit GridFooter(DataGrid *grid) : QWidget(grid), m_grid(grid) {}

    int preferredHeight() const { return fontMetrics().height() + 8; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().button());
        const QHeaderView *header = m_grid->horizontalHeader();
        const int frozenRight = m_grid->frozenWidth();
        const auto cell = [&](int logical, int x) {
            const QRect r(x, 0, header->sectionSize(logical), height());
            p.setPen(palette().mid().color());
            p.drawRect(r.adjusted(0, 0, -1, -1));
            const bool sum = m_grid->m_sums.contains(key(m_grid->dataset()->columnName(logical)));
            p.setPen(palette().buttonText().color());
            p.drawText(r.adjusted(4, 0, -4, 0), (sum ? Qt::AlignRight : Qt::AlignHCenter) | Qt::AlignVCenter,
                       m_grid->footerTextAt(logical));
        };
        p.save();
        p.setClipRect(QRect(frozenRight, 0, width() - frozenRight, height()));
        for (int logical = 0; logical < header->count(); ++logical)
            if (!header->isSectionHidden(logical) && !m_grid->isFrozenSection(logical))
                cell(logical, header->sectionViewportPosition(logical));
        p.restore();
        for (int logical = 0; logical < header->count(); ++logical)
            if (!header->isSectionHidden(logical) && m_grid->isFrozenSection(logical))
                cell(logical, header->sectionPosition(logical));
    }

private:
    DataGrid *m_grid;
};

DataGrid::DataGrid(store::Dataset *dataset, QWidget *parent)
    : QTableView(parent), m_model(new store::DatasetModel(dataset, this)), m_delegate(new GridDelegate(this))
{
    setProperty("grid", true);
    m_exportAction = new QAction(QStringLiteral("导出到Excel..."), this);
    connect(m_exportAction, &QAction::triggered, this, [this] {
        if (platform::MessageService *m = messages())
            exportWithDialog(*this, *m);
    });
    setUpView(*this);
    m_frozen = new FrozenColumns(this);
    m_frozen->hide();
    // The rows take the font's height before the model's rows are laid out: sizing them afterwards
    // walks every row of a long list in both views (0.12 s at a million rows).
    QFont f = font();
    f.setPointSize(9);
    setFont(f);
    applyRowHeight();

    setModel(m_model);
    setItemDelegate(m_delegate);
    m_frozen->setModel(m_model);
    m_frozen->setSelectionModel(selectionModel());
    viewport()->stackUnder(m_frozen);

    m_footer = new GridFooter(this);
    m_footer->hide();
    applyTitleHeight();

    connect(m_frozen->verticalScrollBar(), &QScrollBar::valueChanged, verticalScrollBar(), &QScrollBar::setValue);
    connect(verticalScrollBar(), &QScrollBar::valueChanged, m_frozen->verticalScrollBar(), &QScrollBar::setValue);
    connect(horizontalScrollBar(), &QScrollBar::valueChanged, m_footer, qOverload<>(&QWidget::update));
    // Titles are dragged to put the columns in another order; the overlay follows the grid.
    horizontalHeader()->setSectionsMovable(true);
    connect(horizontalHeader(), &QHeaderView::sectionMoved, this, [this] {
        m_layoutChanged = m_layoutChanged || !m_arranging;
        syncFrozen();
    });
    connect(horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        m_layoutChanged = m_layoutChanged || !m_arranging;
        if (isFrozenSection(logical)) {
            m_frozen->horizontalHeader()->resizeSection(logical, size);
            placeOverlays();
        }
        m_footer->update();
    });
    // A column resized in the overlay takes that width in the grid. The overlay hides the columns
    // that are not frozen by sizing them to 0 first: those keep their width in the grid.
    connect(m_frozen->horizontalHeader(), &QHeaderView::sectionResized, this, [this](int logical, int, int size) {
        if (size > 0)
            horizontalHeader()->resizeSection(logical, size);
    });
    connect(m_frozen, &QTableView::clicked, this, &QTableView::clicked);
    connect(m_frozen, &QTableView::doubleClicked, this, &QTableView::doubleClicked);
    connect(this, &QTableView::doubleClicked, this, [this](const QModelIndex &index) { emit rowChosen(index.row()); });

    connect(m_model, &QAbstractItemModel::modelAboutToBeReset, this, &DataGrid::keepLayout); // a closed list has no columns
    connect(m_model, &QAbstractItemModel::modelReset, this, &DataGrid::onModelReset);
    connect(m_model, &QAbstractItemModel::dataChanged, this, &DataGrid::recomputeSums);
    connect(m_model, &QAbstractItemModel::headerDataChanged, this, &DataGrid::applyTitleHeight);
    connect(dataset, &store::Dataset::currentChanged, this, &DataGrid::followDataset);
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, &DataGrid::onCurrentRowChanged);

    onModelReset();
    followDataset();
}

DataGrid::~DataGrid() { keepLayout(); }

store::Dataset *DataGrid::dataset() const { return m_model->dataset(); }

int DataGrid::logicalIndex(const QString &column) const { return dataset() ? dataset()->columnIndex(column) : -1; }

const DataGrid::ColumnState *DataGrid::listed(const QString &column) const
{
    for (const ColumnState &c : m_columns)
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// ---- columns and titles ----

void DataGrid::setColumns(const QVector<GridColumn> &columns)
{
    m_columns.clear();
    for (const GridColumn &c : columns) {
        m_columns.push_back({c.column, c.width, false});
        if (!c.title.isEmpty())
            m_model->setTitle(c.column, titleLines(c.title));
    }
    applyColumns();
}

void DataGrid::onModelReset()
{
    // The header keeps its sections while the column count stays; a closed dataset clears them.
    if (m_model->columnCount() != m_appliedColumnCount)
        applyColumns();
    recomputeSums();
    if (m_sortable)
        showSortIndicator();
}

void DataGrid::applyColumns()
{
    QHeaderView *header = horizontalHeader();
    m_appliedColumnCount = m_model->columnCount();
    if (m_appliedColumnCount == 0)
        return;
    const QScopedValueRollback arranging(m_arranging, true);
    if (m_columns.isEmpty()) {
        for (int i = 0; i < header->count(); ++i)
            header->setSectionHidden(i, false);
    } else {
        for (int i = 0; i < header->count(); ++i)
            header->setSectionHidden(i, true);
        int visual = 0;
        for (const ColumnState &c : std::as_const(m_columns)) {
            const int logical = logicalIndex(c.column);
            if (logical < 0)
                continue;
            header->moveSection(header->visualIndex(logical), visual++);
            header->setSectionHidden(logical, c.hidden);
            header->resizeSection(logical, c.width > 0 ? c.width : header->defaultSectionSize());
        }
    }
    applyLayout();
    applyTitleHeight();
    syncFrozen();
}

// ---- the remembered layout ----

void DataGrid::rememberLayout(platform::Settings *settings, const QString &key)
{
    keepLayout(); // under the key it had
    m_layoutSettings = settings;
    m_layoutKey = key;
    m_layout.clear();
    m_layoutKept.clear();
    m_layoutChanged = false;
    if (!settings)
        return;
    m_layoutKept = settings->value(QStringLiteral("GridLayouts"), key);
    for (const QString &entry : m_layoutKept.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        m_layout.push_back({entry.section(QLatin1Char('='), 0, 0), entry.section(QLatin1Char('='), 1).toInt()});
    if (!m_layout.isEmpty() && m_appliedColumnCount > 0)
        applyColumns();
}

// The remembered columns come first, in their order and widths; a column the grid does not
// list (any more) is passed over, one it lists beyond them keeps its place after them.
void DataGrid::applyLayout()
{
    QHeaderView *header = horizontalHeader();
    int visual = 0;
    for (const auto &[column, width] : std::as_const(m_layout)) {
        const int logical = logicalIndex(column);
        if (logical < 0 || (!m_columns.isEmpty() && !listed(column)))
            continue;
        header->moveSection(header->visualIndex(logical), visual++);
        if (width > 0)
            header->resizeSection(logical, width);
    }
}

QString DataGrid::layoutText() const
{
    const QHeaderView *header = horizontalHeader();
    QStringList entries;
    bool defined = true;
    int definedVisual = 0;
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        const QString column = dataset()->columnName(logical);
        const ColumnState *c = listed(column);
        if (!m_columns.isEmpty() && !c)
            continue;
        const int definedWidth = c && c->width > 0 ? c->width : header->defaultSectionSize();
        // A hidden column keeps the width it was remembered with; a stretched last one has none.
        int width = header->isSectionHidden(logical) ? 0 : header->sectionSize(logical);
        if (width > 0 && header->stretchLastSection() && visual == header->count() - 1)
            width = 0;
        if (width == 0)
            for (const auto &[kept, keptWidth] : m_layout)
                if (kept.compare(column, Qt::CaseInsensitive) == 0)
                    width = keptWidth;
        const bool inPlace = m_columns.isEmpty() ? logical == visual
                                                 : m_columns.value(definedVisual).column.compare(column, Qt::CaseInsensitive) == 0;
        defined = defined && inPlace && (width == 0 || width == definedWidth);
        ++definedVisual;
        entries << QStringLiteral("%1=%2").arg(column).arg(width);
    }
    return defined ? QString() : entries.join(QLatin1Char(';'));
}

void DataGrid::keepLayout()
{
    if (!m_layoutSettings || !m_layoutChanged || !dataset() || m_appliedColumnCount == 0 || horizontalHeader()->count() == 0)
        return;
    m_layoutChanged = false;
    const QString text = layoutText();
    if (text == m_layoutKept)
        return;
    m_layoutKept = text;
    if (text.isEmpty())
        m_layoutSettings->removeValue(QStringLiteral("GridLayouts"), m_layoutKey);
    else
        m_layoutSettings->setValue(QStringLiteral("GridLayouts"), m_layoutKey, text);
}

void DataGrid::hideEvent(QHideEvent *event)
{
    keepLayout();
    QTableView::hideEvent(event);
}

void DataGrid::setSortable(bool sortable)
{
    m_sortable = sortable && dataset() && dataset()->canSort();
    for (QHeaderView *header : {horizontalHeader(), m_frozen->horizontalHeader()}) {
        header->setSectionsClickable(m_sortable);
        header->setSortIndicatorShown(m_sortable);
        disconnect(header, &QHeaderView::sectionClicked, this, nullptr);
        if (m_sortable)
            connect(header, &QHeaderView::sectionClicked, this, [this](int logical) { sortBy(dataset()->columnName(logical)); });
    }
    showSortIndicator();
}

void DataGrid::sortBy(const QString &column)
{
    store::Dataset *rows = dataset();
    if (m_sortable && rows && !rows->isEditing() && rows->columnIndex(column) >= 0) {
        const bool rising = rows->sortColumn().compare(column, Qt::CaseInsensitive) != 0 || rows->sortOrder() == Qt::DescendingOrder;
        rows->setSorting(column, rising ? Qt::AscendingOrder : Qt::DescendingOrder);
        if (rows->isOpen())
            rows->refresh(false); // from the top of the sorted list
    }
    showSortIndicator(); // the header may have turned its own
}

// The headers show the dataset's sorting, whatever a click on them turned.
void DataGrid::showSortIndicator()
{
    store::Dataset *rows = dataset();
    const int logical = m_sortable && rows ? rows->columnIndex(rows->sortColumn()) : -1;
    for (QHeaderView *header : {horizontalHeader(), m_frozen->horizontalHeader()}) {
        if (logical >= 0)
            header->setSortIndicator(logical, rows->sortOrder());
        else
            header->setSortIndicator(-1, Qt::AscendingOrder);
    }
}

QStringList DataGrid::shownColumns() const
{
    QStringList names;
    const QHeaderView *header = horizontalHeader();
    if (m_appliedColumnCount == 0) {
        for (const ColumnState &c : m_columns)
            if (!c.hidden)
                names << c.column;
        return names;
    }
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            names << dataset()->columnName(logical);
    }
    return names;
}

bool DataGrid::isColumnShown(const QString &column) const
{
    if (m_appliedColumnCount == 0) { // not open yet: as set up
        const ColumnState *c = listed(column);
        return c && !c->hidden;
    }
    const int logical = logicalIndex(column);
    return logical >= 0 && !horizontalHeader()->isSectionHidden(logical);
}

void DataGrid::setColumnShown(const QString &column, bool shown)
{
    for (ColumnState &c : m_columns)
        if (c.column.compare(column, Qt::CaseInsensitive) == 0)
            c.hidden = !shown;
    const int logical = logicalIndex(column);
    if (logical < 0 || (!m_columns.isEmpty() && !listed(column)))
        return;
    horizontalHeader()->setSectionHidden(logical, !shown);
    applyTitleHeight();
    syncFrozen();
}

void DataGrid::setTitle(const QString &column, const QString &title) { m_model->setTitle(column, titleLines(title)); }

QString DataGrid::title(const QString &column) const
{
    const int logical = logicalIndex(column);
    if (logical < 0)
        return {};
    return m_model->headerData(logical, Qt::Horizontal).toString().replace(QLatin1Char('\n'), QLatin1Char('\r'));
}

void DataGrid::setTitleLines(int lines)
{
    m_titleLines = std::max(1, lines);
    applyTitleHeight();
}

void DataGrid::applyTitleHeight()
{
    const QHeaderView *header = horizontalHeader();
    int lines = m_titleLines;
    for (int logical = 0; logical < header->count(); ++logical)
        if (!header->isSectionHidden(logical))
            lines = std::max(lines, int(m_model->headerData(logical, Qt::Horizontal).toString().count(QLatin1Char('\n'))) + 1);
    const int height = lines * header->fontMetrics().lineSpacing() + 8;
    horizontalHeader()->setFixedHeight(height);
    m_frozen->horizontalHeader()->setFixedHeight(height);
    updateGeometries();
}

void DataGrid::applyRowHeight()
{
    const int height = fontMetrics().height() + 6;
    for (QTableView *view : {static_cast<QTableView *>(this), static_cast<QTableView *>(m_frozen)}) {
        QHeaderView *rows = view ? view->verticalHeader() : nullptr;
        // Each change walks every row laid out; one that changes nothing is left alone.
        if (rows && rows->minimumSectionSize() != height)
            rows->setMinimumSectionSize(height);
        if (rows && rows->defaultSectionSize() != height)
            rows->setDefaultSectionSize(height);
    }
}

void DataGrid::changeEvent(QEvent *event)
{
    QTableView::changeEvent(event);
    if (event->type() == QEvent::FontChange) {
        applyRowHeight();
        applyTitleHeight();
    }
}

// ---- footer ----

void DataGrid::setFooterSums(const QStringList &columns)
{
    m_sumColumns = columns;
    if (store::Dataset *rows = dataset())
        rows->setSummedColumns(columns); // read with the row count when the rows are next read
    recomputeSums();
}

void DataGrid::setFooterText(const QString &column, const QString &text)
{
    if (text.isEmpty())
        m_footerTexts.remove(key(column));
    else
        m_footerTexts.insert(key(column), text);
    recomputeSums();
}

QString DataGrid::footerText(const QString &column) const
{
    if (const auto it = m_sums.constFind(key(column)); it != m_sums.constEnd())
        return *it;
    return m_footerTexts.value(key(column));
}

QString DataGrid::footerTextAt(int logical) const { return footerText(dataset()->columnName(logical)); }

store::Money DataGrid::footerSum(const QString &column) const
{
    const int logical = logicalIndex(column);
    return logical < 0 ? store::Money() : dataset()->columnSum(logical).total;
}

QString DataGrid::sumText(int logical, const store::Dataset::ColumnSum &sum) const
{
    const store::Dataset *ds = dataset();
    switch (ds->columnType(logical)) {
    case store::ColumnType::Money:
        return sum.total.toDisplayString();
    case store::ColumnType::Integer:
    case store::ColumnType::Number:
        return sum.total.toPlainString();
    default: // values of a statement: integers stay integers, anything else is money
        return sum.whole ? sum.total.toPlainString() : sum.total.toDisplayString();
    }
}

void DataGrid::recomputeSums()
{
    m_sums.clear();
    QVector<int> logicals;
    for (const QString &column : std::as_const(m_sumColumns))
        logicals << logicalIndex(column);
    const QVector<store::Dataset::ColumnSum> sums = dataset()->columnSums(logicals); // one pass
    for (int i = 0; i < logicals.size(); ++i)
        if (logicals[i] >= 0)
            m_sums.insert(key(m_sumColumns[i]), sumText(logicals[i], sums[i]));
    const bool shown = !m_sumColumns.isEmpty() || !m_footerTexts.isEmpty();
    if (shown == m_footer->isHidden()) {
        m_footer->setVisible(shown);
        updateGeometries();
    }
    m_footer->update();
}

// ---- frozen columns ----

void DataGrid::freezeColumns(int count)
{
    m_frozenCount = std::max(0, count);
    syncFrozen();
    viewport()->update();
}

bool DataGrid::isFrozenSection(int logical) const
{
    return !m_frozen->isHidden() && !m_frozen->horizontalHeader()->isSectionHidden(logical);
}

int DataGrid::frozenWidth() const { return !m_frozen->isHidden() ? m_frozen->horizontalHeader()->length() : 0; }

void DataGrid::syncFrozen()
{
    QHeaderView *source = horizontalHeader();
    QHeaderView *target = m_frozen->horizontalHeader();
    int shown = 0;
    for (int visual = 0; visual < source->count(); ++visual) {
        const int logical = source->logicalIndex(visual);
        if (target->visualIndex(logical) != visual)
            target->moveSection(target->visualIndex(logical), visual);
        const bool visible = !source->isSectionHidden(logical);
        target->setSectionHidden(logical, !(visible && shown < m_frozenCount));
        if (visible) {
            target->resizeSection(logical, source->sectionSize(logical));
            ++shown;
        }
    }
    m_frozen->setVisible(m_frozenCount > 0 && shown > 0);
    m_frozen->setEditTriggers(editTriggers());
    m_frozen->setSelectionBehavior(selectionBehavior());
    placeOverlays();
    m_footer->update();
}

void DataGrid::updateGeometries()
{
    QTableView::updateGeometries();
    // The footer takes a strip of the viewport's bottom edge (the base resets the margins).
    const int footer = m_footer && !m_footer->isHidden() ? m_footer->preferredHeight() : 0;
    const QMargins margins = viewportMargins();
    if (margins.bottom() != footer)
        setViewportMargins(margins.left(), margins.top(), margins.right(), footer);
    placeOverlays();
}

void DataGrid::placeOverlays()
{
    if (!m_footer || !m_frozen)
        return;
    const QRect area = viewport()->geometry();
    m_footer->setGeometry(area.left(), area.bottom() + 1, area.width(), m_footer->preferredHeight());
    if (!m_frozen->isHidden()) {
        const int header = horizontalHeader()->height();
        m_frozen->setGeometry(area.left(), area.top() - header, std::min(frozenWidth(), area.width()), area.height() + header);
    }
}

void DataGrid::scrollTo(const QModelIndex &index, ScrollHint hint)
{
    if (!index.isValid() || !m_frozen || m_frozen->isHidden()) {
        QTableView::scrollTo(index, hint);
        return;
    }
    QScrollBar *bar = horizontalScrollBar();
    const int kept = bar->value();
    QTableView::scrollTo(index, hint);
    if (isFrozenSection(index.column())) {
        bar->setValue(kept); // frozen cells never scroll sideways
        return;
    }
    const int left = columnViewportPosition(index.column());
    if (left < frozenWidth())
        bar->setValue(bar->value() - (frozenWidth() - left)); // not hidden under the frozen ones
}

// ---- widths ----

// Fits the columns to the grid's own width: each column first takes the width of its contents
// and title, then the columns share out what is left of the grid's width in proportion, so
// nothing is cut off and no empty band is left at the right.
void DataGrid::bestFitWidths()
{
    QHeaderView *header = horizontalHeader();
    QVector<int> shown;
    int total = 0;
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        resizeColumnToContents(logical);
        shown << logical;
        total += header->sectionSize(logical);
    }
    const int room = viewport()->width();
    if (shown.isEmpty() || total <= 0 || total >= room)
        return;
    int given = 0;
    for (int i = 0; i < shown.size(); ++i) {
        const int width = header->sectionSize(shown[i]);
        const int extra = i + 1 < shown.size() ? (room - total) * width / total : room - total - given;
        given += extra;
        header->resizeSection(shown[i], width + extra);
    }
}

void DataGrid::restoreWidths()
{
    m_layout.clear();
    applyColumns(); // the defined order
    const QScopedValueRollback arranging(m_arranging, true);
    QHeaderView *header = horizontalHeader();
    for (int logical = 0; logical < header->count(); ++logical) {
        if (header->isSectionHidden(logical))
            continue;
        const ColumnState *c = listed(dataset()->columnName(logical));
        header->resizeSection(logical, c && c->width > 0 ? c->width : header->defaultSectionSize());
    }
    m_layoutChanged = false;
    if (m_layoutSettings && !m_layoutKept.isEmpty())
        m_layoutSettings->removeValue(QStringLiteral("GridLayouts"), m_layoutKey);
    m_layoutKept.clear();
}

// ---- editing ----

void DataGrid::setReadOnly(bool readOnly)
{
    // Leaving edit mode keeps what was typed, unless it was refused (the edit is being cancelled).
    if (readOnly && !refusedEditor())
        commitEdit();
    if (readOnly)
        discardEdit();
    m_readOnly = readOnly;
    m_model->setReadOnly(readOnly);
    setEditTriggers(readOnly ? NoEditTriggers
                             : EditTriggers(DoubleClicked | SelectedClicked | EditKeyPressed | AnyKeyPressed));
    // Lists select whole rows; a grid being edited works cell by cell.
    setSelectionBehavior(readOnly ? SelectRows : SelectItems);
    syncFrozen();
    followDataset();
    viewport()->update();
    m_frozen->viewport()->update();
}

void DataGrid::setColumnReadOnly(const QString &column, bool readOnly)
{
    if (readOnly)
        m_lockedColumns.insert(key(column), true);
    else
        m_lockedColumns.remove(key(column));
}

bool DataGrid::isColumnReadOnly(const QString &column) const { return m_lockedColumns.contains(key(column)); }

void DataGrid::setColumnPick(const QString &column, std::function<void()> pick)
{
    if (pick)
        m_picks.insert(key(column), std::move(pick));
    else
        m_picks.remove(key(column));
}

bool DataGrid::hasColumnPick(const QString &column) const { return m_picks.contains(key(column)); }

void DataGrid::setColumnLookup(const QString &column, std::function<bool(const QString &)> lookup)
{
    if (lookup)
        m_lookups.insert(key(column), std::move(lookup));
    else
        m_lookups.remove(key(column));
}

bool DataGrid::hasColumnLookup(const QString &column) const { return m_lookups.contains(key(column)); }

void DataGrid::focusCell(const QString &column)
{
    const int logical = logicalIndex(column);
    const int row = dataset()->currentRow();
    if (logical < 0 || row < 0)
        return;
    const QModelIndex index = m_model->index(row, logical);
    setCurrentIndex(index);
    scrollTo(index);
    setFocus(Qt::OtherFocusReason);
}

QModelIndex DataGrid::nextEntry(const QModelIndex &from, int step) const
{
    const QHeaderView *header = horizontalHeader();
    int row = from.row();
    int visual = header->visualIndex(from.column());
    for (;;) {
        visual += step;
        if (visual < 0 || visual >= header->count()) {
            row += step;
            if (row < 0 || row >= rowCount())
                return from;
            visual = step > 0 ? 0 : header->count() - 1;
        }
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical) && takesInput(logical))
            return m_model->index(row, logical);
    }
}

void DataGrid::moveToEntry(int step)
{
    const QModelIndex next = nextEntry(currentIndex(), step);
    if (next == currentIndex())
        return;
    setCurrentIndex(next);
    scrollTo(next);
    if (currentIndex() == next) // a row that cannot be left keeps the grid where it was
        emit cellReached(next);
}

// In edit mode Tab and the arrows' neighbours skip the cells that take no input.
QModelIndex DataGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    if (m_readOnly || !currentIndex().isValid() || (action != MoveNext && action != MovePrevious))
        return QTableView::moveCursor(action, modifiers);
    return nextEntry(currentIndex(), action == MoveNext ? 1 : -1);
}

namespace {
bool isPickKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_F2 && event->modifiers() == Qt::NoModifier)
           || (event->key() == Qt::Key_Down && event->modifiers() == Qt::AltModifier);
}
bool isReturnKey(const QKeyEvent *event)
{
    return (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
           && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}
} // namespace

// In edit mode Return moves on to the next cell that takes input, and F2 and Alt+Down open a cell's
// dialog where it has one (elsewhere F2 opens the cell's editor).
void DataGrid::keyPressEvent(QKeyEvent *event)
{
    if (m_readOnly && isReturnKey(event) && currentIndex().isValid()
        && isSignalConnected(QMetaMethod::fromSignal(&DataGrid::rowChosen))) {
        emit rowChosen(currentIndex().row());
        return;
    }
    if (!m_readOnly && currentIndex().isValid()) {
        if (isReturnKey(event)) {
            moveToEntry(1);
            return;
        }
        if (isPickKey(event) && hasColumnPick(currentColumn())) {
            runPick(currentColumn());
            return;
        }
        // Typing into a cell that takes nothing is said, never dropped without a word.
        const QString text = event->text();
        const bool typing = !text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace()
                            && !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const int logical = currentIndex().column();
        if (typing && !takesInput(logical) && dataset()->columnType(logical) != store::ColumnType::Boolean) {
            if (platform::MessageService *service = messages())
                service->show({QStringLiteral("此格不能输入！"), QStringLiteral("提示信息"), platform::MessageIcon::Warning});
            return;
        }
    }
    const QModelIndex before = currentIndex();
    QTableView::keyPressEvent(event);
    if (!m_readOnly && currentIndex() != before && currentIndex().isValid() && state() != EditingState)
        emit cellReached(currentIndex());
}

void DataGrid::focusInEvent(QFocusEvent *event)
{
    QTableView::focusInEvent(event);
    const bool byTab = event->reason() == Qt::TabFocusReason || event->reason() == Qt::BacktabFocusReason;
    if (byTab && !m_readOnly && currentIndex().isValid())
        emit cellReached(currentIndex());
}

// Return and Tab finish the edit (a refused text stays in edit) and move on; F2 and Alt+Down open
// the cell's dialog, after what was typed has been looked up.
bool DataGrid::editorKey(QKeyEvent *event)
{
    const bool back = event->key() == Qt::Key_Backtab || (event->key() == Qt::Key_Tab && event->modifiers() == Qt::ShiftModifier);
    const bool tab = event->key() == Qt::Key_Tab && event->modifiers() == Qt::NoModifier;
    if (isReturnKey(event) || tab || back) {
        if (commitEdit())
            moveToEntry(back ? -1 : 1);
        return true;
    }
    const QString column = currentColumn();
    if (!isPickKey(event) || !hasColumnPick(column))
        return false;
    const bool typed = m_delegate->openedChanged() || m_frozen->delegate()->openedChanged();
    if (commitEdit() && !typed)
        QMetaObject::invokeMethod(this, [this, column] { runPick(column); }, Qt::QueuedConnection);
    return true;
}

// Whether a cell of the column opens an editor: check boxes toggle in place, locked columns
// open one only for their pick button.
bool DataGrid::takesInput(int logical) const
{
    const QString column = dataset()->columnName(logical);
    return !m_readOnly && dataset()->columnType(logical) != store::ColumnType::Boolean
           && (!isColumnReadOnly(column) || hasColumnPick(column));
}

void DataGrid::runPick(const QString &column)
{
    const auto it = m_picks.constFind(key(column));
    if (it != m_picks.constEnd() && !m_readOnly)
        (*it)();
}

QWidget *DataGrid::openEditor(const QString &column)
{
    const int logical = logicalIndex(column);
    const int row = dataset()->currentRow();
    if (logical < 0 || row < 0 || !isColumnShown(column) || !takesInput(logical))
        return nullptr;
    commitEdit();
    const QModelIndex index = m_model->index(row, logical);
    setCurrentIndex(index);
    const bool frozen = isFrozenSection(logical);
    GridDelegate *delegate = frozen ? m_frozen->delegate() : m_delegate;
    delegate->forgetEditor();
    if (frozen)
        m_frozen->edit(index);
    else
        edit(index);
    return delegate->openedEditor();
}

bool DataGrid::commitEdit()
{
    m_delegate->finishEditing();
    m_frozen->delegate()->finishEditing();
    return !m_delegate->openedEditor() && !m_frozen->delegate()->openedEditor();
}

bool DataGrid::finishTyping() { return commitEdit(); }

void DataGrid::discardEdit()
{
    for (GridDelegate *delegate : {m_delegate, m_frozen->delegate()})
        if (QWidget *editor = delegate->openedEditor()) {
            delegate->forgetEditor();
            if (m_keep == editor)
                m_keep = nullptr;
            emit delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        }
}

QWidget *DataGrid::refusedEditor() const
{
    const std::pair<const QAbstractItemView *, GridDelegate *> views[] = {{this, m_delegate}, {m_frozen, m_frozen->delegate()}};
    for (const auto &[view, delegate] : views)
        if (QWidget *editor = delegate->openedEditor()) {
            const QModelIndex index = view->indexAt(editor->geometry().center());
            if (index.isValid() && !delegate->checkTyped(editor, index))
                return editor;
        }
    return nullptr;
}

// A click on the cell that is already selected opens its editor at once. (The item views wait a
// double-click interval first, and the outcome of the next input would depend on its timing.)
QAbstractItemView::EditTrigger DataGrid::withoutDelay(EditTrigger trigger)
{
    return trigger == SelectedClicked ? EditKeyPressed : trigger;
}

bool DataGrid::edit(const QModelIndex &index, EditTrigger trigger, QEvent *event)
{
    return QTableView::edit(index, withoutDelay(trigger), event);
}

void DataGrid::mousePressEvent(QMouseEvent *event)
{
    // A click elsewhere finishes the open edit first; a refused text keeps the cell in edit.
    if (!finishTyping())
        return;
    QTableView::mousePressEvent(event);
}

void DataGrid::setMessages(platform::MessageService *messages) { m_messages = messages; }

platform::MessageService *DataGrid::messages() const
{
    return m_messages ? m_messages : ChildWindow::messagesFor(this);
}

// Whether the text of EDITOR (open in VIEW) may be written. A refused text is told once through
// the message service and leaves the editor open, with the focus, on its cell.
bool DataGrid::acceptTyped(QAbstractItemView *view, GridDelegate *delegate, QWidget *editor)
{
    if (m_refused == editor) // being told already; the editor stays
        return false;
    const QModelIndex index = view->indexAt(editor->geometry().center());
    if (index.isValid() && delegate->looksUp(index) && delegate->typedInto(editor))
        return lookUpTyped(delegate, editor, index);
    const store::Outcome typed = index.isValid() ? delegate->checkTyped(editor, index) : store::Outcome();
    if (typed) {
        if (m_keep == editor)
            m_keep = nullptr;
        return true;
    }
    // The close that follows this commit leaves the editor open.
    delegate->keepEditor(editor);
    m_keep = editor;
    if (m_quiet)
        return false;
    m_refused = editor;
    if (platform::MessageService *service = messages())
        service->show({typed.error(), QStringLiteral("提示信息"), platform::MessageIcon::Warning});
    m_refused = nullptr;
    delegate->keepEditor(editor);
    m_keep = editor;
    editor->setFocus();
    if (QLineEdit *edit = lineEditOf(editor))
        edit->selectAll();
    return false;
}

// A text typed into a lookup column goes to its lookup, which fills the row. Its dialogs and messages
// take the focus and so finish the edit again meanwhile: the editor stays open until it is answered,
// and stays in edit when the text was not taken. Leaving the cell (the focus going elsewhere) keeps
// the text quietly; it is looked up when the edit is finished.
bool DataGrid::lookUpTyped(GridDelegate *delegate, QWidget *editor, const QModelIndex &index)
{
    delegate->keepEditor(editor);
    m_keep = editor;
    if (m_quiet)
        return false;
    const auto lookup = m_lookups.value(key(dataset()->columnName(index.column())));
    m_refused = editor;
    const bool taken = lookup(lineEditOf(editor)->text());
    m_refused = nullptr;
    if (taken) {
        if (delegate->openedEditor() == editor)
            delegate->forgetEditor();
        m_keep = nullptr;
        return true;
    }
    delegate->keepEditor(editor);
    m_keep = editor;
    editor->setFocus();
    if (QLineEdit *edit = lineEditOf(editor))
        edit->selectAll();
    return false;
}

bool DataGrid::keepRefused(GridDelegate *delegate, QWidget *editor)
{
    if (m_refused == editor || m_keep == editor) {
        if (m_keep == editor)
            m_keep = nullptr;
        delegate->keepEditor(editor);
        return true;
    }
    return false;
}

void DataGrid::commitData(QWidget *editor)
{
    if (acceptTyped(this, m_delegate, editor))
        QTableView::commitData(editor);
}

void DataGrid::closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!keepRefused(m_delegate, editor))
        QTableView::closeEditor(editor, hint);
}

QString DataGrid::editText(const QModelIndex &index) const
{
    const QVariant value = dataset()->valueAt(index.row(), index.column());
    if (dataset()->columnType(index.column()) == store::ColumnType::Money) // all four decimals
        return value.isNull() ? QString() : store::Money::fromVariant(value).toPlainString();
    return m_model->displayText(index.row(), index.column());
}

// ---- rows ----

int DataGrid::rowCount() const { return m_model->rowCount(); }

QString DataGrid::cellText(int row, const QString &column) const
{
    const int logical = logicalIndex(column);
    if (logical < 0 || row < 0 || row >= rowCount())
        return {};
    return m_model->displayText(row, logical);
}

QString DataGrid::currentColumn() const
{
    return currentIndex().isValid() ? dataset()->columnName(currentIndex().column()) : QString();
}

void DataGrid::followDataset()
{
    if (m_following)
        return;
    m_following = true;
    const int row = dataset()->currentRow();
    if (row < 0 || row >= rowCount()) {
        selectionModel()->clear();
    } else {
        int column = currentIndex().isValid() ? currentIndex().column() : -1;
        if (column < 0 || horizontalHeader()->isSectionHidden(column)) {
            const QStringList shown = shownColumns();
            column = shown.isEmpty() ? 0 : logicalIndex(shown.front());
        }
        const QModelIndex index = m_model->index(row, column);
        QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
        if (selectionBehavior() == SelectRows)
            flags |= QItemSelectionModel::Rows;
        selectionModel()->setCurrentIndex(index, flags);
        scrollTo(index);
    }
    m_following = false;
}

void DataGrid::onCurrentRowChanged(const QModelIndex &current)
{
    if (m_following || !current.isValid() || current.row() == dataset()->currentRow())
        return;
    // A row that cannot be left (its post is refused) keeps the grid where it was.
    if (!dataset()->setCurrentRow(current.row()))
        QMetaObject::invokeMethod(this, &DataGrid::followDataset, Qt::QueuedConnection);
}

void DataGrid::setRowColour(std::function<QColor(int row)> colour)
{
    m_rowColour = std::move(colour);
    viewport()->update();
    m_frozen->viewport()->update();
}

void DataGrid::setColumnColour(const QString &column, const QColor &colour)
{
    m_columnColours.insert(key(column), colour);
    viewport()->update();
    m_frozen->viewport()->update();
}

void DataGrid::setContextMenu(QMenu *menu)
{
    if (m_contextMenu)
        for (QAction *action : m_contextMenu->actions())
            removeAction(action);
    m_contextMenu = menu;
    if (menu)
        addActions(menu->actions()); // their shortcuts work while the grid has the focus
}

void DataGrid::contextMenuEvent(QContextMenuEvent *event) { showContextMenu(event->globalPos()); }

QList<QAction *> DataGrid::contextActions() const
{
    QList<QAction *> actions = m_contextMenu ? m_contextMenu->actions() : QList<QAction *>();
    return actions << m_exportAction;
}

void DataGrid::showContextMenu(const QPoint &globalPos)
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    if (m_contextMenu)
        menu->addActions(m_contextMenu->actions());
    if (!menu->isEmpty())
        menu->addSeparator();
    menu->addAction(m_exportAction);
    menu->popup(globalPos);
}

} // namespace components
