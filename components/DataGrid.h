#pragma once
// DataGrid: the data-aware grid of every window. It shows the rows of one dataset through a
// model of its own, with chosen columns and multi-line centred titles, a footer row of sums,
// frozen leading columns, best-fit widths, per-column locks and pick buttons, row colours and a
// context menu. Its current row and the dataset's current row follow each other. The dataset
// outlives the grid.

#include "GridColumn.h"

#include "store/Dataset.h"
#include "store/Money.h"

#include <QHash>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <QVector>

#include <functional>

namespace platform {
class MessageService;
class Settings;
} // namespace platform

namespace store {
class Dataset;
class DatasetModel;
} // namespace store

namespace components {

class FrozenColumns;
class GridDelegate;
class GridFooter;

class DataGrid final : public QTableView {
    Q_OBJECT
public:
    explicit DataGrid(store::Dataset *dataset, QWidget *parent = nullptr);
    ~DataGrid() override;

    store::Dataset *dataset() const;
    store::DatasetModel *datasetModel() const { return m_model; }

    // Columns and titles. Only the listed columns are shown, in that order; without a list every
    // column of the dataset is shown under its label.
    void setColumns(const QVector<GridColumn> &columns);
    QStringList shownColumns() const; // in display order
    bool isColumnShown(const QString &column) const;
    void setColumnShown(const QString &column, bool shown); // a listed column only
    void setTitle(const QString &column, const QString &title);
    QString title(const QString &column) const; // its lines joined by "\r"
    // The title row is at least LINES lines high (it grows with the longest title anyway).
    void setTitleLines(int lines);

    // Footer row: sums under COLUMNS (money ",0.00", integers as integers), fixed texts
    // ("合计") under others. The footer is shown while it has something to show.
    void setFooterSums(const QStringList &columns);
    void setFooterText(const QString &column, const QString &text);
    QString footerText(const QString &column) const;
    store::Money footerSum(const QString &column) const; // exact, over the rows as they stand

    // The first COUNT shown columns stay in place while the others scroll.
    void freezeColumns(int count);
    void unfreeze() { freezeColumns(0); }
    int frozenCount() const { return m_frozenCount; }

    void bestFitWidths(); // every shown column fitted to its contents and title
    // Back to the order and widths of setColumns (or the default); a remembered layout is forgotten.
    void restoreWidths();

    // The columns' order and widths as the user leaves them (titles dragged, edges moved, best
    // fit) are kept in SETTINGS under KEY, and a grid given the same key later shows them so
    // again; nullptr keeps nothing. Columns the grid no longer lists are passed over.
    void rememberLayout(platform::Settings *settings, const QString &key);

    // Editing. A read-only grid opens no editors; an editable one writes typed cells into the
    // dataset (which starts editing the row by itself). Locked columns stay read-only.
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return m_readOnly; }
    void setColumnReadOnly(const QString &column, bool readOnly);
    bool isColumnReadOnly(const QString &column) const;
    // Gives the cells of COLUMN a pick button ("...") that runs PICK on the current row while the
    // grid is editable; an empty function removes it.
    void setColumnPick(const QString &column, std::function<void()> pick);
    bool hasColumnPick(const QString &column) const;
    // Gives the cells of COLUMN a typed text that is looked up rather than written: when the edit
    // is finished, LOOKUP gets the text, fills the row itself and says whether it took the text; a
    // text it does not take keeps the cell in edit (LOOKUP tells why). An empty function removes it.
    void setColumnLookup(const QString &column, std::function<bool(const QString &typed)> lookup);
    bool hasColumnLookup(const QString &column) const;
    // Makes the cell of COLUMN in the current row current and gives the grid the focus.
    void focusCell(const QString &column);
    // Opens the editor of COLUMN's cell in the current row; nullptr when the cell takes no input.
    QWidget *openEditor(const QString &column);
    // Writes an open cell editor into the dataset and closes it, as leaving the cell does. Text
    // that a numeric column cannot take (no number, out of range) is refused with a message and
    // the editor stays open: false then.
    bool commitEdit();
    // Whether a cell editor is still open (one that refused what was typed stays open).
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // Closes an open cell editor without writing it (an edit being cancelled).
    void discardEdit();
    // Where refusals are told; by default the message service of the child window holding the grid.
    void setMessages(platform::MessageService *messages);

    using QTableView::edit;

    // Sorting: a click on a column's title sorts the list by it, rising, and again falling (the
    // dataset sorts in the database and is read again from its first row). Off by default, and
    // while a row is edited.
    void setSortable(bool sortable);
    bool isSortable() const { return m_sortable; }
    void sortBy(const QString &column); // as a click on its title

