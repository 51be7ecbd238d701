#pragma once
// The lifecycle rules of the purchase receipt ("采购收货单"): its tables and numbering, and the
// stock-in ledger document its audit writes. The receipt window's settings carry these rules;
// code that stores receipts without a window (the demo account set) uses the same ones. No widgets.

#include "documents/core/DocumentLifecycle.h"

namespace purchasing {

documents::DocumentRules purchaseReceiptRules();

} // namespace purchasing
