/*
 * Shows a summary dataset, opened from the settings' dataset name, in a modal dialog: the grid's
 * columns are the leading ones, then the sizes, then the trailing ones, with a footer of sums.
 * Typing in the search box moves the current row to the first goods code that starts with that
 * text. Preview and print send the grid, or the chart when its tab is in front, to the workbench's
 * printer. The dataset opened here is closed in the destructor.
 */
#include "SummaryWindow.h"

#include "components/DataGrid.h"
#include "components/Workbench.h"
#include "platform/MessageService.h"
#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/Dataset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace reports {

using namespace store::columns;

SummaryWindow::SummaryWindow(const SummarySettings &settings, components::Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_workbench(workbench), m_summary(workbench.data().makeDataset(settings.dataset)),
      m_printer(workbench.printOutput())
{
    setObjectName(settings.binding);
    setWindowTitle(settings.caption);
    resize(900, 560);

    // The summary reads the result table as it stands now.
    m_summary->setShownTypes(settings.shownTypes);
    // Shown types are applied before opening; the row count in the status bar is read once, right
    // after, and is not refreshed.
    m_summary->open();

    auto *search = new QLineEdit(this);
    auto *searchLabel = new QLabel(settings.search, this);
    searchLabel->setBuddy(search);
    connect(search, &QLineEdit::textChanged, this, &SummaryWindow::locate);
    auto *previewButton = new QPushButton(QStringLiteral("打印预览"), this);
    auto *printButton = new QPushButton(QStringLiteral("打印"), this);
    // In a dialog a push button is auto-default, so pressing Enter in the search box would
    // otherwise press preview.
    for (QPushButton *b : {previewButton, printButton})
        b->setAutoDefault(false);
    connect(previewButton, &QPushButton::clicked, this, [this] { printGrid(true); });
    connect(printButton, &QPushButton::clicked, this, [this] { printGrid(false); });

    m_grid = new components::DataGrid(m_summary.get(), this);
    m_grid->setColumns(settings.leading + SizeColumns::gridColumns(settings.sizeWidth) + settings.trailing);
    for (const QString &column : settings.hidden)
        m_grid->setColumnShown(column, false);
    m_grid->setFooterText(kGoodsId, QStringLiteral("合计"));
    m_grid->setFooterSums(SizeColumns::columnNames() + settings.summed);
    m_sizes = std::make_unique<SizeColumns>(*m_grid, workbench.data());
    m_sizes->showGroupTitles();
    // Size titles start as the group titles; a click on a row switches them to that row's goods
    // item.
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        m_sizes->showGoodsTitles(index.row());
    });

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("当前记录:") + QString::number(m_summary->rowCount()), status));

    auto *tools = new QHBoxLayout;
    tools->addWidget(searchLabel);
    tools->addWidget(search);
    tools->addStretch(1);
    tools->addWidget(previewButton);
    tools->addWidget(printButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleBand(settings.titleBand, this));
    layout->addLayout(tools);
    // Without chart settings there is no tab widget, and m_pages and m_chart stay null; printGrid
    // tests m_chart before it touches m_pages.
    if (settings.chart) {
        m_pages = new QTabWidget(this);
        m_pages->addTab(m_grid, QStringLiteral("汇总"));
        m_chart = new ChartPage(*settings.chart, nullptr, workbench, settings.caption, m_pages);
        m_pages->addTab(m_chart, QStringLiteral("图表"));
        layout->addWidget(m_pages, 1);
    } else {
        layout->addWidget(m_grid, 1);
    }
    layout->addWidget(status);

    m_printer.setTemplate(reportHeader(settings.printTitle), reportFooter());
}

SummaryWindow::~SummaryWindow() { m_summary->close(); }

void SummaryWindow::locate(const QString &prefix)
{
    // An empty prefix leaves the current row as it is; otherwise the first row in dataset order
    // whose code starts with it, ignoring case, becomes current ("ab" finds "AB100"), and no match
    // moves nothing.
    if (prefix.isEmpty())
        return;
    const int column = m_summary->columnIndex(kGoodsId);
    for (int row = 0; row < m_summary->rowCount(); ++row)
        if (m_summary->valueAt(row, column).toString().startsWith(prefix, Qt::CaseInsensitive)) {
            m_summary->setCurrentRow(row);
            return;
        }
}

void SummaryWindow::printGrid(bool preview)
{
    const bool charted = m_chart && m_pages->currentWidget() == m_chart;
    const bool printed = charted   ? m_chart->print(m_printer, preview)
                         : preview ? m_printer.preview(*m_grid, {}, this)
                                   : m_printer.print(*m_grid, {}, this);
    // Any false result, whether from the chart, preview or print, is reported as no printer being
    // available.
    if (!printed)
        m_workbench.messages().inform(QStringLiteral("没有可用的打印机，不能打印！"));
}

} // namespace reports
