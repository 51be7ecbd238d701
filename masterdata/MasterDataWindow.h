#pragma once
// The master-data window: list pages on the left (categories, and the items of the selected
// category), and for each list page a page control on the right with the record inspector of
// the selected row and the row's sub-lists. Its commands (增加 修改 删除 保存 取消) come from
// the main window's toolbar and act on the visible right-hand page. Every master-data window
// is a WindowShape (the data below) plus small overrides for what is particular to it.

#include "components/ChildWindow.h"
#include "components/GridColumn.h"

#include <QHash>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>
#include <vector>

#include <functional>

class QLabel;
class QSplitter;
class QStatusBar;
class QTabWidget;

namespace components {
class DataGrid;
class RecordForm;
} // namespace components

namespace platform {
class MessageService;
}

namespace store {
class Dataset;
class DatasetSet;
class AccountSetData;
class UnitOfWork;
} // namespace store

namespace masterdata {

// The shape's settings are plain data; every member has a default, so that a window's
// configuration names only what it needs (designated initializers).

// A required field: saving stops with MESSAGE while COLUMN shows no text.
struct Check {
    QString column{};
    QString message{};
};

// An inspector item whose value is picked from another dataset's column in a "查询" dialog.
struct Lookup {
    QString column{};
    QString dataset{};
    QString sourceColumn{};
    QVector<components::GridColumn> dialogColumns{};
    QString searchLabel{}; // empty: the dialog's own
};

// An inspector item with a drop-down that also takes typed text.
struct Choice {
    QString column{};
    QStringList items{};
};

// A pick on a sub-list line: a "查询" dialog over DATASET, opened on the row whose KEY equals the
// line's TARGETKEY, that copies columns of the chosen row into the line (source -> line column).
struct LinePick {
    QString dataset{};
    QString key{};
    QString targetKey{};
    QVector<components::GridColumn> dialogColumns{};
    QVector<QPair<QString, QString>> copies{};
    QString cellColumn{}; // the line column whose cell carries the pick button; empty: none
    bool onAdd = false;   // 增加 opens the dialog at once
};

// What 修改 does on an empty list.
enum class EmptyModify { Add, Ignore, Message };

// One page of a right-hand page control: a record inspector over every column of the dataset's
// table (in table order, captioned by the columns' labels), or a grid of a sub-list.
struct PageShape {
    QString caption{};
    QString dataset{};

    // Inspector.
    QStringList hidden{};                        // stored but not shown
    QStringList readOnly{};                      // filled by the program
    QVector<QPair<QString, QString>> captions{}; // where the caption is not the column's label
    QVector<Lookup> lookups{};
    QVector<Choice> choices{};

    // Sub-list grid (a page with grid columns is a grid page).
    QVector<components::GridColumn> columns{};
    bool gridEditable = false;    // cells take input between 增加/修改 and 保存/取消 …
    QStringList lockedColumns{};  // … except these
    LinePick pick{};
    QStringList footerSums{};
    QStringList buttons{};        // under the grid, pressed while browsing: buttonPressed()

    // Commands.
    bool commandsOff = false;     // a page to look at only: every toolbar command is off
    QString deleteQuestion{};     // followed by the row's DELETECODE and "？"
    QString deleteCode{};
    QString membersDataset{};     // a row that still has members here is not deleted
    QVector<Check> checks{};      // in order; on new rows only unless CHECKMODIFIED
    bool checkModified = false;
    EmptyModify emptyModify = EmptyModify::Add;
    QString emptyModifyMessage{};

    bool isGrid() const { return !columns.isEmpty(); }
};

// Where a double-click on a list row leads: a list page and a page of its page control.
struct PageRef {
    int list = -1;
    int page = 0;
};

// A list page on the left and the page control it shows on the right.
struct ListShape {
    QString caption{};
    QString dataset{};
    QVector<components::GridColumn> columns{};
    QVector<PageShape> pages{};
    PageRef doubleClick{};
};

// A master link the window sets on its dataset: DATASET follows MASTER
// (MASTERCOLUMN = DETAILCOLUMN); an empty MASTER drops the dataset's link, so that a list kept
// as the detail of a category serves as a whole pick list.
struct LinkShape {
    QString dataset{};
    QString master{};
    QString masterColumn{};
    QString detailColumn{};
};

// The status bar: none, or "记录数：" and the number of rows of the visible list.
enum class StatusShape { None, RecordCount };

// A whole window: its binding name and caption, its list pages with their page controls.
struct WindowShape {
    QString binding{};
    QString caption{};
    QVector<ListShape> lists{};
    QVector<LinkShape> links{};
    QString emptyDeleteMessage = QStringLiteral("无记录可删除！");
    StatusShape status = StatusShape::RecordCount;
};

class MasterDataWindow : public components::ChildWindow {
    Q_OBJECT
public:
    MasterDataWindow(WindowShape shape, components::Workbench &workbench, QWidget *parent = nullptr);
    ~MasterDataWindow() override;

