#include "ChartPage.h"

#include "components/BoundControl.h"
#include "components/GridPrinter.h"
#include "components/Workbench.h"
#include "platform/LongWork.h"
#include "platform/MessageService.h"
#include "store/DataModule.h"
#include "store/Dataset.h"

#include <QBarCategoryAxis>
#include <QBarSet>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QFileInfo>
#include <QGraphicsLayout>
#include <QGraphicsScene>
#include <QHBoxLayout>
#include <QHorizontalBarSeries>
#include <QImage>
#include <QLabel>
#include <QLineSeries>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QScrollArea>
#include <QValueAxis>
#include <QVBoxLayout>

#include <algorithm>

namespace reports {

namespace {

constexpr int kTopGoods = 20;
// The size the title and charts are laid out at for a picture or a page, in pixels of the
// screen: a saved picture is this size, a page scales it.
constexpr int kPictureWidth = 1200;
constexpr int kBarHeight = 720;
constexpr int kMonthHeight = 420;
constexpr int kTitleHeight = 50;

// Labels of a chart: "A001 衬衫  12,345.50", the figure last after two blanks; a month's lines
// "2024-03" and its figure, one under the other.
QString barLabel(const ChartFigure &f, bool money)
{
    return QStringLiteral("%1 %2  %3").arg(f.key, f.name, figureText(f.value, money));
}

QString monthLabel(const ChartFigure &f, bool money)
{
    return f.key + QStringLiteral("<br>") + figureText(f.value, money); // axis labels are rich text
}

// The value axis: from 0 or the least figure to 0 or the largest, in round steps, labelled with
// thousands separators.
QValueAxis *valueAxis(const QVector<ChartFigure> &figures, bool money)
{
    double low = 0, high = 0;
    for (const ChartFigure &f : figures) {
        low = std::min(low, f.value.toDouble());
        high = std::max(high, f.value.toDouble());
    }
    if (low == high)
        high = low + 1;
    auto *axis = new QValueAxis;
    axis->setRange(low, high);
    axis->applyNiceNumbers();
    axis->setLabelFormat(money && high - low < 10 ? QStringLiteral("%.2f") : QStringLiteral("%.0f"));
    return axis;
}

QChart *newChart(const QString &title)
{
    auto *chart = new QChart;
    chart->setTitle(title);
    QFont font = chart->titleFont();
    font.setBold(true);
    font.setPointSizeF(font.pointSizeF() * 1.2);
    chart->setTitleFont(font);
    chart->legend()->hide();
    // Axis numbers as English writes them: with thousands separators.
    chart->setLocale(QLocale(QLocale::English));
    chart->setLocalizeNumbers(true);
    chart->setAnimationOptions(QChart::NoAnimation);
    chart->setMargins(QMargins(6, 4, 6, 4));
    return chart;
}

// SERIES added to CHART with its categories (LABELS, one per figure) along one side and VALUES
// along the other.
void addWithAxes(QChart *chart, QAbstractSeries *series, const QStringList &labels, Qt::Alignment labelSide,
                 QValueAxis *values, Qt::Alignment valueSide)
{
    chart->addSeries(series);
    auto *categories = new QBarCategoryAxis;
    categories->append(labels);
    chart->addAxis(categories, labelSide);
    series->attachAxis(categories);
    chart->addAxis(values, valueSide);
    series->attachAxis(values);
}

// CHART laid out at SIZE in a scene of its own and painted into TARGET.
void paintChart(QChart *chart, QPainter &painter, const QRectF &target, const QSizeF &size)
{
    QGraphicsScene scene;
    scene.addItem(chart); // the scene owns it from here
    chart->resize(size);
    chart->layout()->activate();
    scene.setSceneRect(QRectF(QPointF(0, 0), size));
    scene.render(&painter, target, scene.sceneRect(), Qt::KeepAspectRatio);
}

} // namespace

ChartPage::ChartPage(const ChartSettings &settings, const store::Dataset *listed, components::Workbench &workbench,
                     const QString &title, QWidget *parent)
    : QWidget(parent), m_settings(settings), m_listed(listed), m_workbench(workbench), m_title(title)
{
    m_measure = new QComboBox(this);
    for (const ChartMeasure &m : settings.measures)
        m_measure->addItem(m.caption);
    auto *measureLabel = new QLabel(this);
    components::bindCaption(measureLabel, QStringLiteral("排行依据"), m_measure);
    auto *save = new QPushButton(QStringLiteral("保存图表..."), this);
    save->setAutoDefault(false);
    connect(save, &QPushButton::clicked, this, &ChartPage::save);
    connect(m_measure, &QComboBox::currentIndexChanged, this, [this] { draw(); });

    // The charts keep a readable height; a window too low for them scrolls.
    auto *charts = new QWidget;
    auto *chartsLayout = new QVBoxLayout(charts);
    chartsLayout->setContentsMargins(0, 0, 0, 0);
    m_barView = new QChartView(newChart(barTitle()), charts);
    m_barView->setRenderHint(QPainter::Antialiasing);
    m_barView->setMinimumHeight(kBarHeight / 2);
    chartsLayout->addWidget(m_barView, 3);
    if (settings.months) {
        m_monthView = new QChartView(newChart(monthTitle()), charts);
        m_monthView->setRenderHint(QPainter::Antialiasing);
        m_monthView->setMinimumHeight(kMonthHeight * 2 / 3);
        chartsLayout->addWidget(m_monthView, 2);
    }
    auto *scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(charts);

    auto *tools = new QHBoxLayout;
    tools->addWidget(measureLabel);
    tools->addWidget(m_measure);
    tools->addStretch(1);
    tools->addWidget(save);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(tools);
    layout->addWidget(scroll, 1);
}

ChartPage::~ChartPage() = default;

const ChartMeasure &ChartPage::measure() const
{
    return m_settings.measures.at(std::max(0, m_measure->currentIndex()));
}

QString ChartPage::barTitle() const
{
    return QStringLiteral("货品排行前%1名（%2）").arg(kTopGoods).arg(measure().caption);
}

QString ChartPage::monthTitle() const { return QStringLiteral("按月汇总（%1）").arg(measure().caption); }

void ChartPage::setBuilt(const std::optional<Criteria> &criteria) { m_built = criteria; }

void ChartPage::resultChanged()
{
    m_stale = true;
    if (isVisible())
        draw();
}

void ChartPage::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_stale)
        draw();
}

