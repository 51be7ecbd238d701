#pragma once
// A private in-memory database with two small tables for the widgets to show: document lines
// (text, integer, money, boolean and date columns) and a colour list to pick from.

#include "store/WholeDataset.h"

#include <QString>
#include <QVariantList>

#include <gtest/gtest.h>

#include <memory>

class ComponentTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Runs one statement with bound values.
    void sql(const QString &statement, const QVariantList &binds = {});
    // Replaces the lines by rows of (goodsid, name, quantity, amount) and re-reads them.
    struct Line {
        QString goodsid;
        QString name;
        int quantity;
        double amount;
    };
    void setLines(const QVector<Line> &rows);

    QString connection;
    std::unique_ptr<store::Dataset> lines;   // goodsid, name, quantity, amount, paid, date, colorNo, color, memo
    std::unique_ptr<store::Dataset> colours; // No, color, colorNo: 01 红 R01, 02 蓝 B02, 03 深蓝 B03, 04 白 W04
};
