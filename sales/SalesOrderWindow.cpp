#include "SalesOrderWindow.h"

#include "purchasing/OrderWindows.h"

#include "components/WindowCatalogue.h"

namespace sales {

TForm19::TForm19(components::Workbench &workbench, QWidget *parent)
    : DocumentWindow(purchasing::salesOrderSettings(), workbench, parent)
{
}

void addSalesOrderWindow(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(QStringLiteral("TForm19"), [](components::Workbench &workbench) { return new TForm19(workbench); });
}

} // namespace sales
