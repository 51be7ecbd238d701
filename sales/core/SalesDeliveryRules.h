#pragma once
// The lifecycle rules of the sales delivery ("销售发货单"): its tables and numbering, the
// discount in its totals and reversal, and the stock-out ledger document its audit writes. The
// delivery window's settings carry these rules; code that stores deliveries without a window
// (the demo account set) uses the same ones. No widgets.

#include "documents/core/DocumentLifecycle.h"

namespace sales {

documents::DocumentRules salesDeliveryRules();

} // namespace sales
