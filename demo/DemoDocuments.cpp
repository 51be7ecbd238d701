/*
 * Builds the demo plan by playing the business day by day from a seeded generator. The planner
 * appends document steps in entry order and books the lines of each audited one into its own count
 * of stock per warehouse, goods and colour, so later sales, transfers and stocktaking lines are
 * drawn only from places that count shows in stock. Documents with no lines are dropped, and a
 * transfer's warehouse-in is added only after its warehouse-out, naming it by plan index.
 * demoKinds gives each document kind its lifecycle rules and the goods columns a new line takes
 * its price and discount from.
 */
#include "DemoDocuments.h"

#include "DemoBusiness.h"

#include "documents/core/StockGeneration.h"
#include "purchasing/core/PurchaseReceiptRules.h"
#include "sales/core/SalesDeliveryRules.h"
#include "warehouse/core/StockDocumentRules.h"

#include "store/Columns.h"

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <tuple>

namespace demo {

using namespace store::columns;

// Built once; the rows must stay in the order of KindId, since demoKind indexes this vector by the
// enum's value.
const QVector<DemoKind> &demoKinds()
{
    static const QVector<DemoKind> kinds = [] {
        QVector<DemoKind> k;
        k << DemoKind{KindId::PurchaseReceipt, purchasing::purchaseReceiptRules(), kPurchasePrice, {}, {}};
        // The sales price starts as the goods' retail price; the discount rate counts in tenths.
        k << DemoKind{KindId::SalesDelivery, sales::salesDeliveryRules(), kRetailPrice, kDiscountRate, kDiscount};
        k << DemoKind{KindId::WarehouseIn, warehouse::warehouseInRules(), kPurchasePrice, {}, {}};
        k << DemoKind{KindId::WarehouseOut, warehouse::warehouseOutRules(), kPurchasePrice, {}, {}};
        return k;
    }();
    return kinds;
}

const DemoKind &demoKind(KindId id) { return demoKinds()[int(id)]; }

int stockDirection(const DemoKind &kind)
{
    // A kind listed as a stock source takes that source's direction; any other kind falls back to
    // the direction its rules give it.
    if (const documents::StockSource *source = documents::findStockSource(kind.rules.kind.name))
        return source->direction;
    return kind.rules.kind.direction;
}

namespace {

// The same numbers from the same seed on every machine: the engine's output is fixed by the
// standard, the reduction to a range is done here rather than by a distribution.
class Dice final {
public:
    explicit Dice(quint32 seed) : m_engine(seed) {}
    // Zero for N of one or less; otherwise the engine's output modulo N, so below(3) gives 0, 1 or
    // 2.
    int below(int n) { return n <= 1 ? 0 : int(m_engine() % quint32(n)); }
    // Inclusive on both ends: between(3, 5) is 3 plus below(3), so 3, 4 or 5.
    int between(int low, int high) { return low + below(high - low + 1); }
    template <class T>
    QVector<T> pick(QVector<T> from, int count)
    {
        // A partial Fisher–Yates shuffle: COUNT distinct elements in drawn order.
        count = std::min(count, int(from.size()));
        // Each step swaps a random element of the not yet drawn tail into place I; FROM is a copy,
        // so the caller's vector keeps its order, and a COUNT above the size is cut to it.
        for (int i = 0; i < count; ++i)
            std::swap(from[i], from[i + below(int(from.size()) - i)]);
        from.resize(count);
        return from;
    }

private:
    std::mt19937 m_engine;
};

// The ids passed here come from the goods table itself or from stock places booked from lines
// built on it.
const Goods &goodsById(const QString &id)
{
    for (const Goods &g : goods())
        if (g.id == id)
            return g;
    Q_UNREACHABLE();
}

// Goes from the goods' type name to that type's size group name, then to the group; if several
// types share a name, the last one wins.
const SizeGroup &groupOf(const Goods &g)
{
    QString groupName;
    for (const GoodsType &t : goodsTypes())
        if (t.name == g.type)
            groupName = t.sizeGroup;
    for (const SizeGroup &group : sizeGroups())
        if (group.name == groupName)
            return group;
    Q_UNREACHABLE();
}

// A new document of KIND dated DATE with the header FIELDS a user fills; AUDITWAREHOUSE answers
// its audit's warehouse dialog.
DemoDocument document(KindId kind, const QDate &date, std::initializer_list<std::pair<QString, QString>> fields,
                      const QString &auditWarehouse = {})
{
    DemoDocument d;
    d.kind = kind;
    d.date = date;
    // The date is always the first header field, as ISO text, ahead of the FIELDS given.
    d.fields.push_back({kDate, date.toString(Qt::ISODate)});
    for (const auto &[column, value] : fields)
        d.fields.push_back({column, value});
    d.auditWarehouse = auditWarehouse;
    return d;
}

// A place in the stock: warehouse, goods and colour.
struct StockPlace {
    QString warehouse;
    QString goodsid;
    QString colour;
    // Orders places by warehouse, goods, then colour for the stock map; this fixed order also
    // makes placesWithStock list places the same way on every run, so the dice draw the same
    // lines.
    bool operator<(const StockPlace &other) const
    {
        return std::tie(warehouse, goodsid, colour) < std::tie(other.warehouse, other.goodsid, other.colour);
    }
};

// Each call to plan() appends to the same steps and stock, so demoPlan makes a new planner for
// each plan.
class Planner final {
public:
    explicit Planner(const PlanOptions &options) : m_options(options), m_dice(options.seed) {}

