#include "StockQueryWindow.h"

#include "StockSummaryWindow.h"

#include "components/BoundControl.h"
#include "components/DataGrid.h"
#include "components/DateBox.h"
#include "components/LookupBox.h"
#include "components/Workbench.h"
#include "platform/MessageService.h"
#include "store/DataModule.h"
#include "store/Dataset.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace reports {

namespace {

const QString kResultDataset = QStringLiteral("wwTable126");
const QStringList kNarrowingColumns = {QStringLiteral("goodsid"), QStringLiteral("colorno"), QStringLiteral("brand"),
                                       QStringLiteral("kind")};

QComboBox *criterionCombo(const QStringList &items, const QString &column, QWidget *parent)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(true); // free text; empty means no criterion
    combo->addItems(items);
    combo->setCurrentIndex(-1);
    combo->setProperty("filter", column);
    return combo;
}

QPushButton *button(const QString &caption, QWidget *parent)
{
    auto *b = new QPushButton(caption, parent);
    b->setAutoDefault(false);
    return b;
}

// A caption and its control, side by side in row ROW of a criteria grid.
void addCriterion(QGridLayout *grid, int row, int column, const QString &caption, QWidget *control)
{
    auto *label = new QLabel(grid->parentWidget());
    components::bindCaption(label, caption, control);
    control->setMinimumWidth(130);
    grid->addWidget(label, row, column);
    grid->addWidget(control, row, column + 1);
}

} // namespace

StockBalance TForm35::balance() const { return StockBalance(workbench().data().connection()); }

TForm35::TForm35(components::Workbench &workbench, QWidget *parent)
    : ChildWindow(QStringLiteral("TForm35"), workbench, parent),
      m_result(workbench.data().dataset(kResultDataset)),
      m_printer(workbench.printOutput())
{
    setWindowTitle(QStringLiteral("库存综合查询表"));
    QWidget *selection = makeSelection();
    QWidget *narrowing = makeNarrowing();
    makeGrid();

    QPushButton *execute = button(QStringLiteral("执行查询"), this);
    execute->setToolTip(QStringLiteral("执行查询"));
    execute->setProperty("filterApply", true);
    QPushButton *clear = button(QStringLiteral("取消选择"), this);
    clear->setProperty("filterClear", true);
    QPushButton *summary = button(QStringLiteral("汇总排行查询"), this);
    connect(execute, &QPushButton::clicked, this, &TForm35::execute);
    connect(clear, &QPushButton::clicked, this, &TForm35::clearNarrowing);
    connect(summary, &QPushButton::clicked, this, &TForm35::openSummary);

    auto *status = new QStatusBar(this);
    m_count = new QLabel(status);
    m_warehouseShown = new QLabel(status);
    status->addWidget(m_count);
    status->addWidget(m_warehouseShown);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(execute);
    buttons->addWidget(clear);
    buttons->addWidget(summary);
    buttons->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(titleBand(QStringLiteral("库存综合查询表"), this));
    layout->addWidget(selection);
    layout->addWidget(narrowing);
    layout->addLayout(buttons);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);

    m_printer.setTemplate(reportHeader(QStringLiteral("库存余额明细查询表"),
                                       QStringLiteral("仓库名称：%[warehouse]  类别：%[type] 货品名称：%[name]    "
                                                      "货品颜色：%[colorno]    方式：%[kind]   品牌名称：%[brand]")),
                          reportFooter());
    addCommand(QStringLiteral("Button13"), [this] { preview(); });
    addCommand(QStringLiteral("Button12"), [this] { print(); });

    // Opening: the work tables are emptied and the empty result counts as up to date.
    QString error;
    if (!balance().clear(&error))
        workbench.data().reportError(error);
    m_result->open();
    m_sizes->showGroupTitles();
    showStatus();
    // The record navigator moves through the result; the toolbar offers print and preview only.
    workbench.attachNavigator(m_result);
    workbench.applyPreset(components::ToolbarPreset::Button5);
}

