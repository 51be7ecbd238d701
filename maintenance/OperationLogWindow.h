#pragma once
// OperationLogWindow "操作日志": the operation log of the account set, newest first — a filter
// bar (time range, user, action, object) over the list read in pages, with its quick search and
// export, and the record form of the selected entry. A look-only master-data window: nothing here
// changes or deletes an entry.

#include "masterdata/MasterDataWindow.h"

namespace components {
struct WindowCatalogue;
}

namespace documents {
class FilterBar;
}

namespace maintenance {

class OperationLogWindow final : public masterdata::MasterDataWindow {
    Q_OBJECT
public:
    explicit OperationLogWindow(components::Workbench &workbench, QWidget *parent = nullptr);

private:
    void reread();

    documents::FilterBar *m_filter = nullptr;
};

void addOperationLogWindow(components::WindowCatalogue &catalogue);

} // namespace maintenance
