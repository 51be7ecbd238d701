// Every document window the main program can open, checked against the schema: its datasets and
// tables, its toolbar routes, the columns its filter bar, header fields, grids, required fields,
// totals, reversal and print name, and its numbering. A criterion or column missing from the
// schema would otherwise be ignored silently at run time.

#include "app/Windows.h"
#include "components/CommandRouting.h"
#include "documents/DocumentWindow.h"
#include "platform/ScriptedMessages.h"
#include "shell/MainWindow.h"
#include "shell/Session.h"
#include "store/DataModule.h"
#include "store/DatasetCatalogue.h"
#include "store/Schema.h"

#include <QRegularExpression>
#include <QTemporaryDir>

#include "../support/SignedInSession.h"

#include <gtest/gtest.h>

namespace {

// The table definitions of a document's header and lines. Each is null when its dataset has no
// definition or that definition names no account-set table.
struct Tables {
    const store::TableDef *header = nullptr;
    const store::TableDef *lines = nullptr;
};

// Resolves a dataset name to its definition, then to the account-set table the definition names.
// Null if either lookup fails.
const store::TableDef *tableOf(const QString &dataset)
{
    const store::DatasetDefinition *def = store::findDatasetDefinition(dataset);
    return def ? store::findTable(store::accountSetTables(), def->table) : nullptr;
}

// position() below 0 means the table has no such column. A null table fails the assert, which
// returns only from this helper, so each column checked against a missing table is reported.
void expectColumn(const store::TableDef *table, const QString &column, const char *what)
{
    ASSERT_NE(table, nullptr);
    EXPECT_GE(table->position(column), 0) << what << " " << column.toStdString() << " is not a column of "
                                          << table->name.toStdString();
}

void checkSettings(const documents::DocumentSettings &s)
{
    SCOPED_TRACE(s.binding.toStdString());
    const documents::DocumentKind &kind = s.kind();
    // The line table may be null. It is asserted only for documents whose line part is goods.
    const Tables t{tableOf(kind.headerDataset), tableOf(kind.lineDataset)};
    ASSERT_NE(t.header, nullptr) << "header dataset " << kind.headerDataset.toStdString();
    // The id column must be the table's first column; the names are compared without case.
    EXPECT_EQ(t.header->columns.front().name.toLower(), kind.idColumn.toLower());
    if (s.linePart == documents::LinePart::Goods) {
        ASSERT_NE(t.lines, nullptr) << "line dataset " << kind.lineDataset.toStdString();
        EXPECT_EQ(t.lines->columns.front().name.toLower(), kind.idColumn.toLower());
    }

    // Every document takes the record commands; a command it leaves out is either off or inert.
    for (components::Command c : {components::Command::Add, components::Command::Modify, components::Command::Delete,
                                  components::Command::Save, components::Command::Cancel})
        EXPECT_FALSE(s.modes.unavailable.contains(c) || s.modes.offeredOnly.contains(c)) << int(c);
    // A command may be offered only or unavailable, but never both.
    for (components::Command c : s.modes.offeredOnly)
        EXPECT_FALSE(s.modes.unavailable.contains(c)) << int(c);
    // Counter numbering needs the counter to be a column of the controlno table. A code column on
    // the header is needed only when the document has a code.
    if (kind.numbering == documents::Numbering::Counter) {
        expectColumn(store::findTable(store::accountSetTables(), QStringLiteral("controlno")), kind.counter, "counter");
        if (kind.hasCode)
            expectColumn(t.header, QStringLiteral("code"), "code");
    } else {
        EXPECT_TRUE(kind.counter.isEmpty()) << "a key-numbered document names a counter";
    }
    // A direction column is needed only when the document has a nonzero direction.
    if (kind.direction != 0)
        expectColumn(t.header, QStringLiteral("direction"), "direction");
    for (const QString &column : kind.numberColumns)
        expectColumn(t.header, column, "number column");
    expectColumn(t.header, kind.remarkColumn, "reversal remark");
    for (const QString &column : kind.negatedHeader)
        expectColumn(t.header, column, "negated header column");

    for (const documents::FilterCriterion &criterion : s.filters) {
        expectColumn(t.header, criterion.column, "filter");
        if (!criterion.choicesDataset.isEmpty())
            expectColumn(tableOf(criterion.choicesDataset), criterion.choicesColumn, "filter choices");
    }
    // The date filter column is always checked. A second date column is checked only when one is
    // named.
    expectColumn(t.header, s.dateColumn, "date filter");
    if (!s.untilDateColumn.isEmpty())
        expectColumn(t.header, s.untilDateColumn, "second date filter");
    for (const documents::HeaderField &field : s.headerFields) {
        expectColumn(t.header, field.column, "header field");
        if (field.kind == documents::HeaderField::Kind::Lookup)
            expectColumn(tableOf(field.lookupDataset), field.lookupColumn, "lookup");
    }
    for (const components::GridColumn &column : s.listColumns) {
        expectColumn(t.header, column.column, "list column");
        // A click on its title sorts the list in the database, read from an index in that order.
        EXPECT_TRUE(t.header->sortedColumns.contains(column.column, Qt::CaseInsensitive))
            << "list column " << column.column.toStdString() << " of " << t.header->name.toStdString() << " has no sort index";
    }
    for (const QString &column : s.listSums)
        expectColumn(t.header, column, "list sum");
    for (const QString &column : s.rules.modifyRefusedWhen + s.rules.cancelAuditClears)
        expectColumn(t.header, column, "flag or cleared column");
    if (!s.auditAsksWarehouseWhileEmpty.isEmpty())
        expectColumn(t.header, s.auditAsksWarehouseWhileEmpty, "warehouse question");
    // A required field is checked on the line table or the header table, as the field says. A line
    // field with no line table fails on the null table.
    for (const documents::RequiredField &field : s.required)
        expectColumn(field.onLine ? t.lines : t.header, field.column, "required");

    // Line columns, sums and total pairs are checked only when a line table exists.
    if (t.lines) {
        for (const components::GridColumn &column : s.lineColumns)
            expectColumn(t.lines, column.column, "line column");
        for (const QString &column : s.lineSums + kind.negatedLines)
            expectColumn(t.lines, column, "line sum or negated line column");
        // Each total pairs a header column with the line column summed into it.
        for (const auto &[headerColumn, lineColumn] : s.rules.totals) {
            expectColumn(t.header, headerColumn, "total");
            expectColumn(t.lines, lineColumn, "summed line column");
        }
    }
    // Matches %[name] in the print header. In "%[no]", for example, "no" is captured and must be a
    // header column. today is the only name exempt from this.
    static const QRegularExpression placeholder(QStringLiteral("%\\[(\\w+)\\]"));
    for (auto it = placeholder.globalMatch(s.printHeader); it.hasNext();) {
        const QString name = it.next().captured(1);
        if (name != QLatin1String("today"))
            expectColumn(t.header, name, "print placeholder");
    }
}

} // namespace

TEST(DocumentSettingsTest, EveryDocumentWindowAgreesWithTheSchema)
{
    QTemporaryDir folder;
    platform::ScriptedMessages messages;
    // A session already signed in to an account set, so windows can be built over its data.
    const std::unique_ptr<shell::Session> session = testsupport::signedInSession(folder, messages);
    ASSERT_NE(session, nullptr);
    const components::WindowCatalogue catalogue = app::mainProgramWindows();
    shell::MainWindow main(*session, catalogue);
    int documentWindows = 0;
    // Each catalogue entry maps a binding to a factory that builds the window for the main window.
    // Every window is built, and only document windows are checked.
    for (auto it = catalogue.children.cbegin(); it != catalogue.children.cend(); ++it) {
        std::unique_ptr<components::ChildWindow> window(it.value()(main));
        if (const auto *document = dynamic_cast<documents::DocumentWindow *>(window.get())) {
            ++documentWindows;
            // Each document's settings must carry the binding it is registered under.
            EXPECT_EQ(document->settings().binding, it.key());
            checkSettings(document->settings());
        }
        // closing() runs on each window before the unique_ptr deletes it, document or not.
        window->closing();
    }
    EXPECT_GE(documentWindows, 4); // the warehouse, purchase and sales documents at least
}
