#pragma once
// The stock ledger documents that audits write: an audited copy of the source document in
// dbo.stock and dbo.stockdetail, numbered in the ledger's sequence of its direction, carrying the
// source text ("采购收货单" + number) in `salesorderno` for the user, and linked to its source by
// id in dbo.stockorigin, by which cancelling the source's audit takes back exactly the ledger
// documents that audit wrote. Which documents write one, and how, is the table of StockSource
// rows, held as data; a document that writes two (a transfer's halves) has two sources.

#include "store/Columns.h"
#include "DocumentBook.h"
#include "DocumentEffects.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <memory>

namespace documents {

// One kind of source document and how one ledger document is made from it.
struct StockSource {
    QString name;         // "采购收货单": the source text is this followed by the source's number
    QString headerTable;  // "purchase"
    QString lineTable;    // "purchasedetail"
    QString idColumn;     // "purchaseid"
    QString remarkColumn; // "demo": becomes the ledger document's memo
    int direction = 0;    // of the ledger document: 1 into the warehouse, -1 out of it
    QString type;         // the ledger document's type; empty: the source's own type
    QString counter;      // "stockno_1": the ledger counter of that direction
    QStringList linesLeftEmpty; // ledger line columns that the source's lines do not carry
    QString warehouseColumn = store::columns::kWarehouse; // the source header's column naming the warehouse
    // Lines are copied column by column in table order (the source names a column differently,
    // e.g. `band`), instead of by name.
    bool linesByPosition = false;
    // Only the source lines for which this SQL condition over their own columns holds; "" all.
    QString lineCondition;
    // Ledger line columns written with their sign turned (a deficit booked as an outgoing document).
    QStringList negatedLines;
};

// The documents whose audit moves goods: purchase receipt and return, sales delivery and return.
const QVector<StockSource> &stockSources();
// The row of the document named NAME ("采购收货单"); nullptr for a document that writes none.
const StockSource *findStockSource(const QString &name);

class StockGeneration final : public AuditEffect {
public:
    explicit StockGeneration(StockSource source, QString settledMessage = QStringLiteral("对应的库存单据已记帐或冲销，不能取消审核！"));

    const StockSource &source() const { return m_source; }

    // Writes the audited ledger document of the stored source document ID: its header from the
    // source's header (warehouse and auditor as the audit stored them), one line per source line
    // in their order, the totals those lines make, numbered from the counter, which then takes its
    // code; and links it to the source. It is written even when no line is for it (a stocktaking
    // sheet of surpluses only still books its deficit half, empty, and advances that counter).
    store::Outcome write(store::AccountSetData &data, const QVariant &id) const override;
    store::Outcome cancelRefusal(store::AccountSetData &data, const QVariant &id) const override;
    // Deletes the ledger documents linked to ID with their lines; each counter then follows the
    // newest ledger document of its direction (so a number is given out again when it was the newest).
    store::Outcome takeBack(store::AccountSetData &data, const QVariant &id) const override;

    // The ledger documents that the audit of ID wrote, oldest first.
    store::Fetched<QVariantList> written(store::AccountSetData &data, const QVariant &id) const;

    // The audit effect of the document named NAME, or none.
    static std::shared_ptr<const AuditEffect> forDocument(const QString &name);

private:
    StockSource m_source;
    QString m_settledMessage;
};

} // namespace documents
