/*
 * Supplies pieces the report windows share. SizeColumns names eight grid columns, x_1 to x_8, and
 * titles them from a freshly read SizeMatrix: either every size group, or one goods item's sizes.
 * When it titles every size group, it hides the columns past the matrix's column count. titleBand
 * makes the bold heading, and reportHeader and reportFooter write the HTML print templates.
 */
#include "ReportParts.h"

#include "components/DataGrid.h"
#include "components/GridPrinter.h"
#include "documents/core/SizeMatrix.h"
#include "store/Columns.h"
#include "store/Dataset.h"

#include <QFont>
#include <QLabel>

namespace reports {

using namespace store::columns;

namespace {
constexpr int kSizeColumns = 8;

// Zero-based index to one-based name: 0 gives "x_1", 7 gives "x_8".
QString sizeColumn(int i) { return QStringLiteral("x_%1").arg(i + 1); }

// Text as typed in a template: HTML-escaped, every blank kept.
QString keepBlanks(const QString &text)
{
    // Escaping comes first so the ampersands of the inserted entities stay intact; HTML would
    // otherwise fold "a   b" to one blank.
    return text.toHtmlEscaped().replace(QLatin1Char(' '), QStringLiteral("&nbsp;"));
}
} // namespace

SizeColumns::SizeColumns(components::DataGrid &grid, store::AccountSetData &data) : m_grid(grid), m_data(data) {}

QVector<components::GridColumn> SizeColumns::gridColumns(int width)
{
    QVector<components::GridColumn> columns;
    for (int i = 0; i < kSizeColumns; ++i)
        columns.push_back({sizeColumn(i), QString(), width});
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
    // A new matrix is read on every call, so the titles follow the size tables as they stand now.
    documents::SizeMatrix matrix(m_data);
    matrix.read();
    m_columnsInUse = matrix.columnCount();
    const QStringList titles = matrix.groupTitles();
    // One title line per size group; titles.value(i) yields an empty title for columns past the
    // end of the list.
    m_grid.setTitleLines(matrix.groupCount());
    for (int i = 0; i < kSizeColumns; ++i) {
        m_grid.setTitle(sizeColumn(i), titles.value(i));
        // With a column count of 6, x_1 to x_6 show and x_7, x_8 are hidden.
        m_grid.setColumnShown(sizeColumn(i), i < m_columnsInUse);
    }
}

void SizeColumns::showGoodsTitles(int row)
{
    const store::Dataset *dataset = m_grid.dataset();
    // No dataset or a row outside it leaves the titles as they are.
    if (!dataset || row < 0 || row >= dataset->rowCount())
        return;
    const QString goodsid = dataset->valueAt(row, dataset->columnIndex(kGoodsId)).toString();
    documents::SizeMatrix matrix(m_data);
    matrix.read();
    const QStringList titles = matrix.goodsTitles(goodsid);
    // Only as many columns as the item has titles are retitled; the rest keep their group titles
    // and their visibility.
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

QString reportHeader(const QString &title, const QStringList &lines)
{
    QString html = components::GridPrinter::titleBlock(title);
    for (const QString &line : lines)
        html += QStringLiteral("<p>%1</p>\n").arg(keepBlanks(line));
    return html;
}

QString reportFooter()
{
    return QStringLiteral("<p align=\"right\" style=\"font-size: 9pt;\">%1</p>\n")
        .arg(keepBlanks(QStringLiteral("打印日期：%[today]     [KSOFT]")));
}

} // namespace reports
