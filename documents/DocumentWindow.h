#pragma once
// DocumentWindow: the one window of every business document. A list page (filter bar, list of
// documents painted by their state, footer totals, status bar) and a document page (title band,
// header fields, line grid with its size matrix). Three modes — list, document, edit — each with
// its toolbar state. The window asks the questions and shows the answers; the commands
// themselves (save, delete, audit, cancel audit, post, unpost, reverse and the batch commands)
// are the document's DocumentLifecycle, which checks the stored state again and writes in one
// unit of work. A document's lines are held in the window until save stores them with the
// header, so leaving a document by any path without saving stores nothing of it. What differs
// between documents comes from DocumentSettings.

#include "DocumentSettings.h"

#include "components/ChildWindow.h"
#include "components/Workbench.h"

#include <QPair>
#include <QVariant>
#include <QVector>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QLabel;
class QVBoxLayout;
class QTabWidget;

namespace store {
class Dataset;
class DatasetSet;
class AccountSetData;
} // namespace store

namespace components {
class DataBinding;
class DataGrid;
} // namespace components

namespace documents {

class DocumentLines;
class FilterBar;

class DocumentWindow : public components::ChildWindow {
    Q_OBJECT
public:
    DocumentWindow(DocumentSettings settings, components::Workbench &workbench, QWidget *parent = nullptr);
    ~DocumentWindow() override;

    const DocumentSettings &settings() const { return m_settings; }

    void activated() override;
    void closing() override;
    QWidget *workingGrid() const override;
    bool run(components::Command command) override;

    // The lines part of a document whose window builds its own (LinePart::Own): what the
    // document window asks of it as the document is added, edited, saved and left.
    class OwnLines {
    public:
        virtual ~OwnLines() = default;
        virtual components::DataGrid *grid() const = 0; // the document page's working grid
        virtual int count() const = 0;                  // "当前记录:" on the document page
        virtual void documentAdded() = 0;               // a new document was appended
        virtual void setEditing(bool editing) = 0;
        // The lines save stores with the header; false stops the save (the user was answered).
        virtual bool linesToStore(LineRows &lines) = 0;
        virtual void reread() = 0; // after save and cancel: the lines as stored
        virtual void release() = 0;
    };

protected:
    // Places PART under the header fields of the document page and hands LINES the line
    // commands (LinePart::Own; called from the document's constructor).
    void setOwnLines(QWidget *part, OwnLines *lines);

    // The audit of the selected document is about to store VALUES (auditflag, audit, warehouse);
    // a document may add to them, or return false to abandon the audit.
    virtual bool prepareAudit(ColumnValues &values);

    bool isEditingRows() const override { return m_editing; }
    void saveEdits() override { save(); }
    void cancelEdits() override { cancel(); }

    store::Dataset &header() const { return *m_header; }
    store::DatasetSet &datasets() const { return *m_datasets; }
    const DocumentLifecycle &lifecycle() const { return m_lifecycle; }

private:
    enum Page { ListPage = 0, DocumentPage = 1 };

    void buildListPage(QWidget *page);
    void buildDocumentPage(QWidget *page);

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
    void importFile();
    void bindNavigator();
    void setListCaptions();

    // Steps.
    bool onListPage() const;
    bool selectListedDocument();
    QVariant selectedId() const;
    QString selectedNo() const;
    void showPage(Page page);
    void onPageChanged(int index);
    void enterEdit();
    void leaveEdit();
    void refreshStatus();
    void reloadList(const QVariant &select = {});
    // Offers the commands of MODE that the document takes.
    void applyMode(const components::ToolbarState &mode);
    QString text(const QString &messageTemplate) const; // {name} and {no} of the selected document
    // The ids of the listed documents with the flags SET set and CLEAR not set, in the order shown;
    // none, the failure told, when they could not be read.
    std::optional<QVariantList> listedIds(const QStringList &set, const QStringList &clear);
    // Shows why COMMAND may not act on the selected document, if it may not; true when it may.
    bool allowed(DocumentLifecycle::Command command, bool beforeQuestion = false);
    // Tells FAILURE: a rule's refusal as a message, a database failure through the data module.
    void tell(const store::Outcome &failure);
    // Asks QUESTION (formatted; an empty template asks nothing); true when answered OK.
    bool confirmed(const QString &question);
    // Shows what a command answered; true when it was done. The list is re-read first.
    bool show(const CommandOutcome &outcome, const QVariant &select = {});
    // Runs a batch command with a progress dialog that may cancel it: a cancelled batch stored
    // nothing and is not told.
    void runBatch(const QString &label, const std::function<CommandOutcome(const DocumentLifecycle::BatchProgress &)> &batch);
    QString pickWarehouse(const QString &current);
    components::DataGrid *shownGrid() const;

    DocumentSettings m_settings;
    store::AccountSetData &m_data;
    DocumentLifecycle m_lifecycle;
    // The window's own datasets: its headers and lines, the pick lists of its fields.
    std::unique_ptr<store::DatasetSet> m_datasets;
    store::Dataset *m_header;
    QTabWidget *m_pages = nullptr;
    FilterBar *m_filter = nullptr;
    components::DataGrid *m_listGrid = nullptr;
    components::DataBinding *m_fields = nullptr;
    DocumentLines *m_lines = nullptr;
    OwnLines *m_own = nullptr;
    QVBoxLayout *m_documentLayout = nullptr;
    QVector<QLabel *> m_panels;
    bool m_editing = false;
    bool m_closed = false;
};

} // namespace documents
