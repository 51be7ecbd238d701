#pragma once
// DocumentSettings: everything in which one document window differs from another — the kind of
// document, the header fields, the filter bar, the columns of the two grids, the fields a save
// requires, the lifecycle's rules and message texts, the hidden command buttons and the print
// labels. A business document is a DocumentSettings value given to DocumentWindow.

#include "DocumentKind.h"

#include "components/GridColumn.h"

#include <QPair>
#include <QString>
#include <QStringList>
#include <QVector>

namespace documents {

struct StockSource;

// One control of the document page's header.
struct HeaderField {
    enum class Kind { Text, Choice, Date, Lookup };
    QString caption; // "类    别"
    QString column;  // "type"
    Kind kind = Kind::Text;
    QStringList choices;   // Choice: the pick list (any typed text is accepted too)
    QString lookupDataset; // Lookup: the pick dialog's rows ("wwTable112") …
    QString lookupColumn;  // … the column taken ("warehousename") …
    QString lookupTitle;   // … and its title in the dialog ("仓库名称")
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
};

// One text criterion of the list page's filter bar: a combo box of fixed choices or of a
// dataset column's values, any text allowed.
struct FilterCriterion {
    QString caption; // "类  别"
    QString column;  // "type"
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

// Message texts; "{name}" stands for the document's name, "{no}" for its number. The defaults
// are those of the purchase receipt; each document overrides the ones that differ.
struct DocumentMessages {
    QString modifyRefused = QStringLiteral("单据经审核或记帐，不能修改！");
    QString deleteRefused = QStringLiteral("单据已审核或记帐，不能删除！");
    QString deleteQuestion = QStringLiteral("是否删除{name}{no}？");
    QString auditAlready = QStringLiteral("该单据已经审核！");
    QString auditQuestion = QStringLiteral("是否审核{name}{no}？");
    QString audited = QStringLiteral("{name}{no}审核成功！");
    QString batchAuditQuestion = QStringLiteral("是否确定批量审核？");
    QString batchAudited = QStringLiteral("批量审核成功！");
    QString cancelAuditPosted = QStringLiteral("该单据已记帐，不能取消审核！");
    QString cancelAuditFree = QStringLiteral("该单据未审核，不能取消！");
    QString cancelAuditStockSettled = QStringLiteral("对应的库存单据已记帐或冲销，不能取消审核！");
    QString cancelAuditQuestion = QStringLiteral("是否取消审核{name}{no}？");
    QString auditCancelled = QStringLiteral("{name}{no}取消审核成功！");
    QString postFree = QStringLiteral("{name}{no}未审核，不能记帐！");
    QString postAlready = QStringLiteral("{name}{no}已经记帐！");
    QString postQuestion = QStringLiteral("是否记帐{name}{no}？");
    QString posted = QStringLiteral("{name}{no}记帐成功！");
    QString batchPostQuestion = QStringLiteral("是否确定批量记帐？");
    QString batchPosted = QStringLiteral("批量记帐成功！");
    QString unpostFree = QStringLiteral("{name}{no}未记帐，不能反记帐！");
    QString unpostQuestion = QStringLiteral("是否反记帐{name}{no}？");
    QString unposted = QStringLiteral("{name}{no}反记帐成功！");
    QString reverseUsed = QStringLiteral("该单据已冲销！");
    QString reverseQuestion = QStringLiteral("是否冲销{name}{no}？");
    QString reverseFree = QStringLiteral("该单据未审核，不能冲销！");
    QString reversed = QStringLiteral("{name}{no}冲销成功！");
    QString incomplete = QStringLiteral("数据资料不完整！");
    QString closeQuestion = QStringLiteral("数据已修改,是否保存？");
    QString printFailed = QStringLiteral("打印失败！"); // no printer installed, or the file cannot be written
};

// The hidden command buttons, by binding name; an empty name: the window does not take it.
// The buttons the main window presses (增加 … 打印, batch audit and post) come from its routing
// table by the window's binding name; these are the window's own further hidden buttons.
struct CommandButtons {
    // Batch buttons a window has although the main window routes no command to them.
    QString batchAudit, batchPost;
    QString dataOrder; // "数据顺序": the navigator follows the page shown
    QString captions;  // "汉化": the list grid's captions
    QString recompute = QStringLiteral("Button10");  // a line's figures (also run before a line is stored)
    QString closeSizes = QStringLiteral("Button15"); // size columns read-only (also after a line is stored)
};

// How a line is filled from its goods and computed.
struct LineRules {
    QStringList goodsCopied{QStringLiteral("goodsid"), QStringLiteral("name"), QStringLiteral("modal"),
                            QStringLiteral("unit"), QStringLiteral("brand"), QStringLiteral("kind")};
    QString priceColumn = QStringLiteral("unitprice");
    QString goodsPriceColumn = QStringLiteral("parchasedprice");
    QString discountRateColumn; // sales lines: "discountrate" (in tenths) …
    QString discountColumn;     // … and "discount"
    QStringList lockedColumns;  // read-only while editing (besides the size columns)
};

struct DocumentSettings {
    DocumentKind kind;
    QString binding; // "TForm21"

