#pragma once
// TForm35 "库存综合查询表": book stock per goods item and colour, one column per size, built for
// a warehouse, a kind of movement and a date range (the selection criteria, which mark the
// result out of date when changed) and then narrowed by goods, colour, brand and sales kind
// without rebuilding. Opens the stock summary (TForm36) over the built result.

#include "ReportParts.h"
#include "StockBalance.h"

#include "components/ChildWindow.h"
#include "components/GridPrinter.h"

#include <QHash>

#include <memory>

class QComboBox;
class QLabel;
class QPushButton;

namespace components {
class DataGrid;
class DateBox;
class LookupBox;
} // namespace components

namespace store {
class Dataset;
}

namespace reports {

class TForm35 final : public components::ChildWindow {
    Q_OBJECT
public:
    explicit TForm35(components::Workbench &workbench, QWidget *parent = nullptr);

    void closing() override;

private:
    // Made for each use on the module's current connection, so the window keeps no connection
    // of its own alive when the data module disconnects.
    StockBalance balance() const;
    components::LookupBox *lookup(const QString &filterColumn, const QString &table, const QString &valueColumn,
                                  const QVector<components::GridColumn> &shown, QWidget *parent);
    QWidget *makeSelection();
    QWidget *makeNarrowing();
    void makeGrid();
    StockCriteria criteria() const;
    QHash<QString, QString> printValues() const;

    void execute();        // 执行查询
    void clearNarrowing(); // 取消选择
    void openSummary();    // 汇总排行查询
    void showResult();     // re-reads the result under the narrowing criteria
    void showStatus();
    void preview();        // Button13
    void print();          // Button12

    store::Dataset *m_result; // the result under the narrowing criteria
    components::DataGrid *m_grid;
    std::unique_ptr<SizeColumns> m_sizes;
    components::GridPrinter m_printer;

    components::LookupBox *m_warehouse;
    QComboBox *m_kind;
    components::DateBox *m_from;
    components::DateBox *m_to;
    components::LookupBox *m_goods;
    components::LookupBox *m_colour;
    components::LookupBox *m_brand;
    QComboBox *m_salesKind;
    QLabel *m_count;
    QLabel *m_warehouseShown;

    bool m_outOfDate = false;
};

} // namespace reports
