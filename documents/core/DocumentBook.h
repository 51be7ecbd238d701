#pragma once
// DocumentBook: the stored side of one kind of document — ids and numbers of new documents, the
// counter row, the state flags as stored now, writing a header with its lines, deleting a
// document with its lines, writing flags, and the reversal that writes a negative copy. Each
// function is one step; the lifecycle runs the steps of a command in one unit of work. Nothing
// here reports to the user: every step returns its outcome. No widgets here.

#include "DocumentKind.h"

#include "store/Outcome.h"

#include <QPair>
#include <QVariant>
#include <QVector>

namespace store {
class AccountSetData;
struct TableDef;
} // namespace store

namespace documents {

using ColumnValues = QVector<QPair<QString, QVariant>>;
using LineRows = QVector<QVector<QVariant>>; // every column of each line, in table order

// Every column of TABLE in table order, VALUES put in by name, converted to each column's type;
// a column not given is empty (a flag: not set), as on a new row of a window.
QVector<QVariant> tableRow(const store::TableDef &table, const ColumnValues &values);

// The number a new document or a reversal copy gets.
struct NewNumber {
    qint64 id = 0;
    qint64 code = 0; // Counter numbering only
    QString no;
};

// A document's flags as stored now.
struct StoredState {
    bool exists = false;
    bool audited = false;
    bool posted = false;
    bool reversed = false;
    QString no;
};

class DocumentBook final {
public:
    DocumentBook(store::AccountSetData &data, DocumentKind kind);

    const DocumentKind &kind() const { return m_kind; }
    const QString &headerTable() const { return m_headerTable; }
    const QString &lineTable() const { return m_lineTable; }
    store::AccountSetData &data() const { return m_data; }

    // The id of a new document: the greatest id over the whole header table — and over the lines,
    // so that it never meets lines stored under an id without a header — plus 1.
    store::Fetched<qint64> nextId() const;
    // Id, code and number of a new document (the list filter plays no part).
    store::Fetched<NewNumber> newNumber() const;
    // Whether another stored document of this kind already carries NUMBER (its code or id).
    store::Fetched<bool> numberTaken(const NewNumber &number) const;
    // Counter numbering: the counter takes the code of the last stored document of this kind in
    // key order (0 when there is none); LASTID, when given, goes to controlno.lastid.
    store::Outcome storeCounter(const QVariant &lastId = {}) const;

    store::Fetched<StoredState> state(const QVariant &id) const;
    // Whether any of FLAGS is set on the stored document.
    store::Fetched<bool> anyFlagSet(const QVariant &id, const QStringList &flags) const;

    // Inserts (NEW) or updates the header with VALUES, and replaces the document's stored lines
    // with LINES (their first column set to the header's id), in their order.
    store::Outcome writeHeader(const ColumnValues &values, bool isNew) const;
    store::Outcome replaceLines(const QVariant &id, const LineRows &lines) const;
    // Deletes the document's lines and header.
    store::Outcome remove(const QVariant &id) const;
    // Writes VALUES into the header of ID; with ONLYWHEN, only while that condition (an SQL
    // expression over the header's own columns) holds. Returns the number of headers written.
    store::Fetched<int> update(const QVariant &id, const ColumnValues &values, const QString &onlyWhen = {}) const;
    // Marks the document reversed and writes its negative copy — every header column but the
    // id, every line — numbered as a new document, the copy free and its remark naming the
    // reversed document. Returns the copy's number.
    store::Fetched<NewNumber> reverse(const QVariant &id) const;

private:
    QString kindCondition(const QString &prefix) const; // " AND direction = ?" where one table holds both directions
    QVariantList kindBinds() const;

    store::AccountSetData &m_data;
    DocumentKind m_kind;
    QString m_headerTable;
    QString m_lineTable;
};

} // namespace documents
