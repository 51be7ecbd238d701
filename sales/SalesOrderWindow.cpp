/*
 * Puts the sales order window into the window catalogue; all of its settings come from the
 * purchasing module's salesOrderSettings.
 */
#include "SalesOrderWindow.h"

#include "purchasing/OrderWindows.h"

#include "components/WindowCatalogue.h"

namespace sales {

SalesOrderWindow::SalesOrderWindow(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(purchasing::salesOrderSettings(), workbench, parent)
{
}

void addSalesOrderWindow(components::WindowCatalogue &catalogue)
{
    // Each request to the catalogue makes a new window under this key.
    catalogue.children.insert(QStringLiteral("SalesOrderWindow"), [](components::Workbench &workbench) { return new SalesOrderWindow(workbench); });
}

} // namespace sales
