#pragma once
// What the report windows share: the eight size columns of a result grid with their titles
// (all size groups, or one goods item's sizes after a click into its row), the title band over
// the criteria, and the print templates with placeholders.


#include "components/GridColumn.h"

#include <QSqlDatabase>
#include <QStringList>
#include <QVector>

namespace store {
class AccountSetData;
}

class QLabel;
class QWidget;

namespace components {
class DataGrid;
}

namespace reports {

class SizeColumns final {
public:
    SizeColumns(components::DataGrid &grid, store::AccountSetData &data);

    // The grid columns x_1 … x_8, to be listed among the grid's columns, and their names.
    static QVector<components::GridColumn> gridColumns(int width = 40);
    static QStringList columnNames();

    // Titles of all size groups, one line per group; columns after N hidden.
    void showGroupTitles();
    // Titles of the goods item shown in ROW of the grid's dataset.
    void showGoodsTitles(int row);

private:
    components::DataGrid &m_grid;
    store::AccountSetData &m_data;
    int m_columnsInUse = 0;
};

// The centred title band at the top of a report window.
QLabel *titleBand(const QString &title, QWidget *parent);

// Print templates: the bold centred title with the lines under it whose runs of blanks are kept
// as typed; after the grid, right-aligned, "打印日期：%[today]     [KSOFT]".
QString reportHeader(const QString &title, const QStringList &lines = {});
QString reportFooter();

} // namespace reports
