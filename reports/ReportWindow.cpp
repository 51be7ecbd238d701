/*
 * ReportWindow is one report: criteria boxes in a selection group and a narrowing group, a result
 * grid with size columns and footer sums, and, where the settings give one, a chart tab. Selection
 * criteria and the date range feed LineSums::build, which fills the report's result table.
 * Narrowing criteria only filter the built result by exact text through the dataset's list filter.
 * A change to a date or selection control marks the result out of date, so execute rebuilds only
 * then and otherwise just refreshes. After a refresh the chart page is told and the status line
 * recounts.
 */
#include "ReportWindow.h"

#include "components/BoundControl.h"
#include "components/DataGrid.h"
#include "components/DateBox.h"
#include "platform/LongWork.h"
#include "components/LookupBox.h"
#include "components/ReturnApplies.h"
#include "platform/MessageService.h"
#include "store/DataModule.h"
#include "store/WholeDataset.h"
#include "store/SqlDialect.h"
#include "platform/StatementWatch.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {

namespace {

// Each criterion takes a caption column and a control column, so a grid row spans eight layout
// columns; a date range uses two cells.
constexpr int kCriteriaPerRow = 4;

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// A caption and its control, side by side at cell (ROW, COLUMN) of a criteria grid.
void addCriterion(QGridLayout *grid, int row, int column, const QString &caption, QWidget *control)
{
    auto *label = new QLabel(grid->parentWidget());
    components::bindCaption(label, caption, control);
    control->setMinimumWidth(130);
    grid->addWidget(label, row, column);
    grid->addWidget(control, row, column + 1);
}

// These columns become the result's list filter fields; showResult supplies their values.
QStringList narrowingColumns(const ReportWindowSettings &settings)
{
    QStringList columns;
    for (const CriterionSetting &c : settings.narrowing)
        columns << c.column;
    return columns;
}

} // namespace

// Made anew on each call over the account set's connection and the report's sums settings.
LineSums ReportWindow::builder() const { return LineSums(workbench().data().connection(), *m_settings.sums); }

ReportWindow::~ReportWindow() = default;