    // Display.
    int rowCount() const;
    QString cellText(int row, const QString &column) const; // as shown, e.g. "1,234.50"
    QString currentColumn() const;
    void setRowColour(std::function<QColor(int row)> colour);
    // A column's own background; a row colour, where it gives one, paints over it.
    void setColumnColour(const QString &column, const QColor &colour);
    void setContextMenu(QMenu *menu); // nullptr detaches it
    QMenu *contextMenu() const { return m_contextMenu; }
    // What the context menu offers: the window's entries, then "导出到Excel..." (every grid).
    QList<QAction *> contextActions() const;

signals:
    // The keyboard brought the current cell to INDEX (arrows, Tab, Return), or the focus came to
    // the grid by Tab; a click is told by clicked().
    void cellReached(const QModelIndex &index);
    // ROW chosen by a double-click or, in a grid that takes no entry, by Return: what a list opens
    // from its row (a document, a type's goods). Without a receiver Return goes on to the window
    // (a dialog's default button).
    void rowChosen(int row);

protected:
    bool edit(const QModelIndex &index, EditTrigger trigger, QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void commitData(QWidget *editor) override;
    void closeEditor(QWidget *editor, QAbstractItemDelegate::EndEditHint hint) override;
    void updateGeometries() override;
    void scrollTo(const QModelIndex &index, ScrollHint hint = EnsureVisible) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void changeEvent(QEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    friend class FrozenColumns;
    friend class GridDelegate;
    friend class GridFooter;

    struct ColumnState {
        QString column;
        int width = 0;
        bool hidden = false;
    };

    int logicalIndex(const QString &column) const;
    const ColumnState *listed(const QString &column) const;
    void applyColumns();
    void applyLayout();
    QString layoutText() const; // empty while the layout is the defined one
    void keepLayout();          // writes a changed layout into the settings
    void onModelReset();
    void applyTitleHeight();
    void applyRowHeight();
    void syncFrozen();
    void placeOverlays();
    int frozenWidth() const;
    bool isFrozenSection(int logical) const;
    void followDataset();
    void onCurrentRowChanged(const QModelIndex &current);
    void recomputeSums();
    void showSortIndicator();
    bool takesInput(int logical) const;
    // The next cell after FROM (STEP 1) or before it (-1) that takes input, on into the next or
    // previous row; FROM itself where there is none.
    QModelIndex nextEntry(const QModelIndex &from, int step) const;
    void moveToEntry(int step);
    bool editorKey(QKeyEvent *event); // a key of an open cell editor that the grid handles
    bool lookUpTyped(GridDelegate *delegate, QWidget *editor, const QModelIndex &index);
    void runPick(const QString &column);
    void showContextMenu(const QPoint &globalPos);
    QString sumText(int logical, const store::Dataset::ColumnSum &sum) const;
    QString footerTextAt(int logical) const;
    QString editText(const QModelIndex &index) const;
    static EditTrigger withoutDelay(EditTrigger trigger);
    bool finishTyping();
    QWidget *refusedEditor() const;
    platform::MessageService *messages() const;
    bool acceptTyped(QAbstractItemView *view, GridDelegate *delegate, QWidget *editor);
    bool keepRefused(GridDelegate *delegate, QWidget *editor);

    store::DatasetModel *m_model;
    GridDelegate *m_delegate;
    FrozenColumns *m_frozen = nullptr;
    GridFooter *m_footer = nullptr;

    QVector<ColumnState> m_columns;
    int m_titleLines = 1;
    int m_frozenCount = 0;
    bool m_readOnly = true;
    bool m_sortable = false;
    bool m_following = false;
    int m_appliedColumnCount = 0; // header sections the column set-up was applied to
    // The remembered layout: the columns in their order, each with its width (0: the defined one).
    platform::Settings *m_layoutSettings = nullptr;
    QString m_layoutKey;
    QVector<QPair<QString, int>> m_layout;
    QString m_layoutKept;          // the text the settings hold
    bool m_arranging = false;      // the grid itself is placing its columns
    bool m_layoutChanged = false;  // moved or resized since it was last kept
    QHash<QString, bool> m_lockedColumns; // lower-case name
    QHash<QString, std::function<void()>> m_picks; // lower-case name
    QHash<QString, std::function<bool(const QString &)>> m_lookups; // lower-case name
    QStringList m_sumColumns;
    QHash<QString, QString> m_footerTexts; // lower-case name -> fixed text
    QHash<QString, QString> m_sums;        // lower-case name -> shown sum
    std::function<QColor(int)> m_rowColour;
    QHash<QString, QColor> m_columnColours;
    QPointer<QMenu> m_contextMenu;
    QAction *m_exportAction;
    platform::MessageService *m_messages = nullptr;
    QPointer<QWidget> m_refused; // an editor whose refusal is being told
    QPointer<QWidget> m_keep;    // an editor refused by the commit that comes before its close
    bool m_quiet = false;        // the focus is leaving an editor: a refusal is kept, not told
};

} // namespace components
