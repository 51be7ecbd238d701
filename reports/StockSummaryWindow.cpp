#include "StockSummaryWindow.h"

#include "components/DataGrid.h"
#include "components/Workbench.h"
#include "platform/MessageService.h"
#include "store/DataModule.h"
#include "store/Dataset.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace reports {

namespace {
const QString kTotal = QStringLiteral("total stock");
}

TForm36::TForm36(components::Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_workbench(workbench), m_summary(workbench.data().dataset(QStringLiteral("wwQuery17"))),
      m_printer(workbench.printOutput())
{
    setObjectName(QStringLiteral("TForm36"));
    setWindowTitle(QStringLiteral("库存余额查询"));
    resize(900, 560);

    // The summary reads the result table as it stands now.
    m_summary->close();
    m_summary->open();

    auto *search = new QLineEdit(this);
    auto *searchLabel = new QLabel(QStringLiteral("编码定位"), this);
    searchLabel->setBuddy(search);
    connect(search, &QLineEdit::textChanged, this, &TForm36::locate);
    auto *previewButton = new QPushButton(QStringLiteral("打印预览"), this);
    auto *printButton = new QPushButton(QStringLiteral("打印"), this);
    for (QPushButton *b : {previewButton, printButton})
        b->setAutoDefault(false);
    connect(previewButton, &QPushButton::clicked, this, &TForm36::preview);
    connect(printButton, &QPushButton::clicked, this, &TForm36::print);

    m_grid = new components::DataGrid(m_summary, this);
    QVector<components::GridColumn> columns = {
        {QStringLiteral("stockbalanceid"), QString(), 40},
        {QStringLiteral("goodsid"), QStringLiteral("货品编码"), 90},
        {QStringLiteral("name"), QStringLiteral("货品名称"), 120},
        {QStringLiteral("modal"), QStringLiteral("型    号"), 80},
        {QStringLiteral("unit"), QStringLiteral("单位"), 40},
        {QStringLiteral("boxqty"), QStringLiteral("箱数"), 40},
    };
    columns += SizeColumns::gridColumns();
    columns.push_back({kTotal, QStringLiteral("库存总额"), 70});
    m_grid->setColumns(columns);
    m_grid->setColumnShown(QStringLiteral("stockbalanceid"), false);
    m_grid->setColumnShown(QStringLiteral("boxqty"), false);
    m_grid->setFooterText(QStringLiteral("goodsid"), QStringLiteral("合计"));
    m_grid->setFooterSums(SizeColumns::columnNames() << kTotal);
    m_sizes = std::make_unique<SizeColumns>(*m_grid, workbench.data());
    m_sizes->showGroupTitles();
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        m_sizes->showGoodsTitles(index.row());
    });

    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    auto *count = new QLabel(QStringLiteral("当前记录:") + QString::number(m_summary->rowCount()), status);
    status->addWidget(count);

    auto *tools = new QHBoxLayout;
    tools->addWidget(searchLabel);
    tools->addWidget(search);
    tools->addStretch(1);
    tools->addWidget(previewButton);
    tools->addWidget(printButton);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titleBand(QStringLiteral("库存汇总余额查询"), this));
    layout->addLayout(tools);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);

    m_printer.setTemplate(reportHeader(QStringLiteral("库存汇总余额查询")), reportFooter());
}

TForm36::~TForm36() { m_summary->close(); }

void TForm36::locate(const QString &prefix)
{
    if (prefix.isEmpty())
        return;
    const int column = m_summary->columnIndex(QStringLiteral("goodsid"));
    for (int row = 0; row < m_summary->rowCount(); ++row)
        if (m_summary->valueAt(row, column).toString().startsWith(prefix, Qt::CaseInsensitive)) {
            m_summary->setCurrentRow(row);
            return;
        }
}

void TForm36::preview()
{
    if (!m_printer.preview(*m_grid, {}, this))
        m_workbench.messages().inform(QStringLiteral("没有可用的打印机，不能打印！"));
}

void TForm36::print()
{
    if (!m_printer.print(*m_grid, {}, this))
        m_workbench.messages().inform(QStringLiteral("没有可用的打印机，不能打印！"));
}

} // namespace reports
