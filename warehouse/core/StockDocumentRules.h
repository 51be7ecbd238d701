#pragma once
// The lifecycle rules of the two stock ledger documents a user enters by hand, warehouse-in
// ("进仓单") and warehouse-out ("出仓单"): one table, a direction each, their own counters and
// message texts. The windows' settings carry these rules; code that stores stock documents
// without a window (the demo account set) uses the same ones. No widgets.

#include "documents/core/DocumentLifecycle.h"

namespace warehouse {

documents::DocumentRules warehouseInRules();
documents::DocumentRules warehouseOutRules();

} // namespace warehouse
