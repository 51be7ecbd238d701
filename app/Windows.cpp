/*
 * Assembles the main program's window catalogue: each subsystem adds its windows to one
 * WindowCatalogue, and then the list-import hooks are installed. takes answers whether a dataset
 * has an import target. run finds that target again and opens the import dialog on the workbench's
 * data and messages, returning false when the dataset has none.
 */
#include "Windows.h"

#include "import/ImportDialog.h"
#include "maintenance/MaintenanceWindows.h"
#include "maintenance/OperationLogWindow.h"
#include "masterdata/MasterDataWindows.h"
#include "purchasing/OrderWindows.h"
#include "purchasing/PurchaseReceiptWindow.h"
#include "reports/ReportWindows.h"
#include "sales/SalesDeliveryWindow.h"
#include "sales/SalesOrderWindow.h"
#include "settlement/DeductionWindow.h"
#include "settlement/SettlementWindow.h"
#include "shell/UsersWindow.h"
#include "warehouse/StockDocumentWindow.h"
#include "warehouse/WarehouseSheetWindows.h"
#include "warehouse/core/StockDocumentRules.h"

namespace app {

components::WindowCatalogue mainProgramWindows()
{
    components::WindowCatalogue catalogue;
    shell::addShellWindows(catalogue);
    reports::addReportWindows(catalogue);
    masterdata::addWindows(catalogue);
    warehouse::addWarehouseInWindow(catalogue);
    warehouse::addWarehouseOutWindow(catalogue);
    warehouse::addWarehouseSheetWindows(catalogue);
    purchasing::addPurchaseReceiptWindow(catalogue);
    purchasing::addPurchaseReturnWindow(catalogue);
    purchasing::addPurchaseOrderWindow(catalogue);
    settlement::addSettlementWindows(catalogue);
    settlement::addDeductionWindow(catalogue);
    sales::addSalesDeliveryWindow(catalogue);
    sales::addSalesReturnWindow(catalogue);
    sales::addSalesOrderWindow(catalogue);
    maintenance::addMaintenanceWindows(catalogue);
    maintenance::addOperationLogWindow(catalogue);
    // The target is looked up again inside run rather than captured, so both hooks depend only on
    // the dataset name.
    catalogue.listImport.takes = [](const QString &dataset) { return importing::findImportTarget(dataset) != nullptr; };
    catalogue.listImport.run = [](components::Workbench &workbench, QWidget *parent, const QString &dataset) {
        const importing::ImportTarget *target = importing::findImportTarget(dataset);
        if (!target)
            return false;
        // Opening stock is saved as warehouse-in documents, under that document's own rules.
        std::optional<documents::DocumentRules> stockRules;
        // Only opening-stock imports get document rules; every other kind passes an empty
        // optional.
        if (target->kind == importing::ImportKind::OpeningStock)
            stockRules = warehouse::warehouseInRules();
        return importing::importWithDialog(parent, workbench.data(), workbench.messages(), *target, std::move(stockRules));
    };
    return catalogue;
}

} // namespace app