ReportWindow::ReportWindow(const ReportWindowSettings &settings, components::Workbench &workbench, QWidget *parent)
    : ChildWindow(settings.binding, workbench, parent), m_settings(settings),
      m_result(workbench.data().makeDataset(settings.result)), m_printer(workbench.printOutput())
{
    setWindowTitle(settings.caption);
    // The criteria come first: they create m_from, m_to and the lookup and combo boxes that the
    // Return watcher below and textOf rely on.
    QWidget *selection = makeCriteria(settings.selection, true);
    QWidget *narrowing = makeCriteria(settings.narrowing, false);
    // Sets m_grid and m_sizes, which the layout, opening and status steps below use.
    makeGrid();

    QPushButton *execute = button(QStringLiteral("执行查询"), this);
    execute->setToolTip(QStringLiteral("执行查询"));
    execute->setProperty("filterApply", true);
    QPushButton *clear = button(QStringLiteral("取消选择"), this);
    clear->setProperty("filterClear", true);
    QPushButton *summary = button(QStringLiteral("汇总排行查询"), this);
    summary->setToolTip(QStringLiteral("汇总排行查询"));
    connect(execute, &QPushButton::clicked, this, &ReportWindow::execute);
    connect(clear, &QPushButton::clicked, this, &ReportWindow::clearNarrowing);
    connect(summary, &QPushButton::clicked, this, [this] { m_settings.summary(this->workbench(), this); });
    // Return in any criterion runs the query, as the button does.
    auto *returnApplies = new components::ReturnApplies([this] { this->execute(); }, this);
    // m_from and m_to stay null in a report without a date range.
    for (QWidget *control : {static_cast<QWidget *>(m_from), static_cast<QWidget *>(m_to)})
        if (control)
            returnApplies->watch(control);
    for (QWidget *control : m_lookups)
        returnApplies->watch(control);
    for (QWidget *control : m_combos)
        returnApplies->watch(control);

    auto *status = new QStatusBar(this);
    m_count = new QLabel(status);
    m_place = new QLabel(status);
    status->addWidget(m_count);
    status->addWidget(m_place);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(execute);
    buttons->addWidget(clear);
    buttons->addWidget(summary);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleBand(settings.titleBand, this));
    layout->addWidget(selection);
    layout->addWidget(narrowing);
    layout->addLayout(buttons);
    // With a chart, the grid and the chart page share tabs; otherwise m_pages and m_chart stay
    // null, which printGrid and showResult test.
    if (settings.chart) {
        m_pages = new QTabWidget(this);
        m_pages->addTab(m_grid, QStringLiteral("明细"));
        m_chart = new ChartPage(*settings.chart, m_result.get(), workbench, settings.caption, m_pages);
        m_pages->addTab(m_chart, QStringLiteral("图表"));
        layout->addWidget(m_pages, 1);
    } else {
        layout->addWidget(m_grid, 1);
    }
    layout->addWidget(status);

    m_printer.setTemplate(reportHeader(settings.printTitle, settings.printLines), reportFooter());

    // Opening: the work tables are emptied; the empty result counts as up to date where the
    // report says so.
    m_outOfDate = !settings.openedUpToDate;
    // A failed clear is reported and opening goes on with the tables as they are.
    if (const store::Outcome emptied = builder().clear(); !emptied)
        workbench.data().reportError(emptied);
    m_result->open();
    // Titles are set after the result opens, since they hide the unused size columns.
    m_sizes->showGroupTitles();
    m_grid->freezeColumns(settings.frozen);
    for (auto it = settings.columnColours.cbegin(); it != settings.columnColours.cend(); ++it)
        m_grid->setColumnColour(it.key(), it.value());
    showStatus();
    workbench.attachNavigator(m_result.get());
    // A report stays in one state: print and preview, with the grid tools where it offers them.
    using components::Command;
    constexpr components::ToolbarState kPrinting{{Command::Preview, Command::Print}};
    constexpr components::ToolbarState kPrintingAndGridTools{
        {Command::Preview, Command::Print, Command::Freeze, Command::BestFit, Command::RestoreWidths}, true};
    setToolbarState(settings.gridTools ? kPrintingAndGridTools : kPrinting);
}

bool ReportWindow::run(components::Command command)
{
    using components::Command;
    if (!canRun(command))
        return false;
    switch (command) {
    case Command::Preview: printGrid(true); return true;
    case Command::Print: printGrid(false); return true;
    // As many columns as the current column's place among those shown.
    case Command::Freeze: m_grid->freezeColumns(int(m_grid->shownColumns().indexOf(m_grid->currentColumn())) + 1); return true;
    case Command::Unfreeze: m_grid->unfreeze(); return true;
    case Command::BestFit: m_grid->bestFitWidths(); return true;
    case Command::RestoreWidths: m_grid->restoreWidths(); return true;
    default: return false;
    }
}

QWidget *ReportWindow::makeCriteria(const QVector<CriterionSetting> &criteria, bool selection)
{
    auto *box = new QGroupBox(this);
    auto *grid = new QGridLayout(box);
    int cell = 0;
    for (const CriterionSetting &c : criteria) {
        // Cells fill rows left to right: cell 5 lands in row 1, layout column 2.
        const int row = cell / kCriteriaPerRow, column = (cell % kCriteriaPerRow) * 2;
        if (c.kind == CriterionSetting::Kind::Dates) {
            m_from = new components::DateBox(box);
            m_from->setProperty("filterFrom", true);
            m_to = new components::DateBox(box);
            m_to->setProperty("filterTo", true);
            m_to->setMinimumWidth(130);
            addCriterion(grid, row, column, c.caption, m_from);
            auto *pair = new QHBoxLayout;
            pair->addWidget(new QLabel(QStringLiteral("—"), box));
            pair->addWidget(m_to);
            grid->addLayout(pair, row, column + 2, 1, 2);
            cell += 2;
            // Date boxes mark the result out of date whichever group holds them, unlike other
            // controls, which do so only in the selection group.
            const auto outOfDate = [this] { m_outOfDate = true; };
            connect(m_from, &components::DateBox::dateTextChanged, this, outOfDate);
            connect(m_to, &components::DateBox::dateTextChanged, this, outOfDate);
            continue;
        }
        QWidget *control = makeControl(c, box, selection);
        control->setToolTip(c.hint);
        addCriterion(grid, row, column, c.caption, control);
        ++cell;
    }
    // The stretch after the last control column keeps the criteria packed to the left.
    grid->setColumnStretch(kCriteriaPerRow * 2, 1);
    return box;
}

