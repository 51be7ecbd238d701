#pragma once
// Importer: reads a spreadsheet file into the list of an ImportTarget. check() reads the file
// and tells, row by row, what an import would do (a row new, changed or unchanged) and every
// problem by row and column, writing nothing; write() reads it again inside one unit of work,
// checks every row again against what is stored now, writes them with the operation log's entry
// and commits only when no row has a problem: all or nothing. Opening stock becomes new
// warehouse-in documents of kind "初始库存", saved through the document's lifecycle (numbered,
// logged, not audited). No widgets here.

#include "ImportTarget.h"
#include "SheetReader.h"

#include "documents/core/DocumentLifecycle.h"
#include "store/Outcome.h"

#include <QString>
#include <QStringList>
#include <QVector>

#include <functional>
#include <optional>

namespace store {
class AccountSetData;
}

namespace importing {

enum class RowAction { Add, Change, Same };
// "新增", "修改", "不变".
QString actionText(RowAction action);

// One row of the file and what the import does with it.
struct RowPlan {
    int row = 0;     // as the spreadsheet numbers it
    QString key;     // the code (opening stock: warehouse, goods and colour)
    RowAction action = RowAction::Add;
};

// A problem of the file: ROW as the spreadsheet numbers it, COLUMN the title it is under (empty
// for the row as a whole), TEXT in plain words.
struct Problem {
    int row = 0;
    QString column;
    QString text;
};

struct ImportCounts {
    int added = 0;
    int changed = 0;
    int unchanged = 0;
};

struct ImportPlan {
    QStringList unknownTitles; // named and left out
    QVector<RowPlan> rows;
    QVector<Problem> problems;
    ImportCounts counts;
    QStringList documents; // opening stock: the numbers the documents were saved under
    bool ok() const { return problems.isEmpty(); }
};

// Told as the file is read (DONE of TOTAL bytes); false stops the work, and a write then
// stores nothing.
using ImportProgress = std::function<bool(qint64 done, qint64 total)>;

class Importer final {
public:
    // STOCKRULES: the rules of the warehouse-in document, for opening stock.
    Importer(store::AccountSetData &data, const ImportTarget &target,
             std::optional<documents::DocumentRules> stockRules = std::nullopt);

    const ImportTarget &target() const { return m_target; }

    // What an import of FILE would do; nothing is written.
    store::Fetched<ImportPlan> check(const QString &file, Encoding encoding, const ImportProgress &progress = {}) const;
    // Imports FILE in one unit of work. A file with problems is refused (Outcome::refused) and
    // nothing is written; so is a cancel. The plan's rows are not kept, only its counts.
    store::Fetched<ImportPlan> write(const QString &file, Encoding encoding, const ImportProgress &progress = {});

    // What the import wrote, in plain words: "导入完成：新增3条，修改1条，不变2条。"
    static QString summary(const ImportPlan &plan);

private:
    store::AccountSetData &m_data;
    const ImportTarget &m_target;
    std::optional<documents::DocumentRules> m_stockRules;
};

} // namespace importing
