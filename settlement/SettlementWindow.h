#pragma once
// The payment window PaymentWindow and the receipt window ReceiptWindow: one settlement window on the
// document window's list page and lifecycle, configured twice. Instead of goods lines its
// document page holds the payment's one allocation line and, at the right, the two lists of
// documents it may settle (receipts and returns, or deliveries and returns), each with its
// 确定 and 取消. The allocation, carried money, balance and settlement are the settlement book's.

#include "core/SettlementBook.h"

#include "components/GridExport.h"
#include "documents/DocumentWindow.h"

#include <QString>

#include <memory>
#include <vector>

class QAction;
class QPushButton;

namespace components {
class WindowCatalogue;
}

namespace settlement {

// What the payment and the receipt windows show differently, as data.
struct SettlementTexts {
    QString binding;           // "PaymentWindow"
    bool numberEditable = true; // the receipt's number is never typed
    QString partnerCaption;    // "厂商名称"
    QString partnerFilter;     // "厂  商"
    QString partnerPickList;   // the partners offered (stopped ones hidden)
    QString partnerPickColumn; // store::columns::kSupplierName
    QString amountCaption;     // "付款金额"
    QString carriedListTitle;  // "预付金额"
    QString orderTitle;        // "采购订单"
    QString dateRequired, partnerRequired; // the save's messages
    QString choosePartnerFirst;            // "请先选择厂商名称！"
    QString chooseEntry;                   // the line grid's pop-up entry
    // The line grid's titles: document number, due, settled, open, applied.
    QString lineNo, lineDue, lineSettled, lineOpen, lineApplied;
    // The two lists of documents to settle.
    QString documentsCaption, returnsCaption;
    QString documentsDataset, returnsDataset;
    QString documentNoTitle, returnNoTitle, dueTitle;
    // A document number typed into the line that neither list offers ("%1": what was typed).
    QString notOffered;
    // Shown when a confirmed document's due is less than the money applied ("" for none).
    QString overpaid;
    QString printPartnerCaption;
    // The export's save dialog; an empty caption keeps the grids' own.
    components::ExportDialog exportDialog;
};

documents::DocumentSettings settlementSettings(const SettlementSide &side, const SettlementTexts &texts);
const SettlementTexts &paymentTexts();
const SettlementTexts &receiptTexts();

class SettlementWindow : public documents::DocumentWindow, private documents::DocumentWindow::OwnLines {
    Q_OBJECT
public:
    SettlementWindow(const SettlementSide &side, const SettlementTexts &texts, components::Workbench &workbench,
                     QWidget *parent = nullptr);
    ~SettlementWindow() override;

private:
    // One list of documents to settle, with its buttons.
    struct Choices {
        store::Dataset *documents = nullptr;
        components::DataGrid *grid = nullptr;
        QPushButton *confirm = nullptr;
        QPushButton *cancel = nullptr;
    };

    // OwnLines.
    components::DataGrid *grid() const override { return m_lineGrid; }
    int count() const override;
    void documentAdded() override;
    void setEditing(bool editing) override;
    bool linesToStore(documents::LineRows &lines) override;
    void reread() override;
    void release() override;

    QWidget *buildChoices(Choices &choices, const QString &caption, const QString &dataset, const QString &noTitle);
    void openChoices();  // 选择采购单: both lists of the chosen partner
    void chooseByKeyboard(); // F2 on the line's document: the lists opened, the first one in focus
    bool chooseTyped(const QString &no); // a number typed into the line's document cell
    void closeChoices();
    void confirmChoice(const Choices &choices, bool byDoubleClick);
    void cancelChoice();
    void partnerLeft(); // the partner box was left: carried money, line emptied, lists closed
    void amountChanged(); // the money changed: the line is worked out again
    // The allocation to the document NO/DOCUMENTID with the money shown, and the line showing it.
    store::Fetched<Allocation> allocationTo(const QString &no, const QVariant &documentId) const;
    void allocateTo(const QString &no, const QVariant &documentId);
    void emptyAllocation();
    bool isStoredPayment() const;
    // The lists of documents from the keyboard: entered by Tab or their key while closed they
    // open; Return in one confirms its row as 确定 does.
    bool eventFilter(QObject *watched, QEvent *event) override;

    const SettlementSide &m_side;
    SettlementTexts m_texts;
    SettlementBook m_book;
    store::Dataset *m_allocations;
    components::DataGrid *m_lineGrid = nullptr;
    Choices m_documents, m_returns;
    QAction *m_choose = nullptr;
    QString m_partnerShown; // the partner the carried money was read for
    QString m_amountShown;  // the money the line was worked out for
    bool m_editing = false;
};

void addSettlementWindows(components::WindowCatalogue &catalogue);

} // namespace settlement
