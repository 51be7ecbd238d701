#pragma once
// DocumentSettings: everything in which one document window differs from another — the kind of
// document, the header fields, the filter bar, the columns of the two grids, the fields a save
// requires, the lifecycle's rules and message texts, the commands it takes and the print
// labels. A business document is a DocumentSettings value given to DocumentWindow.

#include "core/DocumentLifecycle.h"

#include "components/CommandRouting.h"
#include "components/GridColumn.h"

#include "store/Columns.h"
#include "store/Dataset.h"

#include <QHash>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace documents {

// One control of the document page's header.
struct HeaderField {
    enum class Kind { Text, Choice, Date, Lookup };
    QString caption; // "类    别"
    QString column;  // store::columns::kType
    Kind kind = Kind::Text;
    QStringList choices;   // Choice: the pick list (any typed text is accepted too)
    QString lookupDataset; // Lookup: the pick dialog's rows (store::datasets::kWarehousePickList) …
    QString lookupColumn;  // … the column taken (store::columns::kWarehouseName) …
    QString lookupTitle;   // … and its title in the dialog ("仓库名称")
    QVector<components::GridColumn> lookupShown; // what the dialog shows instead, when set
    bool editable = true;  // false: never editable (the number)

    static HeaderField text(const QString &caption, const QString &column, bool editable = true)
    {
        HeaderField f;
        f.caption = caption;
        f.column = column;
        f.editable = editable;
        return f;
    }
    static HeaderField choice(const QString &caption, const QString &column, const QStringList &choices)
    {
        HeaderField f = text(caption, column);
        f.kind = Kind::Choice;
        f.choices = choices;
        return f;
    }
    static HeaderField date(const QString &caption, const QString &column)
    {
        HeaderField f = text(caption, column);
        f.kind = Kind::Date;
        return f;
    }
    static HeaderField lookup(const QString &caption, const QString &column, const QString &dataset,
                              const QString &sourceColumn, const QString &title)
    {
        HeaderField f = text(caption, column);
        f.kind = Kind::Lookup;
        f.lookupDataset = dataset;
        f.lookupColumn = sourceColumn;
        f.lookupTitle = title;
        return f;
    }
    // The department and handler boxes that most documents share.
    static HeaderField department(const QString &caption = QStringLiteral("部门名称"));
    static HeaderField employee(const QString &caption = QStringLiteral("经 手 人"));
};

// One text criterion of the list page's filter bar: a combo box of fixed choices or of a
// dataset column's values, any text allowed.
struct FilterCriterion {
    QString caption; // "类  别"
    QString column;  // store::columns::kType
    QStringList choices;
    QString choicesDataset; // the values of this dataset's CHOICESCOLUMN, when set
    QString choicesColumn;
};

// A field that save requires, with the message shown when it is empty.
struct RequiredField {
    QString column;
    QString message;
    bool onLine = false; // a column of the current line, as the grid shows it
};

// How a line is filled from its goods and computed.
struct LineRules {
    QStringList goodsCopied{store::columns::kGoodsId, store::columns::kGoodsName, store::columns::kModel,
                            store::columns::kUnit, store::columns::kBrand, store::columns::kSalesKind};
    // Line columns filled from a goods column of another name (kBrandBand on the line from kBrand).
    QHash<QString, QString> goodsColumnOf;
    QString priceColumn = store::columns::kUnitPrice;
    QString goodsPriceColumn = store::columns::kPurchasePrice; // "": a pick sets no price
    bool computesAmount = true; // false: the amount is typed, not quantity × price
    QString discountRateColumn; // sales lines: kDiscountRate (in tenths) …
    QString discountColumn;     // … and kDiscount
    QStringList lockedColumns;  // read-only while editing (besides the size columns)
};

// What the lines of a document page are.
enum class LinePart {
    Goods, // goods lines with the size matrix
    None,  // the document has no lines
    Own,   // lines the document's window builds itself (DocumentWindow::setOwnLines)
};

// Which of the commands its modes offer a document takes (every one, unless named here).
struct ModePolicy {
    // Commands the document takes in no mode: their buttons are off.
    QVector<components::Command> unavailable;
    // Commands its modes offer although the document takes no such command: their buttons are
    // on, and pressed they do nothing.
    QVector<components::Command> offeredOnly;
};

struct DocumentSettings {
    DocumentRules rules; // the kind, its messages and the lifecycle's rules
    QString binding; // "StockInWindow"

    QVector<HeaderField> headerFields;
    QVector<FilterCriterion> filters; // after the date range
    QString dateCaption = QStringLiteral("日  期");
    QString dateColumn = store::columns::kDate; // the column the date range filters
    // Documents with a second date (orders' delivery date): rows whose own date in this column
    // lies between their date and the second picker's date.
    QString untilDateColumn;

    QVector<components::GridColumn> listColumns;
    QStringList listSums;
    int listContextMenu = 0; // the main window's list context menu it uses: 0 none, 1 or 2
    // Panels after "当前记录:" on the list page: caption and column of the selected document.
    QVector<QPair<QString, QString>> listStatus{{QStringLiteral("制单:"), store::columns::kEmployee},
                                                {QStringLiteral("审核:"), store::columns::kAuditedBy}};

    LinePart linePart = LinePart::Goods;
    QVector<components::GridColumn> lineColumns; // the size columns included
    QStringList hiddenLineColumns;
    QStringList lineSums;
    LineRules lines;

    QVector<RequiredField> required; // in the order their messages take precedence
    // The audit asks for the warehouse while this header column is empty, and batch audit asks
    // once for every document it audits; "" for a document whose audit takes no warehouse.
    QString auditAsksWarehouseWhileEmpty;
    bool auditNamesAuditor = true; // the single audit writes the signed-in user into `audit`
    ModePolicy modes;

    // The document print's header line, with %[column] placeholders for header columns
    // ("采购单号：%[no]    …"); %[date] prints the date part only.
    QString printHeader;
    bool printsTemplate = true; // false: the grid is printed alone, without title and signature lines
    bool printsLabels = false;  // outside editing the line grid's menu offers "打印条码": a label a piece

    // The list's conditions, from the filter bar's criteria, the date range and the direction.
    store::ListFilter listFilter() const;

    const DocumentKind &kind() const { return rules.kind; }
    DocumentKind &kind() { return rules.kind; }
    const DocumentMessages &messages() const { return rules.messages; }
    DocumentMessages &messages() { return rules.messages; }
};

// Goods, name, model, unit, colour, boxes, the eight sizes (30 pixels wide), quantity, unit
// price, amount and remark: the line grid of the purchase and warehouse documents.
QVector<components::GridColumn> standardLineColumns();

// What the goods documents (warehouse, purchase and sales) share, named by their PREFIX ("进仓",
// "采购", "销售" …): the save checks — kind, date, the document's own THIRD field, then goods and
// colour of the current line.
QVector<RequiredField> goodsDocumentRequired(const QString &prefix, const RequiredField &third);
// The receipt-style print header: number, kind, date, PARTNER ("厂商名称", "客户名称") on the
// PARTNERCOLUMN, department and handler, four blanks between the items.
QString goodsDocumentPrintHeader(const QString &prefix, const QString &partner, const QString &partnerColumn);
// The list columns that most documents share: department, handler, made by and auditor.
components::GridColumn departmentColumn();
components::GridColumn employeeColumn();

} // namespace documents
