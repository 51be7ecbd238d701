#pragma once
// The stock ledger document that the audit of a goods-moving document writes: an audited copy of
// the source document in dbo.stock and dbo.stockdetail, numbered in the ledger's sequence of its
// direction and marked with its source text ("采购收货单" + number) in `salesorderno`, by which
// cancelling the source's audit finds it again and takes it back. Which documents write one, and
// how, is the table of StockSource rows, held as data. No widgets here; each write is one unit of
// work, nested in the caller's (the audit's) where there is one, so that they are stored together.

#include "DocumentBook.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

namespace store {
class TDataModule18;
}

namespace documents {

// One kind of source document and how its ledger document is made from it.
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
    // The single audit asks for the warehouse while this source column is empty.
    QString warehouseKnownBy = QStringLiteral("warehouse");
};

// The documents whose audit moves goods: purchase receipt and return, sales delivery and return.
const QVector<StockSource> &stockSources();
// The row of the document named NAME ("采购收货单"); nullptr for a document that writes none.
const StockSource *findStockSource(const QString &name);

class StockGeneration final {
public:
    StockGeneration(store::TDataModule18 &data, const StockSource &source);

    const StockSource &source() const { return m_source; }

    // Writes the audited ledger document of the stored source document SOURCEID: its header from
    // the source's header (warehouse and auditor as the audit stored them), one line per source
    // line in their order, numbered from the counter, which then takes its code. Returns the new
    // stockid; invalid when the database refused (reported) or the source does not exist.
    QVariant write(const QVariant &sourceId) const;
    // The ledger document that the audit of SOURCEID wrote: the first one with its source text,
    // direction and type (a reversal of it copies that text and comes later). Invalid when there
    // is none (never written, or deleted since).
    QVariant find(const QVariant &sourceId) const;
    // Whether the ledger document STOCKID is posted or reversed.
    bool isSettled(const QVariant &stockId) const;
    // Deletes the ledger document STOCKID with its lines; the counter then follows the last
    // ledger document of the direction (so the number is given out again when it was the newest).
    bool remove(const QVariant &stockId) const;

private:
    struct SourceHeader {
        bool found = false;
        QString no;
        QString type;
    };
    SourceHeader readSource(const QVariant &sourceId) const;
    QString sourceText(const SourceHeader &header) const { return m_source.name + header.no; }
    QString ledgerType(const SourceHeader &header) const;

    store::TDataModule18 &m_data;
    StockSource m_source;
    DocumentBook m_ledger; // dbo.stock of the source's direction: ids and the counter
};

} // namespace documents
