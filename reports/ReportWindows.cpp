#include "ReportWindows.h"

#include "StockQueryWindow.h"

namespace reports {

void addReportWindows(components::WindowCatalogue &catalogue)
{
    catalogue.children.insert(QStringLiteral("TForm35"),
                              [](components::Workbench &workbench) { return new TForm35(workbench); });
}

} // namespace reports
