#pragma once
// The demo business's four months of documents as a plan: which document on which day, with
// which lines, audited or only saved, and the month-end posting. The plan is made from the
// fixed tables and a fixed seed, and keeps its own count of the stock in every warehouse so
// that nothing is sold or moved that is not there. DemoAccountSet writes the plan through the
// documents' own lifecycle. No widgets, no database here.
//
// Another document joins the demo as one more DemoKind row (its rules, as its window uses
// them) and one more function of the planner that adds its documents to the schedule.

#include "documents/core/DocumentLifecycle.h"
#include "store/Columns.h"

#include <QDate>
#include <QString>
#include <QVector>

namespace demo {

// The kinds of document the demo writes; the index into demoKinds().
enum class KindId { PurchaseReceipt, SalesDelivery, WarehouseIn, WarehouseOut };

// One kind of document: its lifecycle rules — the same its window uses — and how its window
// fills a line from the goods.
struct DemoKind {
    KindId id;
    documents::DocumentRules rules;
    QString goodsPriceColumn = store::columns::kPurchasePrice; // the goods' price a new line starts with
    QString discountRateColumn; // "discountrate" where the line takes a discount rate, in tenths
    QString discountColumn;     // … and the discount it makes
};
const QVector<DemoKind> &demoKinds();
const DemoKind &demoKind(KindId id);
// How an audit of KIND moves book stock: 1 into the warehouse, -1 out of it.
int stockDirection(const DemoKind &kind);

struct DemoLine {
    QString goodsid;
    QString colour;
    QVector<int> sizes; // by position in the goods type's sizes; 0 is left empty
    QString discountRate; // the typed rate; empty: none
};

struct DemoDocument {
    KindId kind = KindId::PurchaseReceipt;
    QDate date;
    documents::ColumnValues fields; // the header fields a user fills (the date included)
    QVector<DemoLine> lines;
    QString auditWarehouse; // picked in the audit's warehouse dialog; empty where the header names it
    bool audited = true;    // false: saved only, left for the user to audit
    // A transfer's warehouse-in names the warehouse-out it completes in `salesorderno`: the
    // plan index of that document, or -1.
    int follows = -1;
};

// One step of the plan: a document, or the month-end batch post of every audited document of
// every kind dated up to `date`.
struct PlanStep {
    enum class What { Document, PostMonth };
    What what = What::Document;
    DemoDocument document;
    QDate date;
};

struct PlanOptions {
    QDate first{2026, 8, 1};
    QDate last{2026, 11, 30};
    quint32 seed = 20260801;
};

// The whole plan, in the order the documents are entered.
QVector<PlanStep> demoPlan(const PlanOptions &options = {});

} // namespace demo
