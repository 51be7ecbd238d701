#pragma once
// The lifecycle rules of the sales delivery ("销售发货单"): its tables and numbering, the
// discount in its totals and reversal, and the stock-out ledger document its audit writes. The
// delivery window's settings carry these rules; code that stores deliveries without a window
// (the demo account set) uses the same ones. No widgets.

#include "documents/core/DocumentLifecycle.h"

namespace sales {

// DIRECTION 1: the delivery ("销售发货单"); -1: the sales return ("销售退货单"), which shares
// dbo.sales, brings goods back in at audit and writes no controlno.lastid at save.
documents::DocumentRules salesRules(int direction);
inline documents::DocumentRules salesDeliveryRules() { return salesRules(1); }

} // namespace sales
