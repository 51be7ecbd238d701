#pragma once
// ReportWindow: the shape every report window shares. Selection criteria (a change marks the
// result out of date) over the source documents; narrowing criteria applied to the built result
// without rebuilding; execute, clear and summary buttons; the result grid with its size columns,
// titles and footer sums; a status bar; print and preview through a template whose placeholders
// take the criteria's texts. What differs between reports is a ReportWindowSettings value and
// the result builder (LineSums settings).

#include "reports/core/LineSums.h"
#include "ChartPage.h"
#include "ReportParts.h"

#include "components/ChildWindow.h"
#include "components/GridColumn.h"
#include "components/GridPrinter.h"
#include "components/Workbench.h"
#include "store/Schema.h"

#include <QColor>
#include <QHash>
#include <QStringList>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QTabWidget;
class QDialog;
class QLabel;

namespace components {
class DataGrid;
class DateBox;
class LookupBox;
} // namespace components

namespace store {
class Dataset;
}

namespace reports {

// One criterion control with its caption. A lookup offers the rows of TABLE and takes VALUE's
// text (any text may be typed); a combo box offers ITEMS and takes free text; the date range is
// two pickers separated by "—".
struct CriterionSetting {
    enum class Kind { Lookup, Combo, Dates };
    QString caption;
    Kind kind = Kind::Lookup;
    QString column;   // the criterion's column: a header column (selection) or a result column (narrowing)
    QString print;    // its placeholder in the print template ("begintime"/"endtime" for dates)
    QString table;    // lookup: the table offered …
    QString value;    // … the column whose text it takes …
    QVector<components::GridColumn> shown; // … and the columns its pick dialog shows
    QStringList items; // combo box
    QString hint;
};

struct ReportWindowSettings {
    QString binding;   // "SalesReportWindow"
    QString caption;   // the window's caption
    QString titleBand;
    QVector<CriterionSetting> selection;
    QVector<CriterionSetting> narrowing;
    const LineSumSettings *sums = nullptr;
    QString result;    // the dataset on the result table
    // The grid: these columns, then the sizes, then TRAILING; HIDDEN not shown; sums under the
    // sizes and under SUMMED.
    QVector<components::GridColumn> leading;
    QVector<components::GridColumn> trailing;
    QStringList hidden;
    QStringList summed;
    int frozen = 0; // columns frozen when the window opens
    QHash<QString, store::ColumnType> shownTypes; // see store::Dataset::setShownTypes
    QHash<QString, QColor> columnColours; // backgrounds of single columns
    // Status bar panel 1: PLACE followed by the text of the selection criterion on
    // PLACECOLUMN, or by ALL when it is empty.
    QString place;
    QString placeColumn;
    QString all;
    QString printTitle;
    QStringList printLines;
    // Whether the toolbar offers the grid tools (freeze, best fit, restore widths) and the main
    // window's look-ups beside print and preview.
    bool gridTools = false;
    // Whether the result emptied at opening counts as up to date, so that execute only narrows it
    // until a selection criterion changes. Where not, the first execute builds the result of the
    // selection as it stands.
    bool openedUpToDate = true;
    // A page "图表" beside the grid, charting its result; none for a report without charts.
    std::optional<ChartSettings> chart;
    // Runs the summary window over the result.
    std::function<void(components::Workbench &, QWidget *parent)> summary;
};

class ReportWindow : public components::ChildWindow {
    Q_OBJECT
public:
    ReportWindow(const ReportWindowSettings &settings, components::Workbench &workbench, QWidget *parent = nullptr);
    ~ReportWindow() override;

    void closing() override;
    bool run(components::Command command) override;

private:
    // Made for each use on the module's current connection, so the window keeps no connection
    // of its own alive when the data module disconnects.
    LineSums builder() const;
    QWidget *makeCriteria(const QVector<CriterionSetting> &criteria, bool selection);
    QWidget *makeControl(const CriterionSetting &criterion, QWidget *parent, bool selection);
    void makeGrid();
    Criteria criteria() const;
    QString textOf(const QString &column) const; // the criterion control's text
    QHash<QString, QString> printValues() const;

    void execute();        // 执行查询
    void clearNarrowing(); // 取消选择
    void showResult();     // re-reads the result under the narrowing criteria
    void showStatus();
    void printGrid(bool preview);

    const ReportWindowSettings &m_settings;
    std::unique_ptr<store::Dataset> m_result; // the window's own: the result under the narrowing criteria
    components::DataGrid *m_grid = nullptr;
    QTabWidget *m_pages = nullptr; // the grid's page and the chart's, where the report has charts
    ChartPage *m_chart = nullptr;
    std::unique_ptr<SizeColumns> m_sizes;
    components::GridPrinter m_printer;

    // The criteria's controls by column; the date pickers under "from" and "to".
    QHash<QString, components::LookupBox *> m_lookups;
    QHash<QString, QComboBox *> m_combos;
    components::DateBox *m_from = nullptr;
    components::DateBox *m_to = nullptr;
    QLabel *m_count;
    QLabel *m_place;

    bool m_outOfDate = false;
};

} // namespace reports
