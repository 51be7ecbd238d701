#pragma once
// ChartPage "图表": the charts of a report's result on a page of its window. A bar chart of the
// 20 goods items with the largest sums of the measure chosen in its box and, where the report
// adds up dated documents, a line of that measure per month; each figure is read by a grouping
// statement over the result as the grid lists it (ChartFigures), labelled exactly as the grid
// shows money, redrawn when the result changes, printed through the window's print path and
// saved as a PNG picture or a PDF file. One page for every report; what differs is a
// ChartSettings value.

#include "reports/core/ChartFigures.h"

#include <QWidget>

#include <optional>

class QChart;
class QChartView;
class QComboBox;
class QImage;
class QPainter;

namespace components {
class GridPrinter;
class Workbench;
} // namespace components

namespace store {
class Dataset;
}

namespace reports {

struct ChartSettings {
    QString result;                 // the result table the grid lists
    QVector<ChartMeasure> measures; // offered in the measure box, the first chosen at first
    // The documents whose lines a month line adds up, as the report's build selects them; none
    // for a report without one.
    const LineSumSettings *months = nullptr;
};

class ChartPage final : public QWidget {
    Q_OBJECT
public:
    // LISTED: the dataset of the grid, whose listed rows the charts add up; none for a page over
    // the whole result. TITLE heads the print and names a saved file.
    ChartPage(const ChartSettings &settings, const store::Dataset *listed, components::Workbench &workbench,
              const QString &title, QWidget *parent = nullptr);
    ~ChartPage() override;

    // The result now holds the build for CRITERIA (none: nothing built yet, the month line is empty).
    void setBuilt(const std::optional<Criteria> &criteria);
    // The result or its narrowing changed: the charts are read again now, or when the page next shows.
    void resultChanged();

    // Through PRINTER's path (preview or print); false only when no printer can take it.
    bool print(components::GridPrinter &printer, bool preview);
    // Asks for a file and writes the charts into it: a PDF file for ".pdf", else a PNG picture.
    void save();

protected:
    void showEvent(QShowEvent *event) override;

private:
    const ChartMeasure &measure() const;
    QString barTitle() const;
    QString monthTitle() const;
    // Reads the figures and draws the charts; false when they could not be read (cancelled, or
    // a failure told), and the charts then stay to be read again.
    bool draw();
    // The charts as drawn now, made anew for a picture or a page.
    QChart *barChart() const;
    QChart *monthChart() const;
    // The title and the charts as a picture of RATIO times their size on the screen, and that
    // picture fitted into AREA of PAINTER's device.
    QImage picture(qreal ratio) const;
    void paint(QPainter &painter, const QRectF &area) const;
    QString printedText() const;

    const ChartSettings &m_settings;
    const store::Dataset *m_listed;
    components::Workbench &m_workbench;
    QString m_title;
    std::optional<Criteria> m_built;
    bool m_stale = true;

    QComboBox *m_measure;
    QChartView *m_barView;
    QChartView *m_monthView = nullptr;
    QVector<ChartFigure> m_bars;
    QVector<ChartFigure> m_months;
};

} // namespace reports
