#include "ReportWindows.h"

#include "StockQueryWindow.h"
#include "TradeReportWindows.h"

namespace reports {

namespace {
template <class Window>
void add(components::WindowCatalogue &catalogue, const char *binding)
{
    catalogue.children.insert(QLatin1String(binding),
                              [](components::Workbench &workbench) { return new Window(workbench); });
}
} // namespace

void addReportWindows(components::WindowCatalogue &catalogue)
{
    add<TForm35>(catalogue, "TForm35");
    add<TForm40>(catalogue, "TForm40");
    add<TForm44>(catalogue, "TForm44");
    add<TForm46>(catalogue, "TForm46");
}

} // namespace reports