// Warehouse, kind and date range: a change marks the result out of date.
QWidget *TForm35::makeSelection()
{
    auto *selection = new QGroupBox(this);
    auto *selectionGrid = new QGridLayout(selection);
    m_warehouse = lookup(QStringLiteral("warehouse"), QStringLiteral("仓库"), QStringLiteral("warehousename"),
                         {{QStringLiteral("warehousename"), QStringLiteral("仓库名称"), 150}}, selection);
    m_warehouse->setToolTip(QStringLiteral("仓库选择为空，搜索结果为全部库存"));
    m_kind = criterionCombo({QStringLiteral("采购"), QStringLiteral("采购退货"), QStringLiteral("销售"),
                             QStringLiteral("销售退货"), QStringLiteral("转仓进仓"), QStringLiteral("转仓出仓"),
                             QStringLiteral("盘盈"), QStringLiteral("盘亏"), QStringLiteral("初始库存")},
                            QStringLiteral("type"), selection);
    m_from = new components::DateBox(selection);
    m_from->setProperty("filterFrom", true);
    m_to = new components::DateBox(selection);
    m_to->setProperty("filterTo", true);
    addCriterion(selectionGrid, 0, 0, QStringLiteral("仓库名称"), m_warehouse);
    addCriterion(selectionGrid, 0, 2, QStringLiteral("类  别"), m_kind);
    addCriterion(selectionGrid, 0, 4, QStringLiteral("日    期"), m_from);
    selectionGrid->addWidget(new QLabel(QStringLiteral("—"), selection), 0, 6);
    m_to->setMinimumWidth(130);
    selectionGrid->addWidget(m_to, 0, 7);
    selectionGrid->setColumnStretch(8, 1);
    const auto outOfDate = [this] { m_outOfDate = true; };
    connect(m_warehouse, &components::LookupBox::valueChanged, this, outOfDate);
    connect(m_kind, &QComboBox::currentTextChanged, this, outOfDate);
    connect(m_from, &components::DateBox::dateTextChanged, this, outOfDate);
    connect(m_to, &components::DateBox::dateTextChanged, this, outOfDate);
    return selection;
}

// Goods, colour, brand and sales kind: applied to the built result by execute, never rebuilding it.
QWidget *TForm35::makeNarrowing()
{
    auto *narrowing = new QGroupBox(this);
    auto *narrowingGrid = new QGridLayout(narrowing);
    m_goods = lookup(QStringLiteral("goodsid"), QStringLiteral("货品"), QStringLiteral("goodsid"),
                     {{QStringLiteral("goodsid"), QStringLiteral("货品编码"), 100},
                      {QStringLiteral("name"), QStringLiteral("货品名称"), 150}},
                     narrowing);
    m_colour = lookup(QStringLiteral("colorno"), QStringLiteral("colour"), QStringLiteral("colorNO"),
                      {{QStringLiteral("colorNO"), QStringLiteral("色号"), 80},
                       {QStringLiteral("color"), QStringLiteral("颜色"), 100}},
                      narrowing);
    m_brand = lookup(QStringLiteral("brand"), QStringLiteral("品牌"), QStringLiteral("brand"),
                     {{QStringLiteral("brand"), QStringLiteral("品牌名称"), 150}}, narrowing);
    m_salesKind = criterionCombo({QStringLiteral("自己销"), QStringLiteral("代销")}, QStringLiteral("kind"), narrowing);
    addCriterion(narrowingGrid, 0, 0, QStringLiteral("货品名称"), m_goods);
    addCriterion(narrowingGrid, 0, 2, QStringLiteral("颜    色"), m_colour);
    addCriterion(narrowingGrid, 0, 4, QStringLiteral("品    牌"), m_brand);
    addCriterion(narrowingGrid, 0, 6, QStringLiteral("销售性质"), m_salesKind);
    narrowingGrid->setColumnStretch(8, 1);
    return narrowing;
}

// The result grid with its size columns and footer sums.
void TForm35::makeGrid()
{
    // The result narrowed by the four criteria, each equal to its column's text exactly.
    m_result->close();
    store::ListFilter filter;
    filter.fields = kNarrowingColumns;
    m_result->setListFilter(filter);
    m_result->clearFilterValues();

    m_grid = new components::DataGrid(m_result, this);
    QVector<components::GridColumn> columns = {
        {QStringLiteral("goodsid"), QStringLiteral("货品编码"), 90},
        {QStringLiteral("name"), QStringLiteral("货品名称"), 120},
        {QStringLiteral("modal"), QStringLiteral("型   号"), 80},
        {QStringLiteral("unit"), QStringLiteral("单位"), 40},
        {QStringLiteral("colorno"), QStringLiteral("色号"), 50},
        {QStringLiteral("boxqty"), QStringLiteral("箱数"), 40},
    };
    columns += SizeColumns::gridColumns();
    columns.push_back({QStringLiteral("quantity"), QStringLiteral("数量"), 60});
    m_grid->setColumns(columns);
    m_grid->setColumnShown(QStringLiteral("boxqty"), false);
    m_grid->setFooterText(QStringLiteral("goodsid"), QStringLiteral("合计"));
    m_grid->setFooterSums(SizeColumns::columnNames() << QStringLiteral("quantity"));
    m_sizes = std::make_unique<SizeColumns>(*m_grid, workbench().data());
    connect(m_grid, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        m_sizes->showGoodsTitles(index.row());
    });
}

