#pragma once
// The advance of an order: the payment (purchase order) or receipt (sales order) that its
// prepayment makes, written with the order's save in the same unit of work. An order has one
// advance. The first save with a prepayment writes it; while it is free (neither audited nor
// posted) later saves rewrite it from the order, and emptying the prepayment deletes it; once it
// is audited or posted it is the settlement's and is left alone. Deleting a free order deletes
// its free advance. The advance is found by the order's number and its remark. No widgets here.

#include "DocumentEffects.h"
#include "SettlementRows.h"

namespace documents {

// Where an order keeps what its advance says.
struct AdvanceSource {
    QString orderTable;     // "采购订单列表"
    QString idColumn;       // "purchaseorderid"
    QString dateColumn;     // "data"
    QString partnerColumn;  // "supplier"
    QString amountColumn;   // "prepaymentamount": empty (null) means no advance, 0 an advance of 0
    QString memo;           // "采购订单预付款": the advance's remark, by which it is known
    SettlementSide side;    // the settlement document it is
};

class OrderAdvance final : public SaveEffect {
public:
    explicit OrderAdvance(AdvanceSource source);

    const AdvanceSource &source() const { return m_source; }

    store::Outcome saved(store::AccountSetData &data, const QVariant &id) const override;
    store::Outcome removing(store::AccountSetData &data, const QVariant &id) const override;

private:
    struct Advance {
        qint64 id = 0; // 0: the order has none
        bool free = false;
    };
    // The advance of the order numbered NO: the newest settlement document carrying the order's
    // number and the advance's remark.
    store::Fetched<Advance> find(store::AccountSetData &data, const QString &no) const;

    AdvanceSource m_source;
};

} // namespace documents