    QVector<PlanStep> plan();

private:
    // With last on 30 November, last.addDays(-2) is 28 November, so documents up to the 27th are
    // audited and those of the 28th to the 30th are not.
    bool audits(const QDate &date) const { return date < m_options.last.addDays(-2); } // the last three days stay saved only
    int add(DemoDocument document);
    void postMonth(const QDate &date) { m_steps << PlanStep{PlanStep::What::PostMonth, {}, date}; }

    // One function per kind of business event.
    void openingStock(const QDate &date);
    void purchase(const QDate &date, const Brand &brand, int week);
    void wholesale(const QDate &date, const Customer &customer, const QString &employee);
    void transfer(const QDate &date, const Shop &shop, int lineCount);
    void retail(const QDate &date, const Shop &shop, const QString &employee);
    void stocktakingDifference(const QDate &date, bool gain);

    // What a line would take of each size of a place, given what the place holds.
    using Want = std::function<QVector<int>(const SizeGroup &, const QVector<int> &held)>;
    // Lines from COUNT places at most of WAREHOUSE that hold stock, each taking what WANT asks
    // of each size as far as the place holds it.
    QVector<DemoLine> linesFromStock(const QString &warehouse, int count, const Want &want);
    // WANT for a customer at a counter: PIECES of one size the place holds.
    Want oneSize(int pieces);
    QVector<StockPlace> placesWithStock(const QString &warehouse) const;
    void book(const QString &warehouse, const QVector<DemoLine> &lines, int sign);

