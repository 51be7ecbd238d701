#pragma once
// A dataset: the rows of one table (or of one statement) as the windows work with them —
// open, close, refresh; a current row with first/next/prior/last; locate; append, insert,
// edit, post, cancel, delete; values by column name (case-insensitive) or position; a master
// link that makes it read only the master's rows; list and pick-list filters; and the
// before-post, after-post and post-error moments. Filters and master links are conditions of the
// statement that reads the rows, so only the rows listed are read.
//
// How the rows are read and where a change goes is the class, chosen when the dataset is made
// and never changed after: WholeDataset reads every listed row and writes each change at once;
// HeldDataset reads them whole too but keeps every change in memory until its owner stores them
// (a document's lines); PagedDataset reads the rows a page at a time and writes each change at
// once. This class is what they share: the set-up, the current row, values and editing.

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

class Dataset : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    ~Dataset() override;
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
    // Whether changes stay in memory until the owner stores them (HeldDataset), and whether the
    // rows are read in pages (PagedDataset): what the dataset was made as.
    virtual bool holdsRows() const { return false; }
    virtual bool isPaged() const { return false; }
    // Whether rows held in memory were changed since they were read.
    virtual bool hasHeldChanges() const { return false; }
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

    virtual int rowCount() const = 0;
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
    // edited as edited.
    virtual Fetched<QVariantList> listedValues(const QString &column, const QStringList &setFlags,
                                               const QStringList &clearFlags) const = 0;

    // The sum of a column over every row, exact in ten-thousandths, and whether every value
    // summed is a whole number.
    struct ColumnSum {
        Money total;
        bool whole = true;
    };
    ColumnSum columnSum(int position) const;
    virtual QVector<ColumnSum> columnSums(const QVector<int> &positions) const = 0; // in one pass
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
    // Deletes the current row (from the database, or from the rows held).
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

signals:
    void currentChanged();   // the current row moved, or the rows were re-read
    void rowsReset();        // rows were re-read, added or removed
    void rowChanged(int row); // values of one row changed
    void stateChanged();

protected:
    explicit Dataset(QString name, QObject *parent = nullptr);

    struct Row {
        QVariant id; // row identity in the database; null for a row not yet stored
        QVector<QVariant> values;
    };

    // What each kind of dataset does its own way.
    virtual bool load(const QVariant &keepId) = 0; // reads the listed rows; KEEPID the row to stay on
    virtual void dropRows() = 0;                   // forgets the rows read, on close
    virtual const Row *rowAt(int row) const = 0;
    virtual Row &currentRowRef() = 0;
    virtual int placeNewRow(int position, const Row &row) = 0; // shows a row being added; where it is shown
    virtual void dropNewRow() = 0;                               // the row being added is cancelled
    // Stores the row being edited (the part of post() after beforePost).
    virtual bool storeRow() { return writeCurrent(); }
    // Takes the current row away (stored rows from the database too).
    virtual bool discardCurrent() = 0;
    // The first row that MATCHES in memory, or that meets CONDITION (with BINDS) in the database.
    virtual int rowMatching(const std::function<bool(const Row &)> &matches, const QString &condition,
                            const QVariantList &binds) const = 0;
    virtual void currentMoved() {}  // the current row is another one
    virtual void storedCurrent() {} // the current row was just stored
    // Whether rows read for the master's row stay when the master moves (to the same row).
    virtual bool keepsRowsAsMasterMoves() const { return false; }

    // The common steps they are made of.
    QSqlDatabase database() const;
    dialect::Engine engine() const;
    bool loadColumns(); // from the table's definition; false when a statement's result names them
    void applyShownTypes();
    // The statement over the listed rows, read whole, in the list's order.
    QString selectStatement(QVariantList &binds) const;
    // What a statement over the listed rows reads them for: in the list's order (pages, positions),
    // or only to count and add them up, where no order helps and the narrowest index should lead.
    enum class Reading { InOrder, Totals };
    QStringList conditions(QVariantList &binds, Reading reading = Reading::InOrder) const; // of the listed rows
    bool isSorted() const; // sorted by a column of the table
    bool sortsBoolean() const;
    bool falling() const { return isSorted() && m_sortOrder == Qt::DescendingOrder; }
    QStringList orderColumns() const;         // quoted, the row identity last
    QString orderTerms(bool backwards) const; // ORDER BY over orderColumns()
    QString storedColumns() const;            // the select list of the stored columns
    static Outcome execute(QSqlQuery &query, const QString &sql, const QVariantList &binds); // forward-only
    bool exec(QSqlQuery &query, const QString &sql, const QVariantList &binds) const; // reports a failure
    // Shows the rows just read: the state, the current row (FORCE: even when it is the same).
    void showRead(int current);
    void setCurrent(int row, bool force = false);
    void keepCurrentAfterRemoval();
    bool writeCurrent();  // the row being edited into the table, by INSERT or UPDATE
    bool deleteCurrent(); // the current row from the table
    void report(const QString &error) const;
    // "Every boolean column of SET is set and none of CLEAR is", a null counting as not set.
    static QStringList flagConditions(const QStringList &set, const QStringList &clear);
    // Whether ROW has the flags at positions SET set and those at CLEAR not.
    static bool flagged(const Row &row, const QVector<int> &set, const QVector<int> &clear);
    // Adds (SIGN 1) or takes away (-1) the value at POSITION of ROW.
    static void addToSum(ColumnSum &sum, const Row &row, int position, int sign);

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
    int m_current = -1;
    bool m_eof = true;
    bool m_bof = true;
    Row m_original; // the row as it was before editing
    mutable QString m_lastError;
    QStringList m_summedColumns;

private:
    void startNewRow(int position);
    void onMasterMoved();
    // The condition that one of COLUMNS shows TEXT as matched; their positions into POSITIONS.
    dialect::Condition showing(const QStringList &columns, const QString &text, TextMatch match, QVector<int> *positions) const;
};

} // namespace store
