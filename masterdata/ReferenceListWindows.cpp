/*
 * Builds the WindowShape descriptions that ReferenceListsWindow and BrandsWindow hand to their
 * MasterDataWindow base. Each window is described only as data: its lists with their grid columns,
 * and its inspector pages with hidden columns, fixed choices, delete prompts, lookups and
 * non-empty checks. The shape is built afresh on every constructor call, and the windows add no
 * behaviour of their own.
 */
#include "ReferenceListWindows.h"
#include "store/Columns.h"
#include "store/DatasetNames.h"

namespace masterdata {

using namespace store::columns;

namespace {

// One flat list of the other-lists window and its inspector page.
ListShape flatList(const QString &caption, const QString &dataset, QVector<components::GridColumn> columns, PageShape page)
{
    // The page's dataset is set from the list's, so callers leave .dataset out of the page they
    // pass. The trailing {} leaves the list's last member at its default.
    page.dataset = dataset;
    return {caption, dataset, std::move(columns), {std::move(page)}, {}};
}

WindowShape otherListsShape()
{
    // Designated initializers must name the fields in their declared order, so a field moved out
    // of place here or in a PageShape stops the build. The four lists appear in the order given in
    // .lists. Each check pairs a column with the message used for it.
    return WindowShape{
        .binding = QStringLiteral("ReferenceListsWindow"),
        .caption = QStringLiteral("其他资料"),
        .lists = {
            flatList(QStringLiteral("颜色"), store::datasets::kColours,
                     {{kListNo, QStringLiteral("编码")}, {kColour, QStringLiteral("颜色")},
                      {kColourCode, QStringLiteral("色号")}},
                     {.caption = QStringLiteral("颜色资料"),
                      .hidden = {kUseFlag},
                      .deleteQuestion = QStringLiteral("是否删除颜色"),
                      .deleteCode = kListNo,
                      .checks = {{kListNo, QStringLiteral("颜色编号不能为空！")},
                                 {kColour, QStringLiteral("颜色名称不能为空！")},
                                 {kColourCode, QStringLiteral("颜色色号不能为空！")}}}),
            flatList(QStringLiteral("地区"), store::datasets::kRegions, {{kDistrict, QStringLiteral("地区名称")}},
                     {.caption = QStringLiteral("地区资料"),
                      .hidden = {kOtherName},
                      .deleteQuestion = QStringLiteral("是否删除"),
                      .deleteCode = kDistrict,
                      .checks = {{kDistrict, QStringLiteral("地区名称不能为空！")}}}),
            flatList(QStringLiteral("材料"), store::datasets::kMaterials,
                     {{kMaterialNo, QStringLiteral("编号")}, {kMaterial, QStringLiteral("材料名称")}},
                     {.caption = QStringLiteral("材料资料"),
                      .hidden = {kOtherName},
                      .deleteQuestion = QStringLiteral("是否删除材料"),
                      .deleteCode = kMaterialNo,
                      .checks = {{kMaterialNo, QStringLiteral("材料编号不能为空！")},
                                 {kMaterial, QStringLiteral("材料名称不能为空！")}}}),
            flatList(QStringLiteral("结算方式"), store::datasets::kSettlementMethods,
                     {{kSettlementMethodCode, QStringLiteral("结算编号")}, {kType, QStringLiteral("结算类型")}},
                     {.caption = QStringLiteral("结算方式"),
                      .hidden = {kSettlementMethod},
                      .choices = {{kType, {QStringLiteral("付款"), QStringLiteral("收款"), QStringLiteral("信用卡")}}},
                      .deleteQuestion = QStringLiteral("是否删除结算方式"),
                      .deleteCode = kSettlementMethodCode,
                      .checks = {{kSettlementMethodCode, QStringLiteral("结算方式编号不能为空！")},
                                 {kType, QStringLiteral("结算方式名称不能为空！")}}}),
        },
    };
}

WindowShape brandsShape()
{
    // The dataset names are copied into locals because each one serves both a page and a list.
    const QString brands = store::datasets::kBrands;
    const QString series = store::datasets::kSeries;
    // The brand page picks its supplier by name from the suppliers dataset, with a supplier-name
    // column in the pick list. It names the series dataset as its members.
    const PageShape brand{
        .caption = QStringLiteral("品牌资料"),
        .dataset = brands,
        .captions = {{kListNo, QStringLiteral("编号")}},
        .lookups = {{kBrandSupplier, store::datasets::kSuppliers, kSupplierName,
                     {{kSupplierName, QStringLiteral("厂商名称")}}, {}}},
        .deleteQuestion = QStringLiteral("是否删除品牌"),
        .deleteCode = kListNo,
        .membersDataset = series,
        // the name before the number
        .checks = {{kBrand, QStringLiteral("品牌名称不能为空！")},
                   {kListNo, QStringLiteral("品牌编号不能为空！")}},
    };
    // The series page has one check only: the series column must be filled.
    const PageShape serial{
        .caption = QStringLiteral("系列资料"),
        .dataset = series,
        .deleteQuestion = QStringLiteral("是否删除"),
        .deleteCode = kBrandSeries,
        .checks = {{kBrandSeries, QStringLiteral("品牌系列不能为空！")}},
    };
    // Each list carries its caption, dataset, grid columns and pages. The brand list has one page
    // and {1, 0} as its last member; the series list has one page and leaves it empty.
    return WindowShape{
        .binding = QStringLiteral("BrandsWindow"),
        .caption = QStringLiteral("品牌资料"),
        .lists = {{QStringLiteral("品牌"), brands,
                   {{kListNo, QStringLiteral("品牌编码")}, {kBrand, QStringLiteral("品牌名称")}},
                   {brand}, {1, 0}},
                  {QStringLiteral("品牌系列"), series,
                   {{kBrandSeries, QStringLiteral("系列")}, {kGoodsYear, QStringLiteral("年份")}},
                   {serial}, {}}},
        .links = {{store::datasets::kSuppliers, {}, {}, {}}}, // suppliers: the whole list to pick from
    };
}

} // namespace

// Both constructors pass a freshly built shape, so the shape functions run once per window opened.
ReferenceListsWindow::ReferenceListsWindow(components::Workbench &workbench, QWidget *parent) : MasterDataWindow(otherListsShape(), workbench, parent) {}

BrandsWindow::BrandsWindow(components::Workbench &workbench, QWidget *parent) : MasterDataWindow(brandsShape(), workbench, parent) {}

} // namespace masterdata