QWidget *ReportWindow::makeControl(const CriterionSetting &c, QWidget *parent, bool selection)
{
    const auto outOfDate = [this] { m_outOfDate = true; };
    if (c.kind == CriterionSetting::Kind::Combo) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(true); // free text; empty means no criterion
        combo->addItems(c.items);
        // No item is chosen at first, so the criterion starts empty.
        combo->setCurrentIndex(-1);
        combo->setProperty("filter", c.column);
        // Keyed by column, which is how textOf finds a control; a second criterion on the same
        // column replaces the first here.
        m_combos.insert(c.column, combo);
        // Narrowing controls need no rebuild: showResult applies their text to the already built
        // result.
        if (selection)
            connect(combo, &QComboBox::currentTextChanged, this, outOfDate);
        return combo;
    }
    // A source of the window's own, so that picking moves no row another window shows.
    auto *source = new store::WholeDataset(m_settings.binding + QLatin1Char('.') + c.column, this);
    source->setConnectionName(workbench().data().connection().connectionName());
    source->setTable(c.table, store::findTable(store::accountSetTables(), c.table));
    auto *box = new components::LookupBox(parent);
    components::LookupSource from;
    from.dataset = source;
    from.column = c.value;
    from.columns = c.shown;
    from.freeText = true; // a criterion takes any text; only whole-text equality matches
    box->setSource(from);
    box->setProperty("filter", c.column);
    m_lookups.insert(c.column, box);
    if (selection)
        connect(box, &components::LookupBox::valueChanged, this, outOfDate);
    return box;
}

// The result grid with its size columns and footer sums.
void ReportWindow::makeGrid()
{
    // The result narrowed by the narrowing criteria, each equal to its column's text exactly.
    m_result->close();
    store::ListFilter filter;
    filter.fields = narrowingColumns(m_settings);
    m_result->setListFilter(filter);
    m_result->clearFilterValues();
    m_result->setShownTypes(m_settings.shownTypes);

    m_grid = new components::DataGrid(m_result.get(), this);
    // Order of grid columns: the leading ones, then x_1 to x_8, then the trailing ones.
    m_grid->setColumns(m_settings.leading + SizeColumns::gridColumns() + m_settings.trailing);
    for (const QString &column : m_settings.hidden)
        m_grid->setColumnShown(column, false);
    // "合计" goes in the footer of the first leading column; with no leading columns value(0) gives
    // an empty column name.
    m_grid->setFooterText(m_settings.leading.value(0).column, QStringLiteral("合计"));
    m_grid->setFooterSums(SizeColumns::columnNames() + m_settings.summed);
    m_sizes = std::make_unique<SizeColumns>(*m_grid, workbench().data());
    // A click shows that row's goods sizes until showGroupTitles runs again after the next
    // execute.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        m_sizes->showGoodsTitles(index.row());
    });
}

QString ReportWindow::textOf(const QString &column) const
{
    // A lookup box wins over a combo; a column with neither, such as a date range's, gives empty
    // text.
    if (const auto *box = m_lookups.value(column))
        return box->text();
    if (const auto *combo = m_combos.value(column))
        return combo->currentText();
    return {};
}

Criteria ReportWindow::criteria() const
{
    Criteria c;
    // Every non-date selection criterion is passed, empty text included; the combo's own note says
    // empty means no criterion.
    for (const CriterionSetting &s : m_settings.selection)
        if (s.kind != CriterionSetting::Kind::Dates)
            c.equal.push_back({s.column, textOf(s.column)});
    if (m_from && m_to) {
        c.from = m_from->dateText();
        c.to = m_to->dateText();
    }
    return c;
}

