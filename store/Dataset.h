#pragma once
// A dataset: the rows of one table (or of one statement) as the windows work with them —
// open, close, refresh; a current row with first/next/prior/last; locate; append, insert,
// edit, post, cancel, delete; values by column name (case-insensitive) or position; a master
// link that makes it read only the master's rows; list and pick-list filters; and the
// before-post, after-post and post-error moments. Filters and master links are conditions of the
// statement that reads the rows, so only the rows listed are read. A paged dataset reads its rows
// a page at a time as they are asked for and keeps a few pages; its row count, column sums and
// located positions come from the database over the same conditions.

#include "Money.h"
#include "Outcome.h"
#include "Schema.h"
#include "SqlDialect.h"

#include <QHash>
#include <QObject>
#include <QSqlDatabase>
#include <QVariant>
#include <QVector>

#include <functional>
#include <map>

class QSqlQuery;

namespace store {

// The conditions of a document list's filter bar (or of a pick list). Each condition takes
// the text of one control; an empty control imposes nothing.
struct ListFilter {
    QStringList fields;      // column text equals the control's text exactly
    QString dateColumn;      // within [from, to] when both ends are given, compared as text
    QString direction;       // only rows of this direction ("1" or "-1"), when set
    bool hideStopped = false; // pick lists: rows whose stopflag is set are hidden
    QString toDateColumn;    // with the to date (alone too): rows whose column lies between their dateColumn and it
    QStringList setFlags;    // only rows with these boolean columns set …
    QStringList clearFlags;  // … and these not set (null counts as not set)

