/*
 * Registers each report window in the window catalogue under its binding name, as a factory that
 * builds the window from a workbench alone.
 */
#include "ReportWindows.h"

#include "StockQueryWindow.h"
#include "TradeReportWindows.h"

namespace reports {

namespace {
// Window must take a Workbench as its only constructor argument; each call of the stored factory
// creates a new window.
template <class Window>
void add(components::WindowCatalogue &catalogue, const char *binding)
{
    catalogue.children.insert(QLatin1String(binding),
                              [](components::Workbench &workbench) { return new Window(workbench); });
}
} // namespace

void addReportWindows(components::WindowCatalogue &catalogue)
{
    add<StockQueryWindow>(catalogue, "StockQueryWindow");
    add<SalesReportWindow>(catalogue, "SalesReportWindow");
    add<PurchaseReportWindow>(catalogue, "PurchaseReportWindow");
    add<GrossProfitReportWindow>(catalogue, "GrossProfitReportWindow");
}

} // namespace reports