components::LookupBox *TForm35::lookup(const QString &filterColumn, const QString &table, const QString &valueColumn,
                                       const QVector<components::GridColumn> &shown, QWidget *parent)
{
    // A source of the window's own, so that picking moves no row another window shows.
    auto *source = new store::Dataset(QStringLiteral("TForm35.") + filterColumn, this);
    source->setConnectionName(workbench().data().connection().connectionName());
    source->setTable(table, store::findTable(store::accountSetTables(), table));
    auto *box = new components::LookupBox(parent);
    components::LookupSource from;
    from.dataset = source;
    from.column = valueColumn;
    from.columns = shown;
    from.freeText = true; // a criterion takes any text; only whole-text equality matches
    box->setSource(from);
    box->setProperty("filter", filterColumn);
    return box;
}

StockCriteria TForm35::criteria() const
{
    return {m_warehouse->text(), m_kind->currentText(), m_from->dateText(), m_to->dateText()};
}

void TForm35::execute()
{
    if (m_outOfDate) {
        const StockBuild built = balance().build(criteria());
        if (!built.ok) {
            workbench().data().reportError(built.error);
            return;
        }
        // With no header selected the result is empty and stays out of date.
        m_outOfDate = built.headers == 0;
    }
    showResult();
    m_sizes->showGroupTitles();
    showStatus();
}

void TForm35::clearNarrowing()
{
    for (auto *box : {m_goods, m_colour, m_brand})
        box->setText(QString());
    m_salesKind->setCurrentIndex(-1);
    m_salesKind->setEditText(QString());
    showResult();
    showStatus();
}

void TForm35::showResult()
{
    const QStringList texts = {m_goods->text(), m_colour->text(), m_brand->text(), m_salesKind->currentText()};
    for (int i = 0; i < kNarrowingColumns.size(); ++i)
        m_result->setFilterValue(kNarrowingColumns[i], texts[i]);
    if (m_result->isOpen())
        m_result->refresh();
    else
        m_result->open();
}

void TForm35::showStatus()
{
    const int total = workbench().data().scalar(QStringLiteral("select count(*) from stockdetailtemp3")).value().toInt();
    m_count->setText(QStringLiteral("当前记录:%1/%2").arg(m_result->rowCount()).arg(total));
    const QString warehouse = m_warehouse->text();
    m_warehouseShown->setText(QStringLiteral("查询仓库：") + (warehouse.isEmpty() ? QStringLiteral("全部仓库") : warehouse));
}

void TForm35::openSummary()
{
    TForm36 summary(workbench(), this);
    summary.exec();
}

QHash<QString, QString> TForm35::printValues() const
{
    return {{QStringLiteral("warehouse"), m_warehouse->text()}, {QStringLiteral("type"), m_kind->currentText()},
            {QStringLiteral("name"), m_goods->text()},          {QStringLiteral("colorno"), m_colour->text()},
            {QStringLiteral("kind"), m_salesKind->currentText()}, {QStringLiteral("brand"), m_brand->text()}};
}

void TForm35::preview()
{
    if (!m_printer.preview(*m_grid, printValues(), this))
        workbench().messages().inform(QStringLiteral("没有可用的打印机，不能打印！"));
}

void TForm35::print()
{
    if (!m_printer.print(*m_grid, printValues(), this))
        workbench().messages().inform(QStringLiteral("没有可用的打印机，不能打印！"));
}

void TForm35::closing()
{
    // The work tables keep their rows; the shared result dataset goes back to its plain shape.
    m_result->close();
    m_result->clearFilterValues();
    m_result->setListFilter({});
}

} // namespace reports
