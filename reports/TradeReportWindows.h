#pragma once
// The sales and purchase reports (SalesReportWindow "销售综合查询报表", PurchaseReportWindow "采购综合查询报表") and the
// sales gross-profit report (GrossProfitReportWindow "销售毛利明细表"), each with its modal summary ranked by
// amount or gross profit (SalesSummaryWindow "销售汇总表", PurchaseSummaryWindow "采购汇总表", GrossProfitSummaryWindow "销售毛利汇总表").
// One report window shape; the differences between them are the settings below.

#include "ReportWindow.h"
#include "SummaryWindow.h"

namespace reports {

const ReportWindowSettings &salesReportWindowSettings();
const ReportWindowSettings &purchaseReportWindowSettings();
const ReportWindowSettings &grossProfitWindowSettings();
const SummarySettings &salesSummarySettings();
const SummarySettings &purchaseSummarySettings();
const SummarySettings &grossProfitSummarySettings();

class SalesReportWindow final : public ReportWindow {
    Q_OBJECT
public:
    explicit SalesReportWindow(components::Workbench &w, QWidget *parent = nullptr) : ReportWindow(salesReportWindowSettings(), w, parent) {}
};

class PurchaseReportWindow final : public ReportWindow {
    Q_OBJECT
public:
    explicit PurchaseReportWindow(components::Workbench &w, QWidget *parent = nullptr)
        : ReportWindow(purchaseReportWindowSettings(), w, parent)
    {
    }
};

class GrossProfitReportWindow final : public ReportWindow {
    Q_OBJECT
public:
    explicit GrossProfitReportWindow(components::Workbench &w, QWidget *parent = nullptr) : ReportWindow(grossProfitWindowSettings(), w, parent) {}
};

class SalesSummaryWindow final : public SummaryWindow {
    Q_OBJECT
public:
    explicit SalesSummaryWindow(components::Workbench &w, QWidget *parent = nullptr) : SummaryWindow(salesSummarySettings(), w, parent) {}
};

class PurchaseSummaryWindow final : public SummaryWindow {
    Q_OBJECT
public:
    explicit PurchaseSummaryWindow(components::Workbench &w, QWidget *parent = nullptr)
        : SummaryWindow(purchaseSummarySettings(), w, parent)
    {
    }
};

class GrossProfitSummaryWindow final : public SummaryWindow {
    Q_OBJECT
public:
    explicit GrossProfitSummaryWindow(components::Workbench &w, QWidget *parent = nullptr)
        : SummaryWindow(grossProfitSummarySettings(), w, parent)
    {
    }
};

} // namespace reports