bool ChartPage::draw()
{
    store::AccountSetData &data = m_workbench.data();
    const QSqlDatabase db = data.connection();
    const store::dialect::Condition listed =
        m_listed ? listedRows(store::dialect::engineOf(db), *m_listed) : store::dialect::Condition{};
    ChartFigures bars = QVector<ChartFigure>{};
    ChartFigures months = QVector<ChartFigure>{};
    // Each figure is one grouping statement; over millions of lines the month line may take a
    // while, so they run watched, and a cancel leaves the charts to be read when next shown.
    platform::LongWork work(this, QStringLiteral("正在查询……"), platform::LongWork::Cancel::Allowed);
    // Read from the widgets here: the work may run on a helper thread (LongWork::run).
    const ChartMeasure chosen = measure();
    const std::optional<Criteria> built = m_built;
    work.run(db, [&] {
        bars = topGoods(db, m_settings.result, chosen, listed, kTopGoods);
        if (bars && m_settings.months && built)
            months = byMonth(db, *m_settings.months, *built, chosen, listed);
    });
    work.finish();
    m_bars.clear();
    m_months.clear();
    if (bars && months) {
        m_bars = bars.value();
        m_months = months.value();
        m_stale = false;
    } else if (!work.cancelled()) {
        data.reportError(bars ? months.outcome() : bars.outcome());
    }
    for (QChartView *view : {m_barView, m_monthView}) {
        if (!view)
            continue;
        QChart *old = view->chart();
        view->setChart(view == m_barView ? barChart() : monthChart());
        delete old;
    }
    return !m_stale;
}

QChart *ChartPage::barChart() const
{
    const bool money = measure().money;
    QChart *chart = newChart(barTitle());
    // Horizontal bars list from the bottom up: the largest is added last, to stand on top.
    auto *set = new QBarSet(measure().caption);
    QStringList labels;
    for (auto it = m_bars.crbegin(); it != m_bars.crend(); ++it) {
        *set << it->value.toDouble();
        labels << barLabel(*it, money);
    }
    auto *series = new QHorizontalBarSeries;
    series->append(set);
    addWithAxes(chart, series, labels, Qt::AlignLeft, valueAxis(m_bars, money), Qt::AlignBottom);
    return chart;
}

