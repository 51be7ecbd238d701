#pragma once
// StyleGrid: the dialog "按款录入" — one goods item's colours (rows) by its sizes (columns), the
// quantities typed into a grid of held rows of the document's own line table, so that a colour's
// row is a line as the line grid edits one. "确定" accepts (the window writes the lines), "取消"
// changes nothing.

#include <QDialog>
#include <QStringList>

namespace store {
class Dataset;
}

namespace components {
class DataGrid;
}

namespace documents {

class StyleGrid final : public QDialog {
    Q_OBJECT
public:
    // ROWS holds one row per colour; SIZES are the goods' sizes, the titles of x_1 … x_K.
    StyleGrid(store::Dataset *rows, const QString &title, const QStringList &sizes, QWidget *parent = nullptr);

    void accept() override;

private:
    store::Dataset *m_rows;
    components::DataGrid *m_grid;
};

} // namespace documents
