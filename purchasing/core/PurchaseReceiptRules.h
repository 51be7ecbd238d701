#pragma once
// The lifecycle rules of the purchase receipt ("采购收货单") and the purchase return ("采购退货单"),
// which share dbo.purchase and are told apart by direction: their tables and numbering, and the
// ledger document their audit writes (stock in for the receipt, stock out for the return). The
// windows' settings carry these rules; code that stores documents without a window (the demo
// account set) uses the same ones. No widgets.

#include "documents/core/DocumentLifecycle.h"

namespace purchasing {

// DIRECTION 1: the receipt; -1: the return.
documents::DocumentRules purchaseRules(int direction);
inline documents::DocumentRules purchaseReceiptRules() { return purchaseRules(1); }

} // namespace purchasing