void ReportWindow::execute()
{
    if (m_outOfDate) {
        // The build runs on the window's connection (its work tables are private to it) with a
        // progress dialog; a cancel interrupts it and its unit of work leaves the earlier result.
        platform::LongWork work(this, QStringLiteral("正在查询……"), platform::LongWork::Cancel::Allowed);
        BuildResult built = store::Outcome::cancelled(); // until the build runs
        // Read from the widgets here: the build may run on a helper thread (LongWork::run).
        const Criteria selected = criteria();
        LineSums sums = builder();
        work.run(workbench().data().connection(), [&] { built = sums.build(selected); });
        work.finish();
        // A cancel returns with m_outOfDate still set, so the next execute builds again.
        if (!built && work.cancelled())
            return;
        // A failure is reported and the earlier grid and status stay shown; the result stays out
        // of date.
        if (!built) {
            workbench().data().reportError(built.outcome());
            return;
        }
        // With no header selected the result is empty and stays out of date.
        m_outOfDate = built->headers == 0;
        // Only a successful build hands its criteria to the chart, so the month line always
        // matches what was built.
        if (m_chart)
            m_chart->setBuilt(selected);
    }
    // Also reached when nothing needed rebuilding: the narrowing values are applied again.
    showResult();
    m_sizes->showGroupTitles();
    showStatus();
}

void ReportWindow::clearNarrowing()
{
    for (const CriterionSetting &c : m_settings.narrowing) {
        if (auto *box = m_lookups.value(c.column))
            box->setText(QString());
        if (auto *combo = m_combos.value(c.column)) {
            combo->setCurrentIndex(-1);
            // Clearing the index alone would leave typed text in the editable field.
            combo->setEditText(QString());
        }
    }
    // No rebuild: narrowing only filters the existing result.
    showResult();
    showStatus();
}

void ReportWindow::showResult()
{
    for (const CriterionSetting &c : m_settings.narrowing)
        m_result->setFilterValue(c.column, textOf(c.column));
    // Refreshed when already open, otherwise opened.
    if (m_result->isOpen())
        m_result->refresh();
    else
        m_result->open();
    if (m_chart)
        m_chart->resultChanged();
}

void ReportWindow::showStatus()
{
    // The count is over the whole result table, ignoring narrowing: "当前记录:12/340" means 12 listed
    // of 340 built.
    const int total = workbench()
                          .data()
                          .scalar(QStringLiteral("select count(*) from ") + store::dialect::quote(m_settings.sums->result))
                          .value()
                          .toInt();
    m_count->setText(QStringLiteral("当前记录:%1/%2").arg(m_result->rowCount()).arg(total));
    const QString place = textOf(m_settings.placeColumn);
    // The place criterion's text, or the settings' "all" wording when it is empty.
    m_place->setText(m_settings.place + (place.isEmpty() ? m_settings.all : place));
}

QHash<QString, QString> ReportWindow::printValues() const
{
    QHash<QString, QString> values;
    for (const auto *criteria : {&m_settings.selection, &m_settings.narrowing})
        for (const CriterionSetting &c : *criteria)
            if (c.kind != CriterionSetting::Kind::Dates)
                values.insert(c.print, textOf(c.column));
    if (m_from && m_to) {
        values.insert(QStringLiteral("begintime"), m_from->dateText());
        values.insert(QStringLiteral("endtime"), m_to->dateText());
    }
    return values;
}

void ReportWindow::printGrid(bool preview)
{
    // The chart is printed only when its tab is the current one; otherwise the grid is, with the
    // criteria's values filling the template.
    const bool charted = m_chart && m_pages->currentWidget() == m_chart;
    const bool printed = charted   ? m_chart->print(m_printer, preview)
                         : preview ? m_printer.preview(*m_grid, printValues(), this)
                                   : m_printer.print(*m_grid, printValues(), this);
    if (!printed)
        workbench().messages().inform(QStringLiteral("没有可用的打印机，不能打印！"));
}

void ReportWindow::closing()
{
    m_result->close(); // the work tables keep their rows
}

} // namespace reports