QChart *ChartPage::monthChart() const
{
    const bool money = measure().money;
    QChart *chart = newChart(monthTitle());
    auto *series = new QLineSeries;
    series->setPointsVisible(true);
    QStringList labels;
    for (int i = 0; i < m_months.size(); ++i) {
        series->append(i, m_months[i].value.toDouble());
        labels << monthLabel(m_months[i], money);
    }
    addWithAxes(chart, series, labels, Qt::AlignBottom, valueAxis(m_months, money), Qt::AlignLeft);
    return chart;
}

QImage ChartPage::picture(qreal ratio) const
{
    const QSize size(kPictureWidth, kTitleHeight + kBarHeight + (m_monthView ? kMonthHeight : 0));
    // Drawn at the screen's resolution times RATIO, so that the charts' fonts keep their size
    // against the lines whatever device the picture goes to.
    QImage image(size * ratio, QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    QFont font = painter.font();
    font.setPixelSize(24);
    font.setBold(true);
    painter.setFont(font);
    painter.drawText(QRectF(0, 0, kPictureWidth, kTitleHeight), Qt::AlignCenter, m_title);
    paintChart(barChart(), painter, QRectF(0, kTitleHeight, kPictureWidth, kBarHeight), QSizeF(kPictureWidth, kBarHeight));
    if (m_monthView)
        paintChart(monthChart(), painter, QRectF(0, kTitleHeight + kBarHeight, kPictureWidth, kMonthHeight),
                   QSizeF(kPictureWidth, kMonthHeight));
    painter.end();
    return image;
}

void ChartPage::paint(QPainter &painter, const QRectF &area) const
{
    const QImage image = picture(3);
    const QSizeF size = image.deviceIndependentSize().scaled(area.size(), Qt::KeepAspectRatio);
    const QPointF centred(area.left() + (area.width() - size.width()) / 2, area.top());
    painter.drawImage(QRectF(centred, size), image);
}

QString ChartPage::printedText() const
{
    const bool money = measure().money;
    QStringList lines{m_title, barTitle()};
    for (const ChartFigure &f : m_bars)
        lines << barLabel(f, money);
    if (m_monthView) {
        lines << monthTitle();
        for (const ChartFigure &f : m_months)
            lines << monthLabel(f, money).replace(QStringLiteral("<br>"), QStringLiteral(" "));
    }
    return lines.join(QLatin1Char('\n'));
}

bool ChartPage::print(components::GridPrinter &printer, bool preview)
{
    if (m_stale && !draw())
        return true; // nothing to print; a failure was told

    const auto paintPage = [this](QPrinter &target) {
        QPainter painter;
        if (!painter.begin(&target))
            return false;
        paint(painter, target.pageRect(QPrinter::DevicePixel).translated(-target.pageRect(QPrinter::DevicePixel).topLeft()));
        return painter.end();
    };
    return preview ? printer.preview(paintPage, printedText(), this) : printer.print(paintPage, printedText(), this);
}

void ChartPage::save()
{
    if (m_stale && !draw())
        return;
    platform::MessageService &messages = m_workbench.messages();
    QString file = messages.saveFileName(QStringLiteral("保存图表"), QStringLiteral("PNG 图片 (*.png);;PDF 文件 (*.pdf)"),
                                         m_title + QStringLiteral(".png"));
    if (file.isEmpty())
        return;
    const QString suffix = QFileInfo(file).suffix().toLower();
    if (suffix != QLatin1String("png") && suffix != QLatin1String("pdf"))
        file += QStringLiteral(".png");
    // Written under another name and put in the file's place only when complete.
    QSaveFile out(file);
    bool written = out.open(QIODevice::WriteOnly);
    if (written && file.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive)) {
        QPdfWriter pdf(&out);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        pdf.setPageOrientation(QPageLayout::Landscape);
        pdf.setTitle(m_title);
        QPainter painter;
        written = painter.begin(&pdf);
        if (written) {
            paint(painter, QRectF(QPointF(0, 0), pdf.pageLayout().paintRectPixels(pdf.resolution()).size()));
            written = painter.end();
        }
    } else if (written) {
        written = picture(1).save(&out, "PNG");
    }
    if (written)
        written = out.commit();
    if (!written)
        messages.show({QStringLiteral("保存失败！\r") + (out.errorString().isEmpty() ? file : out.errorString()),
                       QStringLiteral("提示信息"), platform::MessageIcon::Error});
}

} // namespace reports
