#pragma once
// The advance of a purchase (sales) order: a free payment (receipt) of the order's partner with
// one empty allocation line, numbered as any payment. The order windows write it at save
// through writeOrderAdvance, inside their own unit of work; the partner's carried money takes
// it in at once. No widgets here.

#include "SettlementSide.h"

#include "store/Money.h"
#include "store/Outcome.h"

namespace store {
class TDataModule18;
}

namespace settlement {

struct OrderAdvance {
    QString date;        // yyyy-MM-dd
    QString partner;     // supplier (customer) name
    QString department;
    QString employee;
    QString paymentType; // the order's settlement method
    QString orderNo;     // the order's number
    store::Money amount;
};

// Writes ADVANCE as a new payment of SIDE (SettlementSide::payments() for a purchase order,
// receipts() for a sales order); returns its id.
store::Fetched<qint64> writeOrderAdvance(store::TDataModule18 &data, const SettlementSide &side, const OrderAdvance &advance);

} // namespace settlement