    PlanOptions m_options;
    Dice m_dice;
    QVector<PlanStep> m_steps;
    // Each value has eight size positions once booked, and only audited documents change it.
    std::map<StockPlace, QVector<int>> m_stock; // quantities by size position
};

// Returns the plan index of the added step, or -1 when the document has no lines and is left out;
// transfer relies on this to drop the warehouse-in of an empty warehouse-out.
int Planner::add(DemoDocument document)
{
    if (document.lines.isEmpty())
        return -1;
    document.audited = audits(document.date);
    if (document.audited) {
        // Book stock moves at audit: into or out of the warehouse the audit names.
        QString warehouse = document.auditWarehouse;
        // A warehouse field in the header overrides the audit's warehouse.
        for (const auto &[column, value] : document.fields)
            if (column == QLatin1String("warehouse"))
                warehouse = value.toString();
        book(warehouse, document.lines, stockDirection(demoKind(document.kind)));
    }
    m_steps << PlanStep{PlanStep::What::Document, document, document.date};
    return int(m_steps.size()) - 1;
}

void Planner::book(const QString &warehouse, const QVector<DemoLine> &lines, int sign)
{
    for (const DemoLine &line : lines) {
        // A place not yet held starts at zero; resizing to eight positions lets lines of any size
        // group add into the same vector, and SIGN turns the quantities for moves out.
        QVector<int> &sizes = m_stock[{warehouse, line.goodsid, line.colour}];
        sizes.resize(8);
        for (int i = 0; i < line.sizes.size(); ++i)
            sizes[i] += sign * line.sizes[i];
    }
}

// A place counts as in stock when any size position holds more than zero.
QVector<StockPlace> Planner::placesWithStock(const QString &warehouse) const
{
    QVector<StockPlace> places;
    for (const auto &[place, sizes] : m_stock)
        if (place.warehouse == warehouse && std::any_of(sizes.begin(), sizes.end(), [](int q) { return q > 0; }))
            places << place;
    return places;
}

QVector<DemoLine> Planner::linesFromStock(const QString &warehouse, int count, const Want &want)
{
    QVector<DemoLine> lines;
    // Up to COUNT distinct places are drawn from those in stock, so one document never has two
    // lines for the same place.
    for (const StockPlace &place : m_dice.pick(placesWithStock(warehouse), count)) {
        const SizeGroup &group = groupOf(goodsById(place.goodsid));
        const QVector<int> &held = m_stock[place];
        const QVector<int> wanted = want(group, held);
        DemoLine line{place.goodsid, place.colour, QVector<int>(group.sizes.size()), {}};
        int total = 0;
        for (int i = 0; i < line.sizes.size(); ++i) {
            // Each size is clamped to the range 0 to held, so wanting 4 where 3 are held takes 3.
            line.sizes[i] = std::clamp(wanted[i], 0, held[i]);
            total += line.sizes[i];
        }
        // A line whose sizes all clamp to zero is dropped, so the result can be empty or shorter
        // than COUNT.
        if (total > 0)
            lines << line;
    }
    return lines;
}

Planner::Want Planner::oneSize(int pieces)
{
    return [this, pieces](const SizeGroup &group, const QVector<int> &held) {
        QVector<int> inStock;
        for (int i = 0; i < group.sizes.size(); ++i)
            if (held[i] > 0)
                inStock << i;
        QVector<int> wanted(group.sizes.size());
        // The pieces go to one size drawn among the sizes the place holds; linesFromStock later
        // cuts them to the quantity held, so 2 pieces of a size holding 1 become 1.
        wanted[inStock[m_dice.below(int(inStock.size()))]] = pieces;
        return wanted;
    };
}

void Planner::openingStock(const QDate &date)
{
    // The stock counted when the books were opened: every goods and colour in the main warehouse.
    for (const Brand &brand : brands()) {
        // One receipt per brand with all of its goods and colours, filed to the main warehouse at
        // audit.
        DemoDocument d = document(KindId::PurchaseReceipt, date,
                                  {{kType, QStringLiteral("初始库存")}, {kSupplier, brand.supplier},
                                   {kDepartment, QStringLiteral("采购部")}, {kEmployee, QStringLiteral("李娜")},
                                   {kPurchaseRemark, QStringLiteral("期初库存")}},
                                  names::kMainWarehouse);
        for (const Goods &g : goods()) {
            if (g.brand != brand.name)
                continue;
            const SizeGroup &group = groupOf(g);
            for (const QString &colour : g.colours) {
                DemoLine line{g.id, colour, {}, {}};
                for (int weight : group.curve)
                    line.sizes << weight * m_dice.between(3, 5);
                d.lines << line;
            }
        }
        add(d);
    }
}

void Planner::purchase(const QDate &date, const Brand &brand, int week)
{
    QVector<const Goods *> ranges;
    for (const Goods &g : goods())
        if (g.brand == brand.name)
            ranges << &g;
    // Buyers alternate by week parity, and the remark turns to new winter goods from October on.
    DemoDocument d = document(KindId::PurchaseReceipt, date,
                              {{kType, QStringLiteral("采购")}, {kSupplier, brand.supplier},
                               {kDepartment, QStringLiteral("采购部")},
                               {kEmployee, week % 2 ? QStringLiteral("陈静") : QStringLiteral("李娜")},
                               {kPurchaseRemark, date.month() < 10 ? QStringLiteral("秋季补货") : QStringLiteral("冬季新款到货")}},
                              names::kMainWarehouse);
    // Three to five of the brand's goods, each with one or two of its colours, drawn without
    // repeats.
    for (const Goods *g : m_dice.pick(ranges, m_dice.between(3, 5))) {
        const SizeGroup &group = groupOf(*g);
        for (const QString &colour : m_dice.pick(g->colours, m_dice.between(1, 2))) {
            DemoLine line{g->id, colour, {}, {}};
            // One pack count per line keeps the curve's proportions: a curve of 1, 2, 2, 1 with 3
            // packs gives 3, 6, 6, 3.
            const int packs = m_dice.between(2, 4);
            for (int weight : group.curve)
                line.sizes << weight * packs;
            d.lines << line;
        }
    }
    add(d);
}

void Planner::wholesale(const QDate &date, const Customer &customer, const QString &employee)
{
    DemoDocument d = document(KindId::SalesDelivery, date,
                              {{kType, QStringLiteral("批发")}, {kCustomer, customer.name},
                               {kDepartment, QStringLiteral("批发部")}, {kEmployee, employee}},
                              names::kMainWarehouse);
    // Three to five places of the main warehouse; each size asks its curve weight once or twice,
    // cut to what is held.
    d.lines = linesFromStock(names::kMainWarehouse, m_dice.between(3, 5),
                             [&](const SizeGroup &group, const QVector<int> &) {
                                 QVector<int> wanted;
                                 for (int weight : group.curve)
                                     wanted << weight * m_dice.between(1, 2);
                                 return wanted;
                             });
    // Every line takes the customer's rate; an empty rate leaves the lines without one.
    for (DemoLine &line : d.lines)
        line.discountRate = customer.discountRate;
    add(d);
}

void Planner::transfer(const QDate &date, const Shop &shop, int lineCount)
{
    // Goods go from the main warehouse to a shop: a warehouse-out there, a warehouse-in here.
    DemoDocument out = document(KindId::WarehouseOut, date,
                                {{kType, QStringLiteral("转仓出仓")}, {kWarehouse, names::kMainWarehouse},
                                 {kDepartment, QStringLiteral("仓储部")}, {kEmployee, QStringLiteral("赵敏")},
                                 {kMemo, QStringLiteral("调往") + shop.department}});
    // The warehouse-out asks one curve of each size per place, so lines follow the size curve
    // unless stock runs short.
    out.lines = linesFromStock(names::kMainWarehouse, lineCount,
                               [](const SizeGroup &group, const QVector<int> &) { return group.curve; });
    DemoDocument in = document(KindId::WarehouseIn, date,
                               {{kType, QStringLiteral("转仓进仓")}, {kWarehouse, shop.warehouse},
                                {kDepartment, shop.department}, {kEmployee, shop.employees.first()},
                                {kMemo, QStringLiteral("由总仓调入")}});
    // The warehouse-in carries the very same lines, so what leaves the main warehouse arrives at
    // the shop.
    in.lines = out.lines;
    // The warehouse-out is added first so its plan index is known; if it had no lines, add returns
    // -1 and no warehouse-in is written.
    in.follows = add(out);
    if (in.follows >= 0)
        add(in);
}

void Planner::retail(const QDate &date, const Shop &shop, const QString &employee)
{
    // The walk-in customer is the first customer of the table not marked wholesale, the same for
    // every shop.
    const Customer &walkIn = *std::find_if(customers().begin(), customers().end(), [](const Customer &c) { return !c.wholesale; });
    // The shop's warehouse answers the audit's dialog, so the stock leaves that shop and not the
    // main warehouse.
    DemoDocument d = document(KindId::SalesDelivery, date,
                              {{kType, QStringLiteral("零售")}, {kCustomer, walkIn.name},
                               {kDepartment, shop.department}, {kEmployee, employee}},
                              shop.warehouse);
    // A piece or two of one size per line, as customers buy.
    d.lines = linesFromStock(shop.warehouse, m_dice.between(1, 3), oneSize(m_dice.between(1, 2)));
    add(d);
}

void Planner::stocktakingDifference(const QDate &date, bool gain)
{
    // Gains are written as warehouse-ins and losses as warehouse-outs, each of one piece from one
    // place the main warehouse already holds.
    DemoDocument d = document(gain ? KindId::WarehouseIn : KindId::WarehouseOut, date,
                              {{kType, gain ? QStringLiteral("盘盈") : QStringLiteral("盘亏")},
                               {kWarehouse, names::kMainWarehouse}, {kDepartment, QStringLiteral("仓储部")},
                               {kEmployee, QStringLiteral("赵敏")}, {kMemo, QStringLiteral("月末盘点")}});
    d.lines = linesFromStock(names::kMainWarehouse, 1, oneSize(1));
    add(d);
}

QVector<PlanStep> Planner::plan()
{
    const QDate first = m_options.first;
    // The first day holds the opening stock and a twelve-place transfer to each shop; the daily
    // loop starts on the next day.
    openingStock(first);
    for (const Shop &shop : shops())
        transfer(first, shop, 12);

    QVector<const Customer *> wholesalers;
    for (const Customer &c : customers())
        if (c.wholesale)
            wholesalers << &c;
    int deliveries = 0;
    for (QDate day = first.addDays(1); day <= m_options.last; day = day.addDays(1)) {
        // Weeks count from the first day: with 1 August first, 10 August is day 9 and so week 1.
        const int week = int(first.daysTo(day) / 7);
        switch (day.dayOfWeek()) {
        case 1:
            // Mondays buy from one brand, rotating through the brands by week.
            purchase(day, brands()[week % brands().size()], week);
            break;
        case 2:
        case 4:
            // Tuesdays and Thursdays deliver to the wholesale customers in turn, the two sales
            // employees alternating per delivery.
            wholesale(day, *wholesalers[deliveries % wholesalers.size()], deliveries % 2 ? QStringLiteral("刘洋") : QStringLiteral("张伟"));
            ++deliveries;
            break;
        case 3:
            // Wednesdays restock one shop, rotating by week, with five to eight lines.
            transfer(day, shops()[week % shops().size()], m_dice.between(5, 8));
            break;
        case 6:
        case 7:
            for (const Shop &shop : shops())
                retail(day, shop, shop.employees[day.dayOfWeek() - 6]);
            break;
        default:
            break;
        }
        // On a month's last day, stocktaking follows that day's other documents; odd-numbered
        // months gain and even ones lose.
        if (day.day() == day.daysInMonth()) {
            stocktakingDifference(day, day.month() % 2 == 1);
            if (day.addDays(1) <= m_options.last)
                postMonth(day); // the last month stays open
        }
    }
    return m_steps;
}

} // namespace

QVector<PlanStep> demoPlan(const PlanOptions &options) { return Planner(options).plan(); }

} // namespace demo