    QVector<HeaderField> headerFields;
    QVector<FilterCriterion> filters; // after the date range
    QString dateCaption = QStringLiteral("日  期");

    QVector<components::GridColumn> listColumns;
    QStringList listSums;
    int listContextMenu = 0; // the main window's list context menu it uses: 0 none, 1 or 2
    // Panels after "当前记录:" on the list page: caption and column of the selected document.
    QVector<QPair<QString, QString>> listStatus{{QStringLiteral("制单:"), QStringLiteral("employee")},
                                                {QStringLiteral("审核:"), QStringLiteral("audit")}};

    QVector<components::GridColumn> lineColumns; // the size columns included
    QStringList hiddenLineColumns;
    QStringList lineSums;
    LineRules lines;
    // Header totals taken from the line grid's footer at save: header column, line column.
    QVector<QPair<QString, QString>> totals{{QStringLiteral("quantitysum"), QStringLiteral("quantity")},
                                            {QStringLiteral("amountsum"), QStringLiteral("amount")}};

    QVector<RequiredField> required; // in the order their messages take precedence
    QStringList modifyRefusedWhen{QStringLiteral("auditflag")}; // any of these flags set
    QStringList cancelAuditClears{QStringLiteral("audit")};     // emptied beside auditflag and usedflag
    // A document that moves goods: its audit takes the warehouse (asked for while the source's
    // warehouseKnownBy column is empty; batch audit asks once for all it audits) and writes the
    // source's ledger document in the same unit of work, and cancel audit takes that document
    // back. None: the audit writes nothing else.
    const StockSource *stockAtAudit = nullptr;

    DocumentMessages messages;
    CommandButtons buttons;

    // The document print's label line: label and placeholder ("进仓单号", "%[no]").
    QVector<QPair<QString, QString>> printLabels;
    QString partnerColumn; // the column printed for %[warehouse]
};

// Goods, name, model, unit, colour, boxes, the eight sizes (30 pixels wide), quantity, unit
// price, amount and remark: the line grid of the purchase and warehouse documents.
QVector<components::GridColumn> standardLineColumns();

// What the goods documents (warehouse, purchase and sales) share, named by their PREFIX ("进仓",
// "采购", "销售" …): the save checks — kind, date, the document's own THIRD field, then goods and
// colour of the current line — and the label line of the document print — number, kind, date,
// PARTNER ("仓库", "厂商名称", "客户名称"), department and handler.
QVector<RequiredField> goodsDocumentRequired(const QString &prefix, const RequiredField &third);
QVector<QPair<QString, QString>> goodsDocumentPrintLabels(const QString &prefix, const QString &partner);

} // namespace documents
