#include "Windows.h"

#include "masterdata/MasterDataWindows.h"
#include "reports/ReportWindows.h"
#include "shell/UsersWindow.h"
#include "warehouse/StockDocumentWindow.h"

namespace app {

components::WindowCatalogue mainProgramWindows()
{
    components::WindowCatalogue catalogue;
    shell::addShellWindows(catalogue);
    reports::addReportWindows(catalogue);
    masterdata::addWindows(catalogue);
    warehouse::addWarehouseInWindow(catalogue);
    warehouse::addWarehouseOutWindow(catalogue);
    return catalogue;
}

} // namespace app
