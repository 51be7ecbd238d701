#include "StyleGrid.h"

#include "core/DocumentKind.h"

#include "components/DataGrid.h"
#include "store/Columns.h"
#include "store/Dataset.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace documents {

using namespace store::columns;

StyleGrid::StyleGrid(store::Dataset *rows, const QString &title, const QStringList &sizes, QWidget *parent)
    : QDialog(parent), m_rows(rows), m_grid(new components::DataGrid(rows, this))
{
    setWindowTitle(title);
    QVector<components::GridColumn> columns{{kColourNo, QStringLiteral("货品颜色"), 90}};
    const QStringList names = sizeColumnNames();
    for (int i = 0; i < sizes.size() && i < names.size(); ++i)
        columns.push_back({names[i], sizes[i], 50});
    m_grid->setColumns(columns);
    m_grid->setReadOnly(false);
    m_grid->setColumnReadOnly(kColourNo, true);
    m_grid->setProperty("workingGrid", true);

    auto *buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &StyleGrid::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &StyleGrid::reject);
    // Return belongs to the grid (it moves on), never to a default button.
    for (QAbstractButton *button : buttons->buttons())
        if (auto *push = qobject_cast<QPushButton *>(button))
            push->setAutoDefault(false);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grid, 1);
    layout->addWidget(buttons);
    resize(160 + 60 * int(sizes.size()), 300);
    // Entry starts in the first colour's first size.
    if (!rows->isEmpty() && !sizes.isEmpty()) {
        rows->first();
        m_grid->focusCell(names[0]);
    }
}

// What is typed is written first; a cell that refuses it keeps the dialog open.
void StyleGrid::accept()
{
    if (!m_grid->commitEdit())
        return;
    if (m_rows->isEditing() && !m_rows->post())
        return;
    QDialog::accept();
}

} // namespace documents
