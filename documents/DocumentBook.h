#pragma once
// DocumentBook: the stored side of one kind of document — ids and numbers of new documents, the
// counter row, deleting a document with its lines, writing flags, and the reversal that writes a
// negative copy. Every command that writes several rows runs in one unit of work: it completes,
// or the database stays as it was. No widgets here.

#include "DocumentKind.h"

#include <QPair>
#include <QVariant>
#include <QVector>

namespace store {
class TDataModule18;
struct TableDef;
} // namespace store

namespace documents {

class DocumentBook final {
public:
    DocumentBook(store::TDataModule18 &data, DocumentKind kind);

    const DocumentKind &kind() const { return m_kind; }
    const QString &headerTable() const { return m_headerTable; }
    const QString &lineTable() const { return m_lineTable; }

    // "0000000" followed by the code without padding: 1 gives 00000001, 12 gives 000000012.
    static QString numberText(int code);

    int nextId() const; // the greatest id of the header table plus 1
    // The code of a new document: the counter plus 1 while documents of this kind are stored,
    // else 1. The list filter plays no part.
    int nextCode() const;
    // The counter takes the code of the last stored document of this kind in key order (0 when
    // there is none); LASTID, when given, goes to controlno.lastid. Writes within the caller's
    // unit of work, if any.
    bool storeCounter(const QVariant &lastId = {}) const;

    // Whether any of the FLAGS is set on the stored document.
    bool anyFlagSet(const QVariant &id, const QStringList &flags) const;

    // Deletes the document's lines and header and sets the counter, in one unit of work.
    bool remove(const QVariant &id) const;
    // Deletes the stored lines of a document whose header was never stored (one unit of work).
    bool removeLines(const QVariant &id) const;
    // Writes VALUES into the headers of IDS, in one unit of work.
    bool update(const QVariantList &ids, const QVector<QPair<QString, QVariant>> &values) const;
    // Marks the document reversed and writes its negative copy — every header column but the id
    // and every line — numbered from the counter, which then takes the copy's code; one unit of
    // work. Returns the copy's number, or "" when nothing was stored.
    QString reverse(const QVariant &id) const;

private:
    QString kindCondition() const; // " AND direction = ?" where one table holds both directions
    QVariantList kindBinds() const;
    bool copyRows(const store::TableDef &table, const QVariant &fromId, const QVector<QPair<QString, QVariant>> &set,
                  const QStringList &negated) const;

    store::TDataModule18 &m_data;
    DocumentKind m_kind;
    QString m_headerTable;
    QString m_lineTable;
};

} // namespace documents
