#pragma once
// The sales and purchase reports (TForm40 "销售综合查询报表", TForm44 "采购综合查询报表") and the
// sales gross-profit report (TForm46 "销售毛利明细表"), each with its modal summary ranked by
// amount or gross profit (TForm41 "销售汇总表", TForm45 "采购汇总表", TForm47 "销售毛利汇总表").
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

class TForm40 final : public ReportWindow {
    Q_OBJECT
public:
    explicit TForm40(components::Workbench &w, QWidget *parent = nullptr) : ReportWindow(salesReportWindowSettings(), w, parent) {}
};

class TForm44 final : public ReportWindow {
    Q_OBJECT
public:
    explicit TForm44(components::Workbench &w, QWidget *parent = nullptr)
        : ReportWindow(purchaseReportWindowSettings(), w, parent)
    {
    }
};

class TForm46 final : public ReportWindow {
    Q_OBJECT
public:
    explicit TForm46(components::Workbench &w, QWidget *parent = nullptr) : ReportWindow(grossProfitWindowSettings(), w, parent) {}
};

class TForm41 final : public SummaryWindow {
    Q_OBJECT
public:
    explicit TForm41(components::Workbench &w, QWidget *parent = nullptr) : SummaryWindow(salesSummarySettings(), w, parent) {}
};

class TForm45 final : public SummaryWindow {
    Q_OBJECT
public:
    explicit TForm45(components::Workbench &w, QWidget *parent = nullptr)
        : SummaryWindow(purchaseSummarySettings(), w, parent)
    {
    }
};

class TForm47 final : public SummaryWindow {
    Q_OBJECT
public:
    explicit TForm47(components::Workbench &w, QWidget *parent = nullptr)
        : SummaryWindow(grossProfitSummarySettings(), w, parent)
    {
    }
};

} // namespace reports