    bool isEmpty() const { return fields.isEmpty() && dateColumn.isEmpty() && direction.isEmpty() && !hideStopped && setFlags.isEmpty()
            && clearFlags.isEmpty(); }
};

class Dataset final : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };
    // Where post and remove put a change, fixed when the dataset is made: into the table at once
    // (Written), or only into the rows in memory (Held), checked against the table's required
    // columns and keys as the server would check them; the owner then stores them all at once (a
    // document's lines are stored with their header by save), and refresh() drops what was never
    // stored. A held dataset is always read whole, never in pages, so nothing set up later can
    // make its edits reach the table. A detail whose master row stays the same keeps its held rows.
    enum class Edits { Written, Held };

    explicit Dataset(QString name, QObject *parent = nullptr);
    Dataset(QString name, Edits edits, QObject *parent = nullptr);
    Dataset(const Dataset &) = delete;
    Dataset &operator=(const Dataset &) = delete;

    const QString &name() const { return m_name; }

    // Configuration (while closed).
    void setConnectionName(const QString &connection) { m_connection = connection; }
    void setTable(const QString &table, const TableDef *definition = nullptr);
    void setStatement(const QString &sql); // a read-only query dataset
    void setOrder(const QStringList &columns) { m_order = columns; }
    void setMaster(Dataset *master, const QString &masterColumn, const QString &detailColumn);
    void setListFilter(const ListFilter &filter) { m_filter = filter; }
    // How the values of these columns are shown and summed, whatever their stored or inferred
    // type: a statement's money sums as money, a price with all its decimals as a number.
    void setShownTypes(const QHash<QString, ColumnType> &types) { m_shownTypes = types; }
    bool holdsRows() const { return m_edits == Edits::Held; }
    // Paged reading, for lists that grow without bound; taken by a table dataset that does not
    // hold rows. Rows added or edited here stay where they are shown until the next refresh.
    void setPaged(bool paged) { m_paged = paged; }
    bool pagedWanted() const { return m_paged; }
    bool isPaged() const { return m_pagedOpen; } // whether the open rows are read in pages
    bool hasHeldChanges() const { return m_heldChanges; }
    // The columns a footer sums: a paged dataset reads their sums with its row count, in one pass.
    void setSummedColumns(const QStringList &columns) { m_summedColumns = columns; }
    const QStringList &summedColumns() const { return m_summedColumns; }
    const QString &table() const { return m_table; }
    const QString &statement() const { return m_statement; }
    Dataset *master() const { return m_master; }
    const QString &masterColumn() const { return m_masterColumn; }
    const QString &detailColumn() const { return m_detailColumn; }
    const ListFilter &listFilter() const { return m_filter; }

    // Filter values by the condition's column ("" clears); the dates by setDateRange. They are
    // applied when the dataset is next opened or refreshed.
    void setFilterValue(const QString &column, const QString &text);
    QString filterValue(const QString &column) const;
    void setDateRange(const QString &from, const QString &to);
    void clearFilterValues(); // the quick search too
    // The quick search of a list: only the rows in which one of COLUMNS shows TEXT (within the
    // text a grid shows, ignoring case); an empty TEXT lists every row. Applied when the dataset
    // is next opened or refreshed.
    void setQuickSearch(const QStringList &columns, const QString &text);
    const QString &quickSearchText() const { return m_searchText; }
    // Sorting by one column (a click on its title): the rows by COLUMN, rising or falling, rows
    // of equal value in the order they were stored (falling: the reverse), so that falling lists
    // exactly the reverse of rising. "" gives back the list's own order. Applied when the dataset
    // is next opened or refreshed; only a table's columns sort, a statement keeps its own order.
    void setSorting(const QString &column, Qt::SortOrder order = Qt::AscendingOrder);
    QString sortColumn() const { return isSorted() ? m_sortColumn : QString(); }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }
    bool canSort() const { return m_definition && m_statement.isEmpty(); }

    bool open();
    void close();
    // Re-reads the rows, keeping the current row where it can (KEEPCURRENT), or else from the first:
    // finding where the current row went costs a pass over the listed rows.
    bool refresh(bool keepCurrent = true);
    bool isOpen() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool isEditing() const { return m_state == State::Edit || m_state == State::Insert; }

    int rowCount() const;
    bool isEmpty() const { return rowCount() == 0; }
    int currentRow() const { return m_current; }
    bool setCurrentRow(int row);
    void first();
    void last();
    void next();
    void prior();
    bool eof() const { return m_eof; }
    bool bof() const { return m_bof; }
    // Makes the first row whose COLUMN equals VALUE current (texts ignoring case when asked).
    bool locate(const QString &column, const QVariant &value, bool caseInsensitive = false);
    // The position of that row, -1 when none; the current row stays.
    int rowOf(const QString &column, const QVariant &value, bool caseInsensitive = false) const;
    // How a search's text matches what a cell shows: within it or at its start, ignoring case; or
    // as its whole text exactly.
    enum class TextMatch { Contains, StartsWith, Whole };
    // Makes the first row current in which one of COLUMNS shows TEXT as a grid shows it, matched
    // as asked. False when no row does.
    bool locateShowing(const QStringList &columns, const QString &text, TextMatch match);
    // The values of COLUMN in the rows listed with the boolean columns SETFLAGS set and
    // CLEARFLAGS not set, in the order shown: the row added here in its place, the row being
    // edited as edited. Paged, they are read in one pass over that column and the flags, without
    // keeping pages.
    Fetched<QVariantList> listedValues(const QString &column, const QStringList &setFlags, const QStringList &clearFlags) const;

    // The sum of a column over every row, exact in ten-thousandths, and whether every value
    // summed is a whole number.
    struct ColumnSum {
        Money total;
        bool whole = true;
    };
    ColumnSum columnSum(int position) const;
    QVector<ColumnSum> columnSums(const QVector<int> &positions) const; // in one pass
    // The text a grid shows for a value of a column of TYPE: money ",0.00", booleans
    // "True"/"False", dates "yyyy-mm-dd".
    static QString shownText(ColumnType type, const QVariant &value);

    int columnCount() const { return int(m_columns.size()); }
    QString columnName(int position) const;
    int columnIndex(const QString &column) const; // case-insensitive, -1 when absent
    ColumnType columnType(int position) const;
    const ColumnDef *columnDef(int position) const;

    // Values of the current row (the edit buffer while editing).
    QVariant value(const QString &column) const;
    QVariant value(int position) const;
    QString text(const QString &column) const; // as shown: null as "", booleans "True"/"False", money in plain digits
    QVariant valueAt(int row, int position) const;
    bool setValue(const QString &column, const QVariant &value);
    bool setValue(int position, const QVariant &value);

    void append(); // a new row at the end
    void insert(); // a new row before the current one
    bool edit();
    // Stores the row. False when refused; the row then stays in editing.
    bool post();
    void cancel();
    // The row being edited was stored by its owner (in one unit of work with other rows): it
    // leaves editing and is read again from the database by KEYCOLUMN = KEY, whether or not
    // the dataset's filter would list it.
    bool acceptStored(const QString &keyColumn, const QVariant &key);
    // Deletes the current row from the database.
    bool remove();

    // Moments of posting. beforePost may change the row; returning false abandons the post
    // silently. postError is asked first when the server refuses the row; returning true means
    // it has answered the user and the row stays in editing. Otherwise errorReport gets the
    // database's text.
    std::function<bool(Dataset &)> beforePost;
    std::function<void(Dataset &)> afterPost;
    std::function<bool(Dataset &, RefusalKind)> postError;
    std::function<void(const QString &)> errorReport;

    QString lastError() const { return m_lastError; }

    static constexpr int kPageRows = 200; // rows read at a time by a paged dataset
    static constexpr int kKeptPages = 8;  // pages a paged dataset keeps

