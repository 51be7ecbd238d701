#pragma once
// SummaryWindow: the modal ranking over a report's whole result table, whatever narrowing the
// report shows: one row per goods item (its colours added together) from the summary's grouping
// statement, with an incremental search on the goods code, a status bar of the row count, and
// print and preview buttons. What differs between summaries is a SummarySettings value.

#include "ChartPage.h"
#include "ReportParts.h"

#include "components/GridColumn.h"
#include "components/GridPrinter.h"
#include "store/Schema.h"

#include <QHash>
#include <QDialog>
#include <QStringList>
#include <QVector>

#include <memory>
#include <optional>

class QTabWidget;

namespace components {
class DataGrid;
class Workbench;
} // namespace components

namespace store {
class Dataset;
}

namespace reports {

struct SummarySettings {
    QString binding;   // "SalesSummaryWindow"
    QString caption;
    QString titleBand;
    QString dataset;   // the grouping statement's dataset, e.g. store::datasets::kSalesSummary
    // The grid: these columns, then the sizes (SIZEWIDTH wide), then TRAILING; HIDDEN not
    // shown; "合计" under the goods code, sums under the sizes and under SUMMED.
    QVector<components::GridColumn> leading;
    QVector<components::GridColumn> trailing;
    QStringList hidden;
    QStringList summed;
    int sizeWidth = 40;
    // The statement's columns shown as money or as numbers (see store::Dataset::setShownTypes).
    QHash<QString, store::ColumnType> shownTypes;
    QString search;    // caption of the search box on goodsid
    QString printTitle;
    // A page "图表" beside the grid, charting the whole result table; none without charts.
    std::optional<ChartSettings> chart;
};

class SummaryWindow : public QDialog {
    Q_OBJECT
public:
    SummaryWindow(const SummarySettings &settings, components::Workbench &workbench, QWidget *parent = nullptr);
    ~SummaryWindow() override;

private:
    void locate(const QString &prefix);
    void printGrid(bool preview);

    components::Workbench &m_workbench;
    std::unique_ptr<store::Dataset> m_summary; // its own
    components::DataGrid *m_grid;
    QTabWidget *m_pages = nullptr; // the grid's page and the chart's, where the summary has charts
    ChartPage *m_chart = nullptr;
    std::unique_ptr<SizeColumns> m_sizes;
    components::GridPrinter m_printer;
};

} // namespace reports
