#include "ReportParts.h"

#include "components/DataGrid.h"
#include "components/GridPrinter.h"
#include "store/Dataset.h"

#include <QFont>
#include <QLabel>

namespace reports {

namespace {
constexpr int kSizeColumns = 8;
constexpr int kSizeWidth = 40;

QString sizeColumn(int i) { return QStringLiteral("x_%1").arg(i + 1); }

// Text as typed in a template: HTML-escaped, every blank kept.
QString keepBlanks(const QString &text)
{
    return text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
}
} // namespace

SizeColumns::SizeColumns(components::DataGrid &grid, QSqlDatabase db) : m_grid(grid), m_db(std::move(db)) {}

QVector<components::GridColumn> SizeColumns::gridColumns()
{
    QVector<components::GridColumn> columns;
    for (int i = 0; i < kSizeColumns; ++i)
        columns.push_back({sizeColumn(i), QString(), kSizeWidth});
    return columns;
}

QStringList SizeColumns::columnNames()
{
    QStringList names;
    for (int i = 0; i < kSizeColumns; ++i)
        names << sizeColumn(i);
    return names;
}

void SizeColumns::showGroupTitles()
{
    const SizeTitles titles = groupSizeTitles(m_db);
    m_columnsInUse = titles.columnsInUse;
    m_grid.setTitleLines(titles.groups);
    for (int i = 0; i < kSizeColumns; ++i) {
        m_grid.setTitle(sizeColumn(i), titles.titles.value(i));
        m_grid.setColumnShown(sizeColumn(i), i < titles.columnsInUse);
    }
}

void SizeColumns::showGoodsTitles(int row)
{
    const store::Dataset *dataset = m_grid.dataset();
    if (!dataset || row < 0 || row >= dataset->rowCount())
        return;
    const QString goodsid = dataset->valueAt(row, dataset->columnIndex(QStringLiteral("goodsid"))).toString();
    const QStringList titles = goodsSizeTitles(m_columnsInUse, goodsSizes(m_db, goodsid));
    for (int i = 0; i < titles.size(); ++i)
        m_grid.setTitle(sizeColumn(i), titles[i]);
}

QLabel *titleBand(const QString &title, QWidget *parent)
{
    auto *band = new QLabel(title, parent);
    band->setAlignment(Qt::AlignCenter);
    QFont font = band->font();
    font.setPointSize(16);
    font.setBold(true);
    band->setFont(font);
    return band;
}

QString reportHeader(const QString &title, const QString &line)
{
    QString html = components::GridPrinter::titleBlock(title);
    if (!line.isEmpty())
        html += QStringLiteral("<p>%1</p>\n").arg(keepBlanks(line));
    return html;
}

QString reportFooter()
{
    return QStringLiteral("<p align=\"right\" style=\"font-size: 9pt;\">%1</p>\n")
        .arg(keepBlanks(QStringLiteral("打印日期：%[today]     [KSOFT]")));
}

} // namespace reports
