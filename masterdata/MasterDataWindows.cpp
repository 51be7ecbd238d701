#include "MasterDataWindows.h"

#include "CategoryWindows.h"
#include "ColourCodeTable.h"
#include "GoodsWindow.h"
#include "ReferenceListWindows.h"
#include "SizesWindow.h"

namespace masterdata {

namespace {

template <typename Window>
components::WindowCatalogue::ChildFactory child()
{
    return [](components::Workbench &workbench) -> components::ChildWindow * { return new Window(workbench); };
}

} // namespace

void addWindows(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(QStringLiteral("TForm5"), child<TForm5>());
    catalogue.children.insert(QStringLiteral("TForm6"), child<TForm6>());
    catalogue.children.insert(QStringLiteral("TForm7"), child<TForm7>());
    catalogue.children.insert(QStringLiteral("TForm8"), child<TForm8>());
    catalogue.children.insert(QStringLiteral("TForm10"), child<TForm10>());
    catalogue.children.insert(QStringLiteral("TForm11"), child<TForm11>());
    catalogue.children.insert(QStringLiteral("TForm12"), child<TForm12>());
    catalogue.children.insert(QStringLiteral("TForm13"), child<TForm13>());
    catalogue.children.insert(QStringLiteral("TForm14"), child<TForm14>());
    catalogue.modals.insert(QStringLiteral("TForm15"), [](components::Workbench &workbench, QWidget *parent) {
        TForm15 table(workbench, parent);
        table.exec();
    });
}

} // namespace masterdata
