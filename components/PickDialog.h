#pragma once
// PickDialog: the modal "查询" dialog in which a row is picked from a dataset — a search box, a
// read-only grid of the chosen columns, "确定" and "取消". It opens on the row whose key column
// holds the current value; typing in the search box moves to the first row showing that text.
// Double-click, Enter or "确定" picks the current row; "取消" puts the dataset back where it was.

#include "GridColumn.h"

#include <QDialog>
#include <QPointer>
#include <QVariant>
#include <QVector>

#include <functional>

class QLabel;
class QLineEdit;

namespace store {
class Dataset;
}

namespace components {

class DataGrid;

class PickDialog final : public QDialog {
    Q_OBJECT
public:
    // SOURCE is opened if it is closed. Without COLUMNS the grid shows the key column alone.
    PickDialog(store::Dataset *source, const QString &keyColumn, const QVector<GridColumn> &columns,
               QWidget *parent = nullptr);

    // Moves to the first row whose key column equals VALUE (ignoring case).
    void setCurrentValue(const QVariant &value);
    // The text beside the search box ("查找" unless a window names another).
    void setSearchLabel(const QString &label);
    // Moves to the first row with a shown cell containing TEXT (ignoring case); false when none.
    bool search(const QString &text);
    // Moves to the first row with a shown cell showing exactly TEXT; false when none.
    bool selectShowing(const QString &text);

    // After the dialog was accepted: the picked row and its values.
    int selectedRow() const { return m_selectedRow; }
    QVariant selectedValue(const QString &column) const;

    DataGrid *grid() const { return m_grid; }
    QLineEdit *searchBox() const { return m_search; }
    store::Dataset *source() const { return m_source; }

    void done(int result) override;

protected:
    bool eventFilter(QObject *object, QEvent *event) override;

private:
    void giveBackFocus();

    store::Dataset *m_source;
    QString m_keyColumn;
    DataGrid *m_grid;
    QLineEdit *m_search;
    QLabel *m_searchLabel;
    int m_originalRow;
    int m_selectedRow = -1;
    QPointer<QWidget> m_opener;     // the widget that had the focus when the dialog opened
    QPointer<QWidget> m_openerHost; // its nearest ancestor that takes the focus
};

} // namespace components
