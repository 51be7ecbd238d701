/*
 * Shows the colours list in a two-column dialog, with a search box above it and a record count
 * below it. Each edit of the box calls search, which moves the list's current row to the first
 * colour whose code or name starts with the text. The constructor opens the list only if no other
 * window has it open, and the destructor closes it only in that case, so a list another window
 * shares stays open.
 */
#include "ColourCodeTable.h"

#include "components/BoundControl.h"
#include "components/DataGrid.h"
#include "components/Workbench.h"
#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/Dataset.h"
#include "store/DatasetNames.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QStatusBar>
#include <QVBoxLayout>

namespace masterdata {

using namespace store::columns;

ColourCodeTable::ColourCodeTable(components::Workbench &workbench, QWidget *parent)
    : QDialog(parent), m_colours(workbench.data().dataset(store::datasets::kColours))
{
    setObjectName(QStringLiteral("ColourCodeTable"));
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
    m_grid->setColumns({{kColourCode, QStringLiteral("色号"), 100}, {kColour, QStringLiteral("颜色"), 0}});
    m_grid->horizontalHeader()->setStretchLastSection(true);
    auto *status = new QStatusBar(this);
    status->setSizeGripEnabled(false);
    // The count is read once, when the dialog is built, and does not follow later changes to the
    // list.
    status->addWidget(new QLabel(QStringLiteral("记录数：") + QString::number(m_colours->rowCount()), status));

    auto *searchRow = new QHBoxLayout;
    searchRow->addWidget(label);
    searchRow->addWidget(m_search, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(searchRow);
    layout->addWidget(m_grid, 1);
    layout->addWidget(status);
    connect(m_search, &QLineEdit::textChanged, this, &ColourCodeTable::search);
}

ColourCodeTable::~ColourCodeTable()
{
    if (m_opened)
        m_colours->close();
}

bool ColourCodeTable::search(const QString &text)
{
    // An empty box moves nothing and returns false, so clearing the search leaves the current row
    // where it was.
    return !text.isEmpty()
           && m_colours->locateShowing({kColourCode, kColour}, text, store::Dataset::TextMatch::StartsWith);
}

} // namespace masterdata
