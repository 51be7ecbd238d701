#pragma once
// A dataset read in pages, for a table's list that grows without bound: it reads its rows a page
// at a time as they are asked for and keeps a few pages; its row count, column sums, located
// positions and listed values come from the database over the same conditions. A change is
// written to the table at once; rows added or edited here stay where they are shown until the
// next refresh. Only a table with its definition is read this way.

#include "Dataset.h"

#include <map>

namespace store {

class PagedDataset final : public Dataset {
    Q_OBJECT
public:
    explicit PagedDataset(QString name, QObject *parent = nullptr) : Dataset(std::move(name), parent) {}

    static constexpr int kPageRows = 200; // rows read at a time
    static constexpr int kKeptPages = 8;  // pages kept

    bool isPaged() const override { return true; }
    int rowCount() const override { return m_stored + (m_addedAt >= 0 ? 1 : 0); }
    // The stored rows meeting the flags are read in one pass over that column and the flags,
    // without keeping pages.
    Fetched<QVariantList> listedValues(const QString &column, const QStringList &setFlags,
                                       const QStringList &clearFlags) const override;
    QVector<ColumnSum> columnSums(const QVector<int> &positions) const override;
    // The statement, with its values, by which page PAGE of the open list would be read now (from
    // a kept page beside it, or counted from the nearer end); empty past the last page. To look at
    // how an engine plans it.
    dialect::Condition pageStatement(int page) const;

protected:
    bool load(const QVariant &keepId) override;
    void dropRows() override;
    const Row *rowAt(int row) const override;
    Row &currentRowRef() override { return m_current == m_addedAt ? m_added : m_pinned; }
    int placeNewRow(int position, const Row &row) override;
    void dropNewRow() override;
    bool discardCurrent() override;
    int rowMatching(const std::function<bool(const Row &)> &matches, const QString &condition,
                    const QVariantList &binds) const override;
    void currentMoved() override { pin(); }
    void storedCurrent() override;

private:
    // Positions of stored rows count the rows the database lists (without the row added here);
    // the row added here is shown at its own position among them.
    struct Page {
        QVector<Row> rows;
        QVariantList firstKey, lastKey; // order values of its first and last rows, as stored
        quint64 used = 0;
    };
    QStringList storedConditions(QVariantList &binds, Reading reading = Reading::InOrder) const; // without the added row
    bool countStored();
    void dropPages();
    const Row *storedRow(int stored) const;
    // One read of listed rows in the list's order: up to LIMIT rows (BACKWARDS: from the end,
    // returned in order), SKIP rows stepped over first; with a COMPARISON, only rows whose order
    // values compare so with KEY.
    struct Read {
        QString comparison;
        QVariantList key;
        bool backwards = false;
        int limit = 0;
        int skip = 0;
    };
    QVector<Read> pageReads(int page) const; // what reading PAGE takes, in order
    dialect::Condition readStatement(const Read &read, const dialect::Condition &range) const;
    Page readPage(int page) const;
    Page readRows(const Read &read) const;
    bool orderNeverNull() const; // every ordered column is required
    // The order is one column that may be null, then the row identity (a pick list's key).
    bool orderNullableFirst() const;
    // Pages are read on from a row's order values (else counted from the nearer end).
    bool readsOnFromKeys() const { return orderNeverNull() || orderNullableFirst(); }
    // "The order values come before (or after) KEY": a row-value comparison an index can answer.
    QString orderComparison(const QString &comparison) const;
    // The same as conditions to read one after another in the list's order, each an index's
    // range: with a column that may be null, its nulls (the least values) apart from the rest.
    QVector<dialect::Condition> orderRanges(const QString &comparison, const QVariantList &key) const;
    Row readRow(const QSqlQuery &query) const;
    int shownPosition(int stored) const { return m_addedAt >= 0 && stored >= m_addedAt ? stored + 1 : stored; }
    int storedPosition(int shown) const { return m_addedAt >= 0 && shown > m_addedAt ? shown - 1 : shown; }
    void pin(); // the current row's copy, taken from its page
    // The position among the stored rows of the first row meeting CONDITION (with BINDS), -1
    // when none does.
    int firstStored(const QString &condition, const QVariantList &binds) const;
    void readStoredSums(const QVector<int> &positions) const;
    bool readTotals(const QVector<int> &positions, int *count) const;

    int m_stored = 0;   // rows the database lists
    int m_addedAt = -1; // position of the row added here, -1 when none
    Row m_added;        // that row
    Row m_pinned;       // the current row (unless it is the added one)
    mutable std::map<int, Page> m_pages;
    mutable quint64 m_pageClock = 0;
    mutable QHash<int, ColumnSum> m_storedSums;
    mutable int m_locatedAt = -1;      // the position of the row last located, -1 when none …
    mutable QVariantList m_locatedKey; // … and its order values
};

} // namespace store
