/*
 * Registers the master-data windows in the program's catalogue under their binding names. Nine
 * child windows are registered through factories that build the window on the workbench they are
 * given. One modal entry shows ColourCodeTable for the given parent.
 */
#include "MasterDataWindows.h"

#include "CategoryWindows.h"
#include "ColourCodeTable.h"
#include "GoodsWindow.h"
#include "ReferenceListWindows.h"
#include "SizesWindow.h"

namespace masterdata {

namespace {

// Turns a window type into a catalogue factory. Each call of the factory makes a new window with
// new and returns the raw pointer.
template <typename Window>
components::WindowCatalogue::ChildFactory child()
{
    return [](components::Workbench &workbench) -> components::ChildWindow * { return new Window(workbench); };
}

} // namespace

void addWindows(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(QStringLiteral("GoodsWindow"), child<GoodsWindow>());
    catalogue.children.insert(QStringLiteral("SuppliersWindow"), child<SuppliersWindow>());
    catalogue.children.insert(QStringLiteral("CustomersWindow"), child<CustomersWindow>());
    catalogue.children.insert(QStringLiteral("WarehousesWindow"), child<WarehousesWindow>());
    catalogue.children.insert(QStringLiteral("SizesWindow"), child<SizesWindow>());
    catalogue.children.insert(QStringLiteral("ReferenceListsWindow"), child<ReferenceListsWindow>());
    catalogue.children.insert(QStringLiteral("DepartmentsWindow"), child<DepartmentsWindow>());
    catalogue.children.insert(QStringLiteral("BrandsWindow"), child<BrandsWindow>());
    catalogue.children.insert(QStringLiteral("EmployeesWindow"), child<EmployeesWindow>());
    // The table is a local, so it is destroyed when the lambda returns after exec() comes back.
    catalogue.modals.insert(QStringLiteral("ColourCodeTable"), [](components::Workbench &workbench, QWidget *parent) {
        ColourCodeTable table(workbench, parent);
        table.exec();
    });
}

} // namespace masterdata