signals:
    void currentChanged();   // the current row moved, or the rows were re-read
    void rowsReset();        // rows were re-read, added or removed
    void rowChanged(int row); // values of one row changed
    void stateChanged();

private:
    struct Row {
        QVariant id; // row identity in the database; null for a row not yet stored
        QVector<QVariant> values;
    };

    bool postHeld(); // post() of a dataset that holds its rows
    bool refuseHeld(RefusalKind kind, const QString &text);

    QSqlDatabase database() const;
    bool load(const QVariant &keepId);
    bool loadColumns();
    void inferStatementTypes();
    QString selectStatement(QVariantList &binds) const;
    // What a statement over the listed rows reads them for: in the list's order (pages, positions),
    // or only to count and add them up, where no order helps and the narrowest index should lead.
    enum class Reading { InOrder, Totals };
    QStringList conditions(QVariantList &binds, Reading reading = Reading::InOrder) const; // of the listed rows
    bool isSorted() const; // sorted by a column of the table
    bool sortsBoolean() const;
    bool falling() const { return isSorted() && m_sortOrder == Qt::DescendingOrder; }
    QStringList orderColumns() const;                  // quoted, the row identity last
    // The condition that one of COLUMNS shows TEXT as matched; their positions into POSITIONS.
    dialect::Condition showing(const QStringList &columns, const QString &text, TextMatch match, QVector<int> *positions) const;
    QString orderTerms(bool backwards) const;          // ORDER BY over orderColumns()
    QString storedColumns() const;                     // the select list of the stored columns
    dialect::Engine engine() const;
    void setCurrent(int row, bool force = false);
    void onMasterMoved();
    void report(const QString &error) const;
    void startNewRow(int position);
    Row &currentRowRef();
    const Row *rowAt(int row) const;

    // Paged reading. Positions of stored rows count the rows the database lists (without the
    // row added here); the row added here is shown at its own position among them.
    struct Page {
        QVector<Row> rows;
        QVariantList firstKey, lastKey; // order values of its first and last rows, as stored
        quint64 used = 0;
    };
    static Outcome execute(QSqlQuery &query, const QString &sql, const QVariantList &binds); // forward-only
    bool exec(QSqlQuery &query, const QString &sql, const QVariantList &binds) const; // reports a failure
    QStringList storedConditions(QVariantList &binds, Reading reading = Reading::InOrder) const; // without the added row
    bool countStored();
    void dropPages();
    const Row *storedRow(int stored) const;
    Page readPage(int page) const;
    Page readRows(const QString &comparison, const QVariantList &key, bool backwards, int limit, int skip) const;
    bool orderNeverNull() const; // every ordered column is required
    // "The order values come before (or after) KEY": a row-value comparison an index can answer.
    QString orderComparison(const QString &comparison) const;
    Row readRow(const QSqlQuery &query) const;
    int shownPosition(int stored) const { return m_addedAt >= 0 && stored >= m_addedAt ? stored + 1 : stored; }
    void pin(); // the current row's copy, taken from its page
    void keepCurrentAfterRemoval();
    void storedCurrent();
    // The position among the stored rows of the first row meeting CONDITION (with BINDS), -1
    // when none does.
    int firstStored(const QString &condition, const QVariantList &binds) const;
    int rowMatching(const std::function<bool(const Row &)> &matches, const QString &condition,
                    const QVariantList &binds) const;
    void readStoredSums(const QVector<int> &positions) const;
    bool readTotals(const QVector<int> &positions, int *count) const;

    QString m_name;
    QString m_connection;
    QString m_table;
    QString m_statement;
    const TableDef *m_definition = nullptr;
    QStringList m_order;
    Dataset *m_master = nullptr;
    QString m_masterColumn;
    QString m_detailColumn;
    ListFilter m_filter;
    QHash<QString, QString> m_filterValues; // lower-case column -> text
    QString m_dateFrom;
    QString m_dateTo;
    QStringList m_searchColumns;
    QString m_searchText;
    QString m_sortColumn;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;

    State m_state = State::Inactive;
    QStringList m_columns;
    QVector<ColumnType> m_types;
    QHash<QString, ColumnType> m_shownTypes;
    QVector<Row> m_rows;
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    Row m_original; // the row as it was before editing
    mutable QString m_lastError;
    const Edits m_edits;
    bool m_paged = false;
    bool m_pagedOpen = false;
    QStringList m_summedColumns;
    int m_stored = 0;        // paged: rows the database lists
    int m_addedAt = -1;      // paged: position of the row added here, -1 when none
    Row m_added;             // paged: that row
    Row m_pinned;            // paged: the current row (unless it is the added one)
    mutable std::map<int, Page> m_pages;
    mutable quint64 m_pageClock = 0;
    mutable QHash<int, ColumnSum> m_storedSums;
    mutable int m_locatedAt = -1;        // paged: the position of the row last located, -1 when none …
    mutable QVariantList m_locatedKey;   // … and its order values
    bool m_heldChanges = false;
    QVariant m_loadedMasterValue; // the master's link value when the rows were read
};

// Borrows a shared dataset of the data module for the life of a window: what the borrower
// changes of its set-up — master link, list filter, filter values and quick search, sorting, the
// posting moments, paging — is put back, and the dataset closed, when the lease ends. Windows give shared
// datasets back by construction, not by hand.
class DatasetLease final {
public:
    explicit DatasetLease(Dataset &dataset);
    ~DatasetLease();
    DatasetLease(const DatasetLease &) = delete;
    DatasetLease &operator=(const DatasetLease &) = delete;

    Dataset &operator*() const { return *m_dataset; }
    Dataset *operator->() const { return m_dataset; }
    Dataset *get() const { return m_dataset; }

private:
    Dataset *m_dataset;
    Dataset *m_master;
    QString m_masterColumn;
    QString m_detailColumn;
    ListFilter m_filter;
    bool m_paged;
    QStringList m_summedColumns;
    QString m_sortColumn;
    Qt::SortOrder m_sortOrder;
    std::function<bool(Dataset &)> m_beforePost;
    std::function<void(Dataset &)> m_afterPost;
    std::function<bool(Dataset &, RefusalKind)> m_postError;
};

} // namespace store
