#pragma once
// DocumentWindow: the one window of every business document. A list page (filter bar, list of
// documents painted by their state, footer totals, status bar) and a document page (title band,
// header fields, line grid with its size matrix). Three modes — list, document, edit — each with
// its toolbar preset. The commands add, modify, delete, save, cancel, audit, batch audit, cancel
// audit, post, batch post, unpost and reverse carry a document through its lifecycle; print,
// preview and the grid tools act on the page shown. What differs between documents comes from
// DocumentSettings — among them the stock source of a document whose audit writes a ledger
// document (StockGeneration); a document that does still more at audit overrides the two hooks.

#include "DocumentBook.h"
#include "DocumentSettings.h"

#include "components/ChildWindow.h"

#include <QPair>
#include <QVariant>
#include <QVector>

#include <memory>

class QLabel;
class QTabWidget;

namespace store {
class Dataset;
class TDataModule18;
} // namespace store

namespace components {
class DataBinding;
class DataGrid;
} // namespace components

namespace documents {

class DocumentLines;
class FilterBar;
class StockGeneration;

class DocumentWindow : public components::ChildWindow {
    Q_OBJECT
public:
    DocumentWindow(DocumentSettings settings, components::Workbench &workbench, QWidget *parent = nullptr);
    ~DocumentWindow() override;

    const DocumentSettings &settings() const { return m_settings; }

    bool closeQuery() override;
    void closing() override;
    QWidget *workingGrid() const override;

protected:
    // The audit of the selected document is about to store VALUES (auditflag, audit); a document
    // may add to them, or return false to abandon the audit.
    virtual bool prepareAudit(QVector<QPair<QString, QVariant>> &values);
    // The audit has been stored and reported.
    virtual void afterAudit(const QVariant &id);

    store::Dataset &header() const { return *m_header; }
    const DocumentBook &book() const { return m_book; }

private:
    enum Page { ListPage = 0, DocumentPage = 1 };

    void buildListPage(QWidget *page);
    void buildDocumentPage(QWidget *page);
    void buildCommands();

    // Commands.
    void add();
    void modify();
    void remove();
    void save();
    void cancel();
    void audit();
    void batchAudit();
    void cancelAudit();
    void post();
    void batchPost();
    void unpost();
    void reverse();
    void freeze(bool on);
    void fitWidths(bool fit);
    void print(bool preview);
    void bindNavigator();
    void setListCaptions();

    // Steps.
    bool isEditing() const { return m_editing; } // edit mode: between add or modify and save or cancel
    bool onListPage() const;
    bool selectListedDocument();
    void showPage(Page page);
    void onPageChanged(int index);
    void enterEdit();
    void leaveEdit();
    void refreshStatus();
    void reloadList();
    bool flag(const QString &column) const;
    QString text(const QString &messageTemplate) const; // {name} and {no} of the selected document
    QVariantList listedIds(const std::function<bool(int row)> &which) const;
    bool writeSelected(const QVector<QPair<QString, QVariant>> &values, const QString &doneMessage);
    QString pickWarehouse(const QString &current);
    bool storeAudit(const QVariantList &ids, const QVector<QPair<QString, QVariant>> &values);
    components::DataGrid *shownGrid() const;

    DocumentSettings m_settings;
    store::TDataModule18 &m_data;
    DocumentBook m_book;
    std::unique_ptr<StockGeneration> m_stock; // documents that write a ledger document at audit
    store::Dataset *m_header;
    QTabWidget *m_pages = nullptr;
    FilterBar *m_filter = nullptr;
    components::DataGrid *m_listGrid = nullptr;
    components::DataBinding *m_fields = nullptr;
    DocumentLines *m_lines = nullptr;
    QVector<QLabel *> m_panels;
    bool m_editing = false;
    int m_shownPage = ListPage;
    bool m_revertingPage = false;
    bool m_closed = false;
};

} // namespace documents
