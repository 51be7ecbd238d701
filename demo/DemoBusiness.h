#pragma once
// The demo business as fixed tables: a small garment wholesaler with two shops — size groups
// and sizes, goods types, colours, brands and series, suppliers, customers, warehouses,
// departments, employees, regions, settlement methods, and a few dozen goods with their colours
// and prices. Plain data; DemoAccountSet writes it. No widgets, no database here.

#include <QString>
#include <QStringList>
#include <QVector>

namespace demo {

// Rows of one account-set table: the columns named, one text per row with the values separated
// by "|" (empty: no value), converted to each column's type when written.
struct TableRows {
    QString table;
    QStringList columns;
    QStringList rows;
};

struct SizeGroup {
    QString no;
    QString name;
    QStringList sizes; // members in order
    QVector<int> curve; // how many of each size a typical order holds, relative
};

struct GoodsType {
    QString id;
    QString name;
    QString sizeGroup;
};

struct Goods {
    QString id;
    QString name;
    QString type;
    QString brand;
    QString serial;
    QString season;
    QString unit;
    QString kind; // "自己销" or "代销"
    QString purchasePrice; // decimal text
    QString retailPrice;
    QStringList colours; // colour numbers
    QString model;
};

struct Colour {
    QString no;
    QString name;
    QString code; // the colour number goods and lines carry
};

// A brand with the supplier that makes it.
struct Brand {
    QString no;
    QString name;
    QString supplier;
};

struct Customer {
    QString code;
    QString name;
    QString discountRate; // in tenths of the retail price (7.5: pays 75 %); empty for none
    QString region;
    QString contact;
    QString address;
    QString telephone;
    bool wholesale; // a shop's walk-in customers otherwise
};

const QVector<SizeGroup> &sizeGroups();
const QVector<GoodsType> &goodsTypes();
const QVector<Colour> &colours();
const QVector<Brand> &brands();
const QVector<Goods> &goods();
const QVector<Customer> &customers();
// The reference lists, partners and organisation as table rows, in the order they are written.
const QVector<TableRows> &referenceRows();

// The names the documents use.
namespace names {
inline const QString kMainWarehouse = QStringLiteral("总仓");
inline const QString kAuditor = QStringLiteral("admin"); // the demo set's one user
} // namespace names

// A shop: its warehouse, department and the two sales assistants who take turns.
struct Shop {
    QString warehouse;
    QString department;
    QStringList employees;
};
const QVector<Shop> &shops();

} // namespace demo