    void activated() override;
    void closing() override;
    QWidget *workingGrid() const override;
    bool run(components::Command command) override; // add, modify, delete, save, cancel and import

protected:
    // Overrides for what a window does beyond its shape. PAGE is the page the command acts on.
    // May a row be added? A refusal answers the user itself.
    virtual bool mayAdd(const PageShape &page);
    // A row was added (numbering, a first pick).
    virtual void added(const PageShape &page, store::Dataset &rows);
    // Editing of an existing row has begun.
    virtual void modifying(const PageShape &page, store::Dataset &rows);
    // Last step before a row is stored, after the required fields and quotations were checked;
    // false keeps the row in editing.
    virtual bool beforeStore(const PageShape &page, store::Dataset &rows, bool isNew);
    // Stores the row being edited; false keeps it in editing.
    virtual bool store(const PageShape &page, store::Dataset &rows);
    // A row was stored (by 保存, or by moving to another line of an editable grid).
    virtual void stored(const PageShape &page, store::Dataset &rows);
    // Whether 保存 ends editing once the row is stored.
    virtual bool editingDone(const PageShape &page);
    // Deletes the current row (its confirmation and member check passed).
    virtual bool removeRow(const PageShape &page, store::Dataset &rows);
    // A button of PAGE (PageShape::buttons) was pressed; CAPTION names it.
    virtual void buttonPressed(const PageShape &page, const QString &caption);
    // The texts of the status bar's panels, left to right.
    virtual QStringList statusTexts() const;

    store::AccountSetData &data() const;
    platform::MessageService &messages() const;
    store::Dataset *dataset(const QString &name) const;
    components::RecordForm *inspector(const QString &dataset) const;
    components::DataGrid *pageGrid(const QString &dataset) const;
    const PageShape &visiblePage() const;
    int visibleList() const;
    // The value COLUMN had when the row's editing began.
    QVariant originalValue(const store::Dataset &rows, const QString &column) const;
    // Opens the line pick of PAGE on the current line; true when a row was picked and copied.
    bool pickLine(const PageShape &page);
    // Puts PAGE into editing (after a stored line the user still has to correct).
    void beginEditing(const PageShape &page);
    void refreshStatus();
    QLabel *statusPanel(int index) const { return index < m_panels.size() ? m_panels[index] : nullptr; }

    // Writes the log entry of ACTION on the row coded CODE of ROWS inside the command's unit of
    // work WORK and commits it; false (reported, the rows read again) when that fails.
    bool commitLogged(store::UnitOfWork &work, const QString &action, const QString &code, const QString &detail,
                      store::Dataset &rows);

private:
    void build();
    QWidget *buildPage(const PageShape &page);
    void openDatasets();
    void hookDatasets();
    void release();
    bool isEditing() const;
    bool isEditingRows() const override { return isEditing(); }
    void saveEdits() override { save(); }
    void cancelEdits() override { cancel(); }
    bool validate(const PageShape &page, store::Dataset &rows);
    // The code the log and the delete question name a row of PAGE by.
    QString rowCode(const PageShape &page, const store::Dataset &rows) const;
    // The caption of the list whose page PAGE is: what the log says a row of it is.
    QString listCaption(const PageShape &page) const;
    bool quotationsAllowChange(store::Dataset &rows);
    void followPageChanges(QTabWidget *tabs);
    void onListChanged(int index);
    void applyBrowsingState(); // the toolbar of the page shown, while no row is edited
    void attachVisibleList();
    void setListsEnabled(bool enabled);

    // The dataset of the visible list when it takes an import, or else of the window's first list
    // that takes one; empty when none does.
    QString importDataset() const;
    void importFile();
    void add();
    void modify();
    void remove();
    void save();
    void cancel();
    void finishEditing();

    WindowShape m_shape;
    QSplitter *m_splitter = nullptr;
    QTabWidget *m_lists = nullptr;        // PageControl1
    QVector<QTabWidget *> m_pageControls; // PageControl2 … one per list page
    QVector<components::DataGrid *> m_listGrids;
    QHash<QString, components::RecordForm *> m_inspectors; // by dataset name
    QHash<QString, components::DataGrid *> m_pageGrids;         // by dataset name
    QVector<QWidget *> m_pageButtons; // off while a row is edited
    QStatusBar *m_status = nullptr;
    QVector<QLabel *> m_panels;
    QVector<store::Dataset *> m_opened;  // every dataset the window opened, in opening order
    std::unique_ptr<store::DatasetSet> m_datasets; // the window's own, made as it asks for them
    QHash<const store::Dataset *, QVector<QVariant>> m_originals; // rows being modified
    const PageShape *m_editing = nullptr;
    bool m_released = false;
};

} // namespace masterdata
