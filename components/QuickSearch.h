#pragma once
// QuickSearch: the "查找" box above a list. Return lists only the rows in which one of the
// columns the list's grid shows contains the typed text (as the grid shows it, ignoring case); an
// empty box lists every row again. The database does the search, over the list's own conditions.

#include <QWidget>

class QLineEdit;

namespace components {

class DataGrid;

class QuickSearch final : public QWidget {
    Q_OBJECT
public:
    explicit QuickSearch(DataGrid *grid, QWidget *parent = nullptr);

    QString text() const;
    // Lists the rows that show the typed text (the list is read again, keeping its current row
    // where it is still listed). Nothing happens while the list's row is being edited.
    void search();

signals:
    void searched(); // the list was read again

private:
    DataGrid *m_grid;
    QLineEdit *m_text;
};

} // namespace components
