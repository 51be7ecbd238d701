#include "ReferenceListWindows.h"
#include "store/DatasetNames.h"

namespace masterdata {

namespace {

// One flat list of the other-lists window and its inspector page.
ListShape flatList(const QString &caption, const QString &dataset, QVector<components::GridColumn> columns, PageShape page)
{
    page.dataset = dataset;
    return {caption, dataset, std::move(columns), {std::move(page)}, {}};
}

WindowShape otherListsShape()
{
    return WindowShape{
        .binding = QStringLiteral("ReferenceListsWindow"),
        .caption = QStringLiteral("其他资料"),
        .lists = {
            flatList(QStringLiteral("颜色"), store::datasets::kColours,
                     {{QStringLiteral("No"), QStringLiteral("编码")}, {QStringLiteral("color"), QStringLiteral("颜色")},
                      {QStringLiteral("colorNO"), QStringLiteral("色号")}},
                     {.caption = QStringLiteral("颜色资料"),
                      .hidden = {QStringLiteral("useflag")},
                      .deleteQuestion = QStringLiteral("是否删除颜色"),
                      .deleteCode = QStringLiteral("No"),
                      .checks = {{QStringLiteral("No"), QStringLiteral("颜色编号不能为空！")},
                                 {QStringLiteral("color"), QStringLiteral("颜色名称不能为空！")},
                                 {QStringLiteral("colorNO"), QStringLiteral("颜色色号不能为空！")}}}),
            flatList(QStringLiteral("地区"), store::datasets::kRegions, {{QStringLiteral("district"), QStringLiteral("地区名称")}},
                     {.caption = QStringLiteral("地区资料"),
                      .hidden = {QStringLiteral("othername")},
                      .deleteQuestion = QStringLiteral("是否删除"),
                      .deleteCode = QStringLiteral("district"),
                      .checks = {{QStringLiteral("district"), QStringLiteral("地区名称不能为空！")}}}),
            flatList(QStringLiteral("材料"), store::datasets::kMaterials,
                     {{QStringLiteral("no"), QStringLiteral("编号")}, {QStringLiteral("material"), QStringLiteral("材料名称")}},
                     {.caption = QStringLiteral("材料资料"),
                      .hidden = {QStringLiteral("othername")},
                      .deleteQuestion = QStringLiteral("是否删除材料"),
                      .deleteCode = QStringLiteral("NO"),
                      .checks = {{QStringLiteral("NO"), QStringLiteral("材料编号不能为空！")},
                                 {QStringLiteral("material"), QStringLiteral("材料名称不能为空！")}}}),
            flatList(QStringLiteral("结算方式"), store::datasets::kSettlementMethods,
                     {{QStringLiteral("paymentID"), QStringLiteral("结算编号")}, {QStringLiteral("type"), QStringLiteral("结算类型")}},
                     {.caption = QStringLiteral("结算方式"),
                      .hidden = {QStringLiteral("paymentType")},
                      .choices = {{QStringLiteral("type"), {QStringLiteral("付款"), QStringLiteral("收款"), QStringLiteral("信用卡")}}},
                      .deleteQuestion = QStringLiteral("是否删除结算方式"),
                      .deleteCode = QStringLiteral("paymentID"),
                      .checks = {{QStringLiteral("paymentID"), QStringLiteral("结算方式编号不能为空！")},
                                 {QStringLiteral("type"), QStringLiteral("结算方式名称不能为空！")}}}),
        },
    };
}

WindowShape brandsShape()
{
    const QString brands = store::datasets::kBrands;
    const QString series = store::datasets::kSeries;
    const PageShape brand{
        .caption = QStringLiteral("品牌资料"),
        .dataset = brands,
        .captions = {{QStringLiteral("No"), QStringLiteral("编号")}},
        .lookups = {{QStringLiteral("Supplier"), store::datasets::kSuppliers, QStringLiteral("suppier"),
                     {{QStringLiteral("suppier"), QStringLiteral("厂商名称")}}, {}}},
        .deleteQuestion = QStringLiteral("是否删除品牌"),
        .deleteCode = QStringLiteral("No"),
        .membersDataset = series,
        // the name before the number
        .checks = {{QStringLiteral("brand"), QStringLiteral("品牌名称不能为空！")},
                   {QStringLiteral("No"), QStringLiteral("品牌编号不能为空！")}},
    };
    const PageShape serial{
        .caption = QStringLiteral("系列资料"),
        .dataset = series,
        .deleteQuestion = QStringLiteral("是否删除"),
        .deleteCode = QStringLiteral("serial"),
        .checks = {{QStringLiteral("serial"), QStringLiteral("品牌系列不能为空！")}},
    };
    return WindowShape{
        .binding = QStringLiteral("BrandsWindow"),
        .caption = QStringLiteral("品牌资料"),
        .lists = {{QStringLiteral("品牌"), brands,
                   {{QStringLiteral("No"), QStringLiteral("品牌编码")}, {QStringLiteral("brand"), QStringLiteral("品牌名称")}},
                   {brand}, {1, 0}},
                  {QStringLiteral("品牌系列"), series,
                   {{QStringLiteral("serial"), QStringLiteral("系列")}, {QStringLiteral("age"), QStringLiteral("年份")}},
                   {serial}, {}}},
        .links = {{store::datasets::kSuppliers, {}, {}, {}}}, // suppliers: the whole list to pick from
    };
}

} // namespace

ReferenceListsWindow::ReferenceListsWindow(components::Workbench &workbench, QWidget *parent) : MasterDataWindow(otherListsShape(), workbench, parent) {}

BrandsWindow::BrandsWindow(components::Workbench &workbench, QWidget *parent) : MasterDataWindow(brandsShape(), workbench, parent) {}

} // namespace masterdata
