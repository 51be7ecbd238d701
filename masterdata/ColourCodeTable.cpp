#include "ColourCodeTable.h"

#include "components/BoundControl.h"
#include "components/DataGrid.h"
#include "components/Workbench.h"
#include "store/DataModule.h"
#include "store/Dataset.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

namespace masterdata {

TForm15::TForm15(components::Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_colours(workbench.data().dataset(QStringLiteral("wwTable8")))
{
    setObjectName(QStringLiteral("TForm15"));
    setWindowTitle(QStringLiteral("颜色色号对照表"));
    resize(420, 520);
    // The list as it is now; a list another window holds open is re-read, and left open.
    m_opened = !m_colours->isOpen();
    if (m_opened)
        m_colours->open();
    else
        m_colours->refresh();

    m_search = new QLineEdit(this);
    auto *label = new QLabel(this);
    components::bindCaption(label, QStringLiteral("查找"), m_search);
    m_grid = new components::DataGrid(m_colours, this);
    m_grid->setColumns({{QStringLiteral("colorNO"), QStringLiteral("色号"), 100}, {QStringLiteral("color"), QStringLiteral("颜色"), 0}});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    status->addWidget(new QLabel(QStringLiteral("记录数：") + QString::number(m_colours->rowCount()), status));

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);
    connect(m_search, &QLineEdit::textChanged, this, &TForm15::search);
}

TForm15::~TForm15()
{
    if (m_opened)
        m_colours->close();
}

bool TForm15::search(const QString &text)
{
    if (text.isEmpty())
        return false;
    const int number = m_colours->columnIndex(QStringLiteral("colorNO"));
    const int name = m_colours->columnIndex(QStringLiteral("color"));
    for (int row = 0; row < m_colours->rowCount(); ++row) {
        if (m_colours->valueAt(row, number).toString().startsWith(text, Qt::CaseInsensitive)
            || m_colours->valueAt(row, name).toString().startsWith(text, Qt::CaseInsensitive))
            return m_colours->setCurrentRow(row);
    }
    return false;
}

} // namespace masterdata
