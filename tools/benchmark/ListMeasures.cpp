#include "ListMeasures.h"

#include "DocumentGenerator.h"
#include "Measure.h"
#include "Stops.h"

#include "components/WindowCatalogue.h"
#include "components/Workbench.h"
#include "documents/core/DocumentLifecycle.h"
#include "platform/DatabaseServer.h"
#include "platform/PrintOutput.h"
#include "platform/ScriptedMessages.h"
#include "platform/Settings.h"
#include "purchasing/PurchaseReceiptWindow.h"
#include "purchasing/core/PurchaseReceiptRules.h"
#include "store/DataModule.h"
#include "store/Dataset.h"
#include "store/PagedDataset.h"
#include "store/Schema.h"
#include "store/WholeDataset.h"
#include "store/DatasetModel.h"
#include "store/DatasetNames.h"
#include "store/SqlDialect.h"

#include <QApplication>
#include <QSqlError>
#include <QTemporaryDir>
#include <QSqlQuery>
#include <QSqlRecord>

#include <cstdio>

namespace benchmark {

namespace {

constexpr int kShownRows = 30;      // rows a list shows at once
constexpr int kAuditedLines = 100;  // lines of the document audited

// Runs SQL and reads every value of every row, as a list reads what it shows.
qint64 readAll(QSqlDatabase db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q = run(db, sql, binds);
    qint64 values = 0;
    const int columns = q.record().count();
    while (q.next())
        for (int c = 0; c < columns; ++c)
            values += q.value(c).isValid();
    return values;
}

QVariant scalar(QSqlDatabase db, const QString &sql, const QVariantList &binds = {})
{
    QSqlQuery q = run(db, sql, binds);
    if (!q.next())
        stop(QStringLiteral("no row: ") + sql);
    return q.value(0);
}

// The cells of the rows shown from FIRST, as a grid asks for them.
void readShown(const store::DatasetModel &model, int first)
{
    const int end = std::min(model.rowCount(), first + kShownRows);
    for (int r = std::max(0, first); r < end; ++r)
        for (int c = 0; c < model.columnCount(); ++c)
            model.data(model.index(r, c));
}

void print(qint64 documents, const char *what, int rows, const Timing &list, const Timing &bare, double addedMegabytes)
{
    std::printf("%10lld %-28s %8d %8.3f (%7.3f) %8.3f (%7.3f) %7.1f (%6.1f) %9.1f %8.1f\n", documents, what, rows,
                list.elapsed, list.processor, bare.elapsed, bare.processor, list.elapsed / bare.elapsed,
                list.processor / std::max(bare.processor, 1e-6), addedMegabytes, peakMegabytes());
    std::fflush(stdout);
}

// A new unaudited receipt with 100 lines of distinct goods and colours; its id.
qint64 addAuditedDocument(QSqlDatabase db)
{
    const qint64 id = scalar(db, QStringLiteral("SELECT coalesce(max(purchaseid), 0) + 1 FROM purchase")).toLongLong();
    readAll(db,
            QStringLiteral("INSERT INTO purchase (purchaseid, no, type, date, supplier, direction, auditflag, tallyflag) "
                           "VALUES (?, ?, '采购', ?, ?, 1, 0, 0)"),
            {id, QStringLiteral("B%1").arg(id), narrowFrom(), narrowSupplier()});
    readAll(db,
            QStringLiteral("INSERT INTO purchasedetail (purchaseid, goodsid, colorno, name, x_1, quantity, unitprice, amount) "
                           "SELECT ?, goodsid, colorno, min(name), 2, 2, 12.5, 25 FROM purchasedetail "
                           "GROUP BY goodsid, colorno LIMIT ?"),
            {id, kAuditedLines});
    return id;
}

// The purchase receipt list of DOCUMENTS generated documents; MESSAGES are those the module shows.
void measureDocumentList(store::AccountSetData &data, const platform::ScriptedMessages &messages, qint64 documents, int runs)
{
    QSqlDatabase db = data.connection();
    const qint64 audited = addAuditedDocument(db);

    // The receipt list as its window sets it up: the receipts, filter values by exact text, a
    // date range; sums of quantity and amount under it.
    store::Dataset *list = data.dataset(store::datasets::kPurchaseReceipts);
    store::ListFilter filter;
    filter.fields = QStringList{QStringLiteral("supplier"), QStringLiteral("warehouse")};
    filter.dateColumn = QStringLiteral("date");
    filter.direction = QStringLiteral("1");
    list->setListFilter(filter);
    list->setSummedColumns({QStringLiteral("quantitysum"), QStringLiteral("amountsum")}); // as its grid's footer does
    store::DatasetModel model(list);
    const auto sums = [&] { // the footer, as the grid asks for it
        list->columnSums({list->columnIndex(QStringLiteral("quantitysum")), list->columnIndex(QStringLiteral("amountsum"))});
    };
    const auto openList = [&] {
        list->close();
        list->open();
        readShown(model, 0);
        sums();
    };
    const QString page = QStringLiteral("SELECT rowid, * FROM purchase WHERE %1 ORDER BY purchaseid %2, rowid %2 LIMIT %3");
    const QString counted = QStringLiteral("SELECT count(*), sum(%1), sum(%2) FROM purchase WHERE %3")
                                .arg(QStringLiteral("quantitysum"), store::dialect::moneyUnits(QStringLiteral("amountsum")));
    const QString receipts = QStringLiteral("direction = 1");
    const auto bareList = [&](const QString &where, const QVariantList &binds, const char *order) {
        readAll(db, counted.arg(where), binds);
        readAll(db, page.arg(where, QLatin1String(order)).arg(store::PagedDataset::kPageRows), binds);
    };

    // Open: the count, the first rows shown and the sums.
    const double before = residentMegabytes();
    openList();
    const double added = residentMegabytes() - before;
    const int listed = list->rowCount();
    print(documents, "open list", listed, median(runs, openList), median(runs, [&] { bareList(receipts, {}, "ASC"); }),
          added);

    // A month of receipts.
    const store::dialect::Condition month = store::dialect::dateTextBetween(QStringLiteral("date"), narrowFrom(), narrowTo());
    const Timing filtered = median(runs, [&] {
        list->setDateRange(narrowFrom(), narrowTo());
        list->refresh();
        readShown(model, 0);
        sums();
    });
    const int monthRows = list->rowCount();
    print(documents, "filter by a month", monthRows, filtered,
          median(runs, [&] { bareList(receipts + QStringLiteral(" AND ") + month.sql, month.binds, "ASC"); }), 0);
    list->setDateRange({}, {});
    openList();

    // The last row, as "最后一条" and scrolling to the end reach it; every run starts from the
    // list as it opens (the first rows read, nothing else kept).
    const auto fromTheTop = [&] {
        list->refresh(false); // keeping the row a run ended on would keep its page
        readShown(model, 0);
    };
    const Timing last = medianAfter(runs, fromTheTop, [&] {
        list->last();
        readShown(model, list->rowCount() - kShownRows);
    });
    print(documents, "go to the last row", listed, last,
          median(runs, [&] { readAll(db, page.arg(receipts, QStringLiteral("DESC")).arg(store::PagedDataset::kPageRows)); }), 0);

    // A document in the middle, found by its id.
    const QVariant middle = scalar(db, QStringLiteral("SELECT purchaseid FROM purchase WHERE direction = 1 "
                                                      "ORDER BY purchaseid LIMIT 1 OFFSET ?"),
                                   {listed / 2});
    const Timing located = medianAfter(runs, fromTheTop, [&] {
        if (!list->locate(QStringLiteral("purchaseid"), middle) || list->currentRow() != listed / 2)
            stop(QStringLiteral("the middle document was not located in its place"));
        readShown(model, list->currentRow());
    });
    print(documents, "locate a document", 1, located,
          median(runs, [&] { readAll(db, QStringLiteral("SELECT rowid, * FROM purchase WHERE purchaseid = ?"), {middle}); }), 0);

    // A click on a column's title: the list sorted by it (rising, then falling), read again from
    // its first row; then the last row of the sorted list. Every run
    // starts from the list in its own order.
    const auto unsorted = [&] {
        list->setSorting({});
        fromTheTop();
    };
    const auto sortedBy = [&](const QString &column, Qt::SortOrder order) {
        list->setSorting(column, order);
        list->refresh(false); // as a click on the title does
        readShown(model, 0);
        sums();
    };
    const auto bareSorted = [&](const char *order) {
        readAll(db, counted.arg(receipts));
        readAll(db, QStringLiteral("SELECT rowid, * FROM purchase WHERE %1 ORDER BY %2 LIMIT %3")
                        .arg(receipts, QLatin1String(order))
                        .arg(store::PagedDataset::kPageRows));
    };
    print(documents, "sort by supplier rising", listed,
          medianAfter(runs, unsorted, [&] { sortedBy(QStringLiteral("supplier"), Qt::AscendingOrder); }),
          median(runs, [&] { bareSorted("supplier, rowid"); }), 0);
    print(documents, "sort by amount falling", listed,
          medianAfter(runs, unsorted, [&] { sortedBy(QStringLiteral("amountsum"), Qt::DescendingOrder); }),
          median(runs, [&] { bareSorted("amountsum DESC, rowid DESC"); }), 0);
    const Timing sortedLast = medianAfter(runs, [&] {
        list->setSorting(QStringLiteral("amountsum"), Qt::DescendingOrder);
        fromTheTop();
    }, [&] {
        list->last();
        readShown(model, list->rowCount() - kShownRows);
    });
    print(documents, "sorted: go to the last row", listed, sortedLast, median(runs, [&] {
              readAll(db, QStringLiteral("SELECT rowid, * FROM purchase WHERE %1 ORDER BY amountsum, rowid LIMIT %2")
                              .arg(receipts)
                              .arg(store::PagedDataset::kPageRows));
          }),
          0);

    // The quick search over the columns the receipt list shows, for a supplier's name.
    const QStringList shownColumns{QStringLiteral("no"), QStringLiteral("type"), QStringLiteral("date"), QStringLiteral("supplier"),
                                   QStringLiteral("department"), QStringLiteral("employee"), QStringLiteral("quantitysum"),
                                   QStringLiteral("amountsum"), QStringLiteral("warehouse"), QStringLiteral("madeby"),
                                   QStringLiteral("audit"), QStringLiteral("demo")};
    const QString searched = narrowSupplier();
    const Timing search = medianAfter(runs, unsorted, [&] {
        list->setQuickSearch(shownColumns, searched);
        list->refresh();
        readShown(model, 0);
        sums();
    });
    const int found = list->rowCount();
    const store::dialect::Condition bySupplier =
        store::dialect::containsTextIgnoringCase(store::dialect::engineOf(db), QStringLiteral("supplier"), searched);
    print(documents, "quick search a supplier", found, search,
          median(runs, [&] { bareList(receipts + QStringLiteral(" AND ") + bySupplier.sql, bySupplier.binds, "ASC"); }), 0);
    list->setQuickSearch({}, {});
    unsorted();

    // The last document with its lines (here the audited one, with 100 lines).
    store::Dataset *lines = data.dataset(store::datasets::kPurchaseReceiptLines);
    store::DatasetModel lineModel(lines);
    list->first();
    lines->open();
    const Timing opened = medianAfter(runs, fromTheTop, [&] {
        list->last();
        for (int r = 0; r < lineModel.rowCount(); ++r)
            for (int c = 0; c < lineModel.columnCount(); ++c)
                lineModel.data(lineModel.index(r, c));
    });
    if (list->value(QStringLiteral("purchaseid")).toLongLong() != audited || lines->rowCount() != kAuditedLines)
        stop(QStringLiteral("the last document is not the one with %1 lines").arg(kAuditedLines));
    const QString documentLines = QStringLiteral("SELECT * FROM purchasedetail WHERE purchaseid = ?");
    print(documents, "open last document + lines", lines->rowCount(), opened,
          median(runs, [&] {
              readAll(db, QStringLiteral("SELECT rowid, * FROM purchase WHERE purchaseid = ?"), {audited});
              readAll(db, documentLines, {audited});
          }),
          0);
    lines->close();

    // Audit of the 100-line document (its stock document written), cancelled between runs.
    documents::DocumentLifecycle lifecycle(data, purchasing::purchaseReceiptRules());
    const documents::ColumnValues auditValues{{QStringLiteral("audit"), QStringLiteral("benchmark")},
                                              {QStringLiteral("warehouse"), QStringLiteral("仓库1")}};
    std::vector<double> elapsed, processor;
    for (int run = 0; run < runs; ++run) {
        if (run > 0 && !lifecycle.cancelAudit(audited).ok())
            stop(QStringLiteral("cannot cancel the audit"));
        const double cpu = processorSeconds();
        bool done = false;
        elapsed.push_back(seconds([&] { done = lifecycle.audit(audited, auditValues).ok(); }));
        processor.push_back(processorSeconds() - cpu);
        if (!done)
            stop(QStringLiteral("cannot audit the document: ") + messages.shownTexts().join(QLatin1Char(' ')));
    }
    // The audit is measured only if it wrote what it must: the document's ledger lines.
    const qint64 ledgerLines = scalar(db, QStringLiteral("SELECT count(*) FROM stockdetail WHERE stockid IN "
                                                         "(SELECT stockid FROM stockorigin WHERE sourceid = ?)"),
                                      {audited})
                                   .toLongLong();
    if (ledgerLines != kAuditedLines)
        stop(QStringLiteral("the audit wrote %1 ledger lines instead of %2").arg(ledgerLines).arg(kAuditedLines));
    std::sort(elapsed.begin(), elapsed.end());
    std::sort(processor.begin(), processor.end());
    print(documents, "audit a 100-line document", kAuditedLines, {elapsed[elapsed.size() / 2], processor[processor.size() / 2]},
          median(runs, [&] { readAll(db, documentLines, {audited}); }), 0);
    list->close();

    // For comparison where it is bearable: the same list read whole, as before paging.
    if (documents <= 200000) {
        store::WholeDataset wholeList(list->name());
        wholeList.setConnectionName(db.connectionName());
        wholeList.setTable(list->table(), store::findTable(store::accountSetTables(), list->table()));
        wholeList.setListFilter(filter);
        store::DatasetModel wholeModel(&wholeList);
        const double wholeBefore = residentMegabytes();
        const Timing whole = median(1, [&] {
            wholeList.close();
            wholeList.open();
            readShown(wholeModel, 0);
            wholeList.columnSums({wholeList.columnIndex(QStringLiteral("quantitysum")), wholeList.columnIndex(QStringLiteral("amountsum"))});
        });
        print(documents, "open list read whole", wholeList.rowCount(), whole,
              median(runs, [&] { bareList(receipts, {}, "ASC"); }), residentMegabytes() - wholeBefore);
        wholeList.close();
    }
}

// ---- the receipt window ----

// What a child window asks of the main window, for opening one off screen.
class Bench final : public components::Workbench {
public:
    Bench(store::AccountSetData &data, platform::MessageService &messages) : m_data(data), m_messages(messages) {}
    store::AccountSetData &data() override { return m_data; }
    platform::MessageService &messages() override { return m_messages; }
    platform::PrintOutput &printOutput() override { return m_print; }
    platform::Settings &settings() override { return m_settings; }
    void attachNavigator(store::Dataset *) override {}
    QMenu *listContextMenu(int) override { return nullptr; }

private:
    store::AccountSetData &m_data;
    platform::MessageService &m_messages;
    platform::PrintOutput m_print;
    QTemporaryDir m_folder;
    platform::Settings m_settings{m_folder.filePath(QStringLiteral("settings.ini"))};
};

// The purchase receipt window opened as the main window opens it (made, shown maximized in its
// frame, told it is active) and drawn, off screen; closed between runs. The first opening in the
// process also loads what every window needs once (fonts, styles): the return window, the same
// shape over the same table, is opened first so that what is measured is the receipt window's own.
void measureReceiptWindow(store::AccountSetData &data, platform::MessageService &messages, qint64 documents, int runs)
{
    Bench bench(data, messages);
    components::WindowCatalogue catalogue;
    purchasing::addPurchaseReceiptWindow(catalogue);
    purchasing::addPurchaseReturnWindow(catalogue);
    const auto open = [&](const QString &binding) {
        components::ChildWindow *window = catalogue.children.value(binding)(bench);
        window->resize(1280, 720);
        window->show();
        window->activated();
        QApplication::processEvents(); // drawn
        return window;
    };
    const auto close = [](components::ChildWindow *window) {
        window->close(); // deleted on close
        QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QApplication::processEvents();
    };
    close(open(QStringLiteral("PurchaseReturnWindow")));

    QSqlDatabase db = data.connection();
    const auto bareList = [&] {
        readAll(db, QStringLiteral("SELECT count(*), sum(quantitysum), sum(%1) FROM purchase WHERE direction = 1")
                        .arg(store::dialect::moneyUnits(QStringLiteral("amountsum"))));
        readAll(db, QStringLiteral("SELECT rowid, * FROM purchase WHERE direction = 1 ORDER BY purchaseid, rowid LIMIT %1")
                        .arg(store::PagedDataset::kPageRows));
    };
    const Timing bare = median(runs, bareList);
    components::ChildWindow *window = nullptr;
    const double before = residentMegabytes();
    const double cpu = processorSeconds();
    const double first = seconds([&] { window = open(QStringLiteral("PurchaseReceiptWindow")); });
    const Timing opened{first, processorSeconds() - cpu};
    const double added = residentMegabytes() - before;
    close(window);
    const int listed = scalar(db, QStringLiteral("SELECT count(*) FROM purchase WHERE direction = 1")).toInt();
    print(documents, "receipt window: first open", listed, opened, bare, added);
    print(documents, "receipt window: open again", listed,
          median(runs, [&] { close(open(QStringLiteral("PurchaseReceiptWindow"))); }), bare, 0);
}

// ---- master data, pick lists and report results ----

const QString kBigType = QStringLiteral("长款"); // the goods type that holds every generated goods item

// A goods item's number and name in the generated rows.
QString goodsNumber(qint64 n) { return QStringLiteral("M%1").arg(10000000 + n); }
QString goodsName(qint64 n) { return QStringLiteral("长款货品%1").arg(n); }

// ROWS goods of one type (one in fifty stopped), ROWS suppliers, and ROWS lines of the sales
// report's result, which lives on the connection that builds it.
void generateMasterRows(QSqlDatabase db, qint64 rows)
{
    const QString sequence = QStringLiteral("WITH RECURSIVE s(n) AS (SELECT 1 UNION ALL SELECT n + 1 FROM s WHERE n < ?) ");
    if (!db.transaction())
        stop(QStringLiteral("cannot begin the generated rows"));
    run(db, QStringLiteral("INSERT INTO GoodsType (GoodType, SizeGroup, usedflag) VALUES (?, '上衣', 1)"), {kBigType});
    run(db,
        QStringLiteral("INSERT INTO 货品 (goodsid, name, goodstype, modal, brand, kind, unit, retailprice, stopflag) ") + sequence
            + QStringLiteral("SELECT 'M' || (10000000 + n), '长款货品' || n, ?, 'MD' || (n % 997), '品牌' || (n % 13), '自己销', '件', "
                             "(n % 500) + 0.5, CASE WHEN n % 50 = 0 THEN 1 ELSE 0 END FROM s"),
        {rows, kBigType});
    run(db,
        QStringLiteral("INSERT INTO 供应商 (code, suppier, district, stopflag) ") + sequence
            + QStringLiteral("SELECT 'S' || (10000000 + n), '长款供应商' || n, '地区' || (n % 31), CASE WHEN n % 50 = 0 THEN 1 ELSE 0 END FROM s"),
        {rows});
    run(db,
        QStringLiteral("INSERT INTO stemp3 (goodsid, colorno, name, modal, unit, x_1, x_2, x_3, quantity, amount, brand, kind) ") + sequence
            + QStringLiteral("SELECT 'M' || (10000000 + n / 4), (n % 4) + 1, '长款货品' || (n / 4), 'MD' || (n % 997), '件', "
                             "n % 3, n % 5, 1, n % 3 + n % 5 + 1, (n % 5000) / 4.0, '品牌' || (n % 13), '自己销' FROM s"),
        {rows});
    if (!db.commit())
        stop(QStringLiteral("cannot store the generated rows"));
}

// The lists of master data, pick lists, a drop-down and a report result, ROWS rows each, added
// first on the module's connection (the report result lives there).
void measureMasterLists(store::AccountSetData &data, qint64 rows, int runs)
{
    QSqlDatabase db = data.connection();
    const double generate = seconds([&] { generateMasterRows(db, rows); });
    std::printf("%10lld generated: goods, suppliers and report result lines in %.1f s\n", rows, generate);
    std::fflush(stdout);
    const qint64 middle = rows / 2 + 1;

    // Opens DATASET and reads what a grid first shows of it; the memory it added.
    const auto opened = [&](store::Dataset *dataset, store::DatasetModel &model, const std::function<void()> &after) {
        dataset->close();
        const double before = residentMegabytes();
        dataset->open();
        if (after)
            after();
        readShown(model, std::max(0, dataset->currentRow()));
        return residentMegabytes() - before;
    };
    const auto bareList = [&](const QString &table, const QString &where, const QVariantList &binds, const QString &order) {
        readAll(db, QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(table, where), binds);
        readAll(db, QStringLiteral("SELECT rowid, * FROM %1 WHERE %2 ORDER BY %3 LIMIT %4").arg(table, where, order).arg(store::PagedDataset::kPageRows),
                binds);
    };

    // The goods window: the goods of the type chosen on its left, the count in its status bar.
    store::Dataset *types = data.dataset(store::datasets::kGoodsTypes);
    store::Dataset *goods = data.dataset(store::datasets::kGoodsOfType);
    store::DatasetModel goodsModel(goods);
    types->open();
    if (!types->locate(QStringLiteral("GoodType"), kBigType))
        stop(QStringLiteral("the generated goods type is not listed"));
    double added = opened(goods, goodsModel, {});
    if (goods->rowCount() != rows)
        stop(QStringLiteral("the goods window lists %1 goods instead of %2").arg(goods->rowCount()).arg(rows));
    const QString ofType = QStringLiteral("goodstype = '") + kBigType + QLatin1Char('\'');
    print(rows, "goods window: open", goods->rowCount(), median(runs, [&] { opened(goods, goodsModel, {}); }),
          median(runs, [&] { bareList(QStringLiteral("货品"), ofType, {}, QStringLiteral("goodstype, rowid")); }), added);
    const auto goodsFromTheTop = [&] { opened(goods, goodsModel, {}); };
    print(rows, "goods window: last row", goods->rowCount(), medianAfter(runs, goodsFromTheTop, [&] {
              goods->last();
              readShown(goodsModel, goods->rowCount() - kShownRows);
          }),
          median(runs, [&] { bareList(QStringLiteral("货品"), ofType, {}, QStringLiteral("goodstype DESC, rowid DESC")); }), 0);
    print(rows, "goods window: locate goods", 1, medianAfter(runs, goodsFromTheTop, [&] {
              if (!goods->locate(QStringLiteral("goodsid"), goodsNumber(middle)))
                  stop(QStringLiteral("the middle goods item was not located"));
              readShown(goodsModel, goods->currentRow());
          }),
          median(runs, [&] { readAll(db, QStringLiteral("SELECT rowid, * FROM 货品 WHERE goodsid = ?"), {goodsNumber(middle)}); }), 0);
    // A click on the name's title: the goods of the type sorted by name (falling), then the last row.
    const auto goodsUnsorted = [&] {
        goods->setSorting({});
        goodsFromTheTop();
    };
    print(rows, "goods window: sort by name", goods->rowCount(), medianAfter(runs, goodsUnsorted, [&] {
              goods->setSorting(QStringLiteral("name"), Qt::DescendingOrder);
              goods->refresh(false); // as a click on the title does
              readShown(goodsModel, 0);
          }),
          median(runs, [&] { bareList(QStringLiteral("货品"), ofType, {}, QStringLiteral("name DESC, rowid DESC")); }), 0);
    print(rows, "goods sorted: last row", goods->rowCount(), medianAfter(runs, [&] {
              goods->setSorting(QStringLiteral("name"), Qt::DescendingOrder);
              goodsFromTheTop();
          }, [&] {
              goods->last();
              readShown(goodsModel, goods->rowCount() - kShownRows);
          }),
          median(runs, [&] { bareList(QStringLiteral("货品"), ofType, {}, QStringLiteral("name, rowid")); }), 0);
    goods->setSorting({});
    goods->close();
    types->close();

    // The goods pick dialog: opened on the line's goods item, then searched by a name.
    store::Dataset *pick = data.dataset(store::datasets::kGoodsPickList);
    store::DatasetModel pickModel(pick);
    const auto onTheItem = [&] {
        if (!pick->locate(QStringLiteral("goodsid"), goodsNumber(middle), true))
            stop(QStringLiteral("the pick list does not open on the middle goods item"));
    };
    added = opened(pick, pickModel, onTheItem);
    const QString shown = QStringLiteral("coalesce(stopflag, 0) = 0");
    print(rows, "goods pick: open on an item", pick->rowCount(), median(runs, [&] { opened(pick, pickModel, onTheItem); }),
          median(runs, [&] {
              bareList(QStringLiteral("货品"), shown, {}, QStringLiteral("goodsid, rowid"));
              readAll(db, QStringLiteral("SELECT rowid, * FROM 货品 WHERE goodsid = ?"), {goodsNumber(middle)});
          }),
          added);
    const qint64 searched = rows - rows / 10 + 1; // near the end, where a search reads longest
    print(rows, "goods pick: search a name", 1, medianAfter(runs, [&] { opened(pick, pickModel, {}); }, [&] {
              if (!pick->locateShowing({QStringLiteral("goodsid"), QStringLiteral("name")}, goodsName(searched), store::Dataset::TextMatch::Contains)
                  || pick->value(QStringLiteral("goodsid")).toString() != goodsNumber(searched))
                  stop(QStringLiteral("the search did not find the goods item"));
              readShown(pickModel, pick->currentRow());
          }),
          median(runs, [&] {
              readAll(db, QStringLiteral("SELECT rowid, * FROM 货品 WHERE ") + shown
                              + QStringLiteral(" AND (goodsid LIKE ? OR name LIKE ?) ORDER BY goodsid LIMIT 1"),
                      {QStringLiteral("%") + goodsName(searched) + QStringLiteral("%"), QStringLiteral("%") + goodsName(searched) + QStringLiteral("%")});
          }),
          0);
    pick->close();

    // The suppliers a filter bar's drop-down offers (the supplier pick list).
    store::Dataset *suppliers = data.dataset(store::datasets::kSupplierPickList);
    store::DatasetModel supplierModel(suppliers);
    added = opened(suppliers, supplierModel, {});
    print(rows, "supplier drop-down: open", suppliers->rowCount(), median(runs, [&] { opened(suppliers, supplierModel, {}); }),
          median(runs, [&] { bareList(QStringLiteral("供应商"), shown, {}, QStringLiteral("suppier, rowid")); }), added);
    // A key typed into it: the first supplier whose name starts with the text completes it; a
    // text that starts no name reads longest.
    print(rows, "supplier drop-down: type", 0, median(runs, [&] {
              if (suppliers->locateShowing({QStringLiteral("suppier")}, QStringLiteral("无此"), store::Dataset::TextMatch::StartsWith))
                  stop(QStringLiteral("a supplier was completed from a text that starts no name"));
          }),
          median(runs, [&] {
              readAll(db, QStringLiteral("SELECT rowid, * FROM 供应商 WHERE ") + shown + QStringLiteral(" AND suppier LIKE ? ORDER BY suppier LIMIT 1"),
                      {QStringLiteral("无此%")});
          }),
          0);
    suppliers->close();

    // The sales report's result as its window shows it: narrowed by goods, colour, brand and kind,
    // the sums of the sizes, quantity and amount under it.
    store::Dataset *result = data.dataset(store::datasets::kSalesReportResult);
    store::ListFilter narrowing;
    narrowing.fields = QStringList{QStringLiteral("goodsid"), QStringLiteral("colorno"), QStringLiteral("brand"), QStringLiteral("kind")};
    result->setListFilter(narrowing);
    const QStringList footer{QStringLiteral("x_1"), QStringLiteral("x_2"), QStringLiteral("x_3"), QStringLiteral("x_4"),
                             QStringLiteral("x_5"), QStringLiteral("x_6"), QStringLiteral("x_7"), QStringLiteral("x_8"),
                             QStringLiteral("quantity"), QStringLiteral("amount")};
    result->setSummedColumns(footer); // as its grid's footer does
    store::DatasetModel resultModel(result);
    QVector<int> summed;
    const auto withSums = [&] {
        if (summed.isEmpty())
            for (const QString &column : footer)
                summed << result->columnIndex(column);
        result->columnSums(summed);
    };
    QString sums;
    for (const char *column : {"x_1", "x_2", "x_3", "x_4", "x_5", "x_6", "x_7", "x_8", "quantity"})
        sums += QStringLiteral("sum(%1), ").arg(QLatin1String(column));
    sums += QStringLiteral("sum(%1)").arg(store::dialect::moneyUnits(QStringLiteral("amount")));
    const auto bareResult = [&](const QString &where, const QVariantList &binds) {
        readAll(db, QStringLiteral("SELECT count(*), %1 FROM stemp3 WHERE %2").arg(sums, where), binds);
        readAll(db, QStringLiteral("SELECT rowid, * FROM stemp3 WHERE %1 ORDER BY rowid LIMIT %2").arg(where).arg(store::PagedDataset::kPageRows),
                binds);
    };
    added = opened(result, resultModel, withSums);
    print(rows, "report result: open", result->rowCount(), median(runs, [&] { opened(result, resultModel, withSums); }),
          median(runs, [&] { bareResult(QStringLiteral("1 = 1"), {}); }), added);
    result->setFilterValue(QStringLiteral("goodsid"), goodsNumber(middle / 4));
    const Timing narrowed = median(runs, [&] {
        result->refresh();
        readShown(resultModel, 0);
        withSums();
    });
    print(rows, "report result: one goods", result->rowCount(), narrowed,
          median(runs, [&] { bareResult(QStringLiteral("goodsid = ?"), {goodsNumber(middle / 4)}); }), 0);
    result->close();

    // The account set goes back to its documents alone, so that a later run (--reuse) measures
    // the receipt window over them as this one did.
    if (!db.transaction())
        stop(QStringLiteral("cannot begin removing the generated rows"));
    run(db, QStringLiteral("DELETE FROM 货品 WHERE goodstype = ?"), {kBigType});
    run(db, QStringLiteral("DELETE FROM GoodsType WHERE GoodType = ?"), {kBigType});
    run(db, QStringLiteral("DELETE FROM 供应商 WHERE suppier LIKE '长款供应商%'"));
    run(db, QStringLiteral("DELETE FROM stemp3"));
    if (!db.commit())
        stop(QStringLiteral("cannot remove the generated rows"));
}

} // namespace

void measureLists(platform::DatabaseServer &server, const QString &name, qint64 documents, int runs)
{
    platform::ScriptedMessages messages;
    store::AccountSetData data(server, messages);
    bool connected = false;
    // An account set kept by an earlier version is brought up to date here (its new indexes made).
    const double connecting = seconds([&] { connected = data.connectTo(name); });
    if (!connected)
        stop(QStringLiteral("cannot connect to ") + name);
    std::printf("%10lld connected in %.1f s\n", documents, connecting);
    std::fflush(stdout);
    measureDocumentList(data, messages, documents, runs);
    measureReceiptWindow(data, messages, documents, runs);
    measureMasterLists(data, documents, runs);
}

} // namespace benchmark
