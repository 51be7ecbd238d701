#pragma once
// What an import writes into, as data: for each list that takes an import, its table, the
// column its rows are known by, the columns a file may fill (matched by the titles the export
// writes, which are the columns' labels) and what each must satisfy. One importer reads every
// target; a window names its target by the dataset of its list.

#include "store/Schema.h"

#include <QString>
#include <QStringList>
#include <QVector>

namespace importing {

// A value that must name a stored row: TABLE.COLUMN holds it.
struct Reference {
    QString table;
    QString column;
    QString what; // how the problem names it: "货品类型"
    bool isEmpty() const { return table.isEmpty(); }
};

// A column a file may fill.
struct ImportField {
    QString column;
    // Must not be empty: on every row (Always), on a new row (ForNew: a changed row keeps its
    // stored value when the file leaves it out), or not at all.
    enum class Needed { No, ForNew, Always } needed = Needed::No;
    Reference reference{};
    QString title{}; // the title a list shows it under where that is not the column's label
};

// What the rows of a file become.
enum class ImportKind {
    Rows,         // rows of TABLE, new ones added and known ones changed by their CODE
    OpeningStock, // the lines of one new warehouse-in document of kind "初始库存" per warehouse
};

struct ImportTarget {
    QString dataset; // the list that offers the import (store::datasets)
    ImportKind kind = ImportKind::Rows;
    QString object;  // what the operation log says was imported: "货品"
    QString table;
    QString headerTable; // opening stock: the document's header table, where its own columns are
    QString code;    // the column a row is known by
    QString name;    // a second column no two rows may share (the table's own key); empty: none
    QVector<ImportField> fields;
    // Goods: a column "颜色" lists the goods' colours by code, separated by commas, "、" or blanks;
    // the colours not yet on the goods are added to them.
    bool colours = false;
    // Goods types: a new type copies the sizes of its size group.
    bool typeSizes = false;
};

// The title of the goods' colour column, and the header type of imported opening stock.
inline const QString kColourTitle = QStringLiteral("颜色");
inline const QString kOpeningStock = QStringLiteral("初始库存");

// The target of the list DATASET; nullptr when the list takes no import.
const ImportTarget *findImportTarget(const QString &dataset);
// Every target, in the order of the windows.
const QVector<ImportTarget> &importTargets();
// The stored column FIELD of TARGET fills (in its table, else in its header table).
const store::ColumnDef *fieldColumn(const ImportTarget &target, const ImportField &field);
// The titles FIELD of TARGET is matched by in a file: the list's title where it has its own, and
// the column's label (what the record inspector shows). The first is the one problems name.
QStringList fieldTitles(const ImportTarget &target, const ImportField &field);

} // namespace importing
