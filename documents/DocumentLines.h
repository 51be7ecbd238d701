#pragma once
// DocumentLines: the line grid of a document page and what happens in it — the size columns'
// titles (by size group, or by the sizes of the clicked line's goods), opening and closing them
// for entry, the goods and colour pick dialogs (or a code typed into their cells), the recompute
// of a line before it is stored and as its sizes are typed, the footer sums, and the line context
// menu ("增加一条记录", "删除一条记录", "按款录入...": a goods item's colours by sizes in one grid)
// while editing, and the "条码" box above the lines that takes a
// scanned code as one more piece of its goods, colour and size. Documents that print labels
// offer "打印条码" in the menu while they show (not while editing): one label per piece of the
// stored lines.

#include "DocumentSettings.h"
#include "core/SizeMatrix.h"

#include "store/Dataset.h"

#include <QObject>

#include <memory>
#include <vector>

class QLineEdit;
class QMenu;
class QWidget;

namespace platform {
struct PrintOutput;
}

namespace store {
class AccountSetData;
class DatasetSet;
} // namespace store

namespace components {
class DataGrid;
class PickDialog;
} // namespace components

namespace documents {

class DocumentLines final : public QObject {
    Q_OBJECT
public:
    // The lines and their pick lists are the window's, of DATASETS.
    DocumentLines(store::AccountSetData &data, store::DatasetSet &datasets, const DocumentSettings &settings,
                  platform::PrintOutput &print, QWidget *gridParent);
    ~DocumentLines() override;

    components::DataGrid *grid() const { return m_grid; }
    QWidget *scanBar() const { return m_scanBar; } // shown while editing, above the grid
    store::Dataset &dataset() const { return *m_lines; }
    const SizeMatrix &sizes() const { return m_sizes; }

    // Opens the lines and the pick lists, links the colours to the current line's goods and reads
    // the size groups; close() undoes it.
    void open();
    void close();

    // Edit mode: typed cells, pick buttons on goods and colour, the context menu. Otherwise the
    // grid is read-only.
    void setEditing(bool editing);

    void showGroupTitles();
    void showGoodsTitles(); // of the current line
    // A click into a line, or reaching it by the keyboard: its goods' size columns take entry, the titles show its sizes, and a
    // line being edited is recomputed.
    void openSizes();
    void closeSizes(); // every size column read-only again
    bool recompute(bool tellRefusal = true); // the current line's quantity, discount and amount, when it is being edited

    void appendLine();
    void deleteLine();
    void pickGoods();
    void pickColour();
    // A text typed into the goods (colour) cell: an exact code (for a colour also its name) is
    // taken as if picked; part of one opens the dialog searched on it; a text that matches nothing
    // is refused with a message. False when nothing was taken (the cell stays in edit).
    bool typedGoods(const QString &typed);
    bool typedColour(const QString &typed);

    // A scanned CODE: one more piece in the size cell of the line of its goods and colour (a new
    // line, filled as the picks fill one, when there is none), the line recomputed and held. A code
    // that names nothing, or what the document cannot take, is refused with a message: false.
    bool addScanned(const QString &code);
    // "按款录入...": a goods item picked, a grid of its colours by its sizes prefilled with what the
    // document holds; accepted, one line per colour with any quantity (updated, appended, or
    // removed when set to nothing), each recomputed as a line is.
    void enterStyle();
    // "打印条码": the labels of every piece of the lines shown (a size quantity of 3 is three
    // labels), through the label dialog.
    void printLabels();

    // Text of COLUMN in the current line as the grid shows it ("" without a current line).
    QString currentText(const QString &column) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    int currentSizeCount() const; // K of the current line, at most N
    std::unique_ptr<components::PickDialog> goodsDialog() const;
    std::unique_ptr<components::PickDialog> colourDialog();
    // The row picked in DIALOG opened already searched on a typed TEXT that is not a whole code;
    // -1 when the text matches no row (told with NOTFOUND) or the dialog is cancelled.
    int searchedPick(components::PickDialog &dialog, const QString &text, const QString &notFound) const;
    void takeGoods(int goodsRow); // what a goods pick does; -1: the dialog was cancelled
    void takeColour(int colourRow);
    void tell(const QString &text) const;
    void onLineChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void onScanned(); // Return in the scan box
    // Stores the line being edited among the held ones (drops one appended and left empty); false
    // when it is refused.
    bool holdCurrentLine();
    int lineOf(const QString &goods, const QString &colour) const; // the line of that goods and colour, or -1

    store::AccountSetData &m_data;
    const DocumentSettings m_settings;
    platform::PrintOutput &m_print;
    store::Dataset *m_lines;
    store::Dataset *m_goods;
    store::Dataset *m_colours;
    SizeMatrix m_sizes;
    components::DataGrid *m_grid;
    QWidget *m_scanBar;
    QLineEdit *m_scanBox;
    QMenu *m_menu;
    QMenu *m_viewMenu; // the menu while not editing: "打印条码" where the document prints labels
    bool m_editing = false;
    bool m_recomputing = false;
};

} // namespace documents
