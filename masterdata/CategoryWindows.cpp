/*
 * Defines five master-data windows (suppliers, customers, warehouses, departments, employees) that
 * share one layout: a list of categories and a list of members. Each constructor fills a
 * CategoryWindow with its datasets, columns, captions and messages. It passes that to shapeOf,
 * which turns it into the WindowShape that MasterDataWindow builds from. Small helpers make the
 * region and department pickers and the whole-list links, so windows that pick the same thing
 * share one definition.
 */
#include "CategoryWindows.h"
#include "store/Columns.h"
#include "store/DatasetNames.h"

namespace masterdata {

using namespace store::columns;

namespace {

// What one category window names: its category list, its member list, their captions and
// messages. Members are known by `code` and a name column.
struct CategoryWindow {
    // Passed straight to WindowShape::binding; every window here uses its own class name.
    QString binding{};
    QString caption{};
    // categoryList and memberList caption the two lists; categoryColumn is the category list's
    // only column, the category page's delete code and its one required field.
    QString categoryList{};
    QString categoryDataset{};
    QString categoryColumn{};
    QString categoryCaption{};
    QString categoryEmpty{};
    // Sets the category page's checkModified; only the suppliers window turns it on.
    bool checkModifiedCategory = false;
    QString memberList{};
    QString memberDataset{};
    // Caption of the member record page, kept apart from memberList, which captions the list.
    QString memberPage{};
    QString codeCaption{};
    // Listed beside code in the member list and, like code, must not be left empty.
    QString nameColumn{};
    QString nameCaption{};
    QString deleteQuestion{};
    QString codeEmpty{};
    QString nameEmpty{};
    // hidden, lookups and choices go to the member page only; the category page takes none of
    // them.
    QStringList hidden{};
    QVector<Lookup> lookups{};
    QVector<Choice> choices{};
    QVector<LinkShape> links{};
    // Suppliers, customers and warehouses keep RecordCount; departments and employees set None.
    StatusShape status = StatusShape::RecordCount;
};

WindowShape shapeOf(const CategoryWindow &w)
{
    // Every member list, delete and required check is keyed by this same code column.
    const QString code = kCode;
    // The category page deletes by the category column itself, checks only that this column is not
    // empty, and carries the member dataset as membersDataset.
    const PageShape category{
        .caption = QStringLiteral("类别资料"),
        .dataset = w.categoryDataset,
        .deleteQuestion = QStringLiteral("是否删除"),
        .deleteCode = w.categoryColumn,
        .membersDataset = w.memberDataset,
        .checks = {{w.categoryColumn, w.categoryEmpty}},
        .checkModified = w.checkModifiedCategory,
    };
    // A member needs both a code and a name; its delete question is the window's own, while every
    // category page asks 是否删除.
    const PageShape member{
        .caption = w.memberPage,
        .dataset = w.memberDataset,
        .hidden = w.hidden,
        .lookups = w.lookups,
        .choices = w.choices,
        .deleteQuestion = w.deleteQuestion,
        .deleteCode = code,
        .checks = {{code, w.codeEmpty}, {w.nameColumn, w.nameEmpty}},
    };
    // Two lists in this order: categories first, showing the category column and ending with {1,
    // 0}, then members, showing code and name.
    return WindowShape{
        .binding = w.binding,
        .caption = w.caption,
        .lists = {{w.categoryList, w.categoryDataset, {{w.categoryColumn, w.categoryCaption}}, {category}, {1, 0}},
                  {w.memberList, w.memberDataset, {{code, w.codeCaption}, {w.nameColumn, w.nameCaption}}, {member}, {}}},
        .links = w.links,
        .status = w.status,
    };
}

// Picks a region for COLUMN from the regions dataset, taking its district name; SEARCHLABEL stays
// empty for departments, while suppliers and customers pass 输入关键字.
Lookup regionPick(const QString &column, const QString &searchLabel = {})
{
    return {column, store::datasets::kRegions, kDistrict,
            {{kDistrict, QStringLiteral("地区名称")}}, searchLabel};
}

// Departments are picked from the whole list, not from one category's.
Lookup departmentPick()
{
    // Fills the department column from the departments dataset's column of the same name, so the
    // value picked is the department name.
    return {kDepartment, store::datasets::kDepartments, kDepartment,
            {{kDepartment, QStringLiteral("部门名称")}}, {}};
}

// Links naming only a dataset: warehouses and employees link the whole department list,
// departments the whole supplier list.
const LinkShape kWholeDepartmentList{store::datasets::kDepartments, {}, {}, {}};
const LinkShape kWholeSupplierList{store::datasets::kSuppliers, {}, {}, {}};

} // namespace

// The only window that checks modified categories; the payable, balance and payment columns are
// passed as hidden, and the district is picked with a search label.
SuppliersWindow::SuppliersWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(shapeOf({
                           .binding = QStringLiteral("SuppliersWindow"),
                           .caption = QStringLiteral("厂商资料"),
                           .categoryList = QStringLiteral("厂商类别"),
                           .categoryDataset = store::datasets::kSupplierTypes,
                           .categoryColumn = kSupplierTypeName,
                           .categoryCaption = QStringLiteral("厂商类型"),
                           .categoryEmpty = QStringLiteral("厂商类型不能为空！"),
                           .checkModifiedCategory = true,
                           .memberList = QStringLiteral("厂商"),
                           .memberDataset = store::datasets::kSuppliers,
                           .memberPage = QStringLiteral("厂商资料"),
                           .codeCaption = QStringLiteral("厂商编码"),
                           .nameColumn = kSupplierName,
                           .nameCaption = QStringLiteral("厂商名称"),
                           .deleteQuestion = QStringLiteral("是否删除厂商记录"),
                           .codeEmpty = QStringLiteral("厂商编码不能为空！"),
                           .nameEmpty = QStringLiteral("厂商名称不能为空！"),
                           .hidden = {kCurrency, kPayableDays, kPayableLimit, kUseFlag, kBalance, kLastPaymentAmount,
                                      kPaymentAmount, kPrepaymentAmount},
                           .lookups = {regionPick(kDistrict, QStringLiteral("输入关键字"))},
                       }),
                       workbench, parent)
{
}

// Built like suppliers apart from datasets, captions and hidden columns; checkModifiedCategory
// stays false.
CustomersWindow::CustomersWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(shapeOf({
                           .binding = QStringLiteral("CustomersWindow"),
                           .caption = QStringLiteral("客户资料"),
                           .categoryList = QStringLiteral(" 客户类别"),
                           .categoryDataset = store::datasets::kCustomerTypes,
                           .categoryColumn = kCustomerType,
                           .categoryCaption = QStringLiteral("客户类型"),
                           .categoryEmpty = QStringLiteral("客户类型不能为空！"),
                           .memberList = QStringLiteral("客户"),
                           .memberDataset = store::datasets::kCustomers,
                           .memberPage = QStringLiteral("客户资料"),
                           .codeCaption = QStringLiteral("客户编码"),
                           .nameColumn = kCustomer,
                           .nameCaption = QStringLiteral("客户名称"),
                           .deleteQuestion = QStringLiteral("是否删除客户记录"),
                           .codeEmpty = QStringLiteral("客户编码不能为空！"),
                           .nameEmpty = QStringLiteral("客户名称不能为空！"),
                           .hidden = {kDiscount, kReceivableLimit, kRetailFlag, kReceivedAmount, kLastReceivedAmount,
                                      kLastReceivedDate, kBalance, kPrereceivalAmount},
                           .lookups = {regionPick(kDistrict, QStringLiteral("输入关键字"))},
                       }),
                       workbench, parent)
{
}

// Warehouses hide no columns, pick their department from the whole department list and also link
// that list.
WarehousesWindow::WarehousesWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(shapeOf({
                           .binding = QStringLiteral("WarehousesWindow"),
                           .caption = QStringLiteral("仓库资料"),
                           .categoryList = QStringLiteral("仓库类别"),
                           .categoryDataset = store::datasets::kWarehouseTypes,
                           .categoryColumn = kWarehouseType,
                           .categoryCaption = QStringLiteral("仓库类型"),
                           .categoryEmpty = QStringLiteral("仓库类型不能为空！"),
                           .memberList = QStringLiteral("仓库"),
                           .memberDataset = store::datasets::kWarehouses,
                           .memberPage = QStringLiteral("仓库资料"),
                           .codeCaption = QStringLiteral("仓库编码"),
                           .nameColumn = kWarehouseName,
                           .nameCaption = QStringLiteral("仓库名称"),
                           .deleteQuestion = QStringLiteral("是否删除仓库记录"),
                           .codeEmpty = QStringLiteral("仓库编码不能为空！"),
                           .nameEmpty = QStringLiteral("仓库名称不能为空！"),
                           .lookups = {departmentPick()},
                           .links = {kWholeDepartmentList},
                       }),
                       workbench, parent)
{
}

// Departments have three pickers: the region fills kDepartmentDistrict, the brand fills
// kBrandBand, and the supplier name fills kSupplier from a picker showing code and name.
// kDepartmentKind takes one of 总公司 and 分公司, and the window shows no status.
DepartmentsWindow::DepartmentsWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(shapeOf({
                           .binding = QStringLiteral("DepartmentsWindow"),
                           .caption = QStringLiteral("部门资料"),
                           .categoryList = QStringLiteral("部门类别"),
                           .categoryDataset = store::datasets::kDepartmentTypes,
                           .categoryColumn = kDepartmentTypeName,
                           .categoryCaption = QStringLiteral("部门类型"),
                           .categoryEmpty = QStringLiteral("部门类型不能为空！"),
                           .memberList = QStringLiteral("部门"),
                           .memberDataset = store::datasets::kDepartments,
                           .memberPage = QStringLiteral("部门资料"),
                           .codeCaption = QStringLiteral("部门编码"),
                           .nameColumn = kDepartment,
                           .nameCaption = QStringLiteral("部门名称"),
                           .deleteQuestion = QStringLiteral("是否删除部门"),
                           .codeEmpty = QStringLiteral("部门编码不能为空！"),
                           .nameEmpty = QStringLiteral("部门名称不能为空！"),
                           .hidden = {kDepartmentEnglishName, kDepartmentKind, kDepartmentEnglishAddress, kBrandBand, kSupplier,
                                      kArea},
                           .lookups = {regionPick(kDepartmentDistrict),
                                       {kBrandBand, store::datasets::kBrands, kBrand,
                                        {{kBrand, QStringLiteral("品牌名称")}}, {}},
                                       {kSupplier, store::datasets::kSuppliers, kSupplierName,
                                        {{kCode, QStringLiteral("厂商编码")},
                                         {kSupplierName, QStringLiteral("厂商名称")}},
                                        {}}},
                           .choices = {{kDepartmentKind, {QStringLiteral("总公司"), QStringLiteral("分公司")}}},
                           .links = {kWholeSupplierList},
                           .status = StatusShape::None,
                       }),
                       workbench, parent)
{
}

// Employees pick and link their department like warehouses, but show no status.
EmployeesWindow::EmployeesWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(shapeOf({
                           .binding = QStringLiteral("EmployeesWindow"),
                           .caption = QStringLiteral("员工资料"),
                           .categoryList = QStringLiteral("员工类别"),
                           .categoryDataset = store::datasets::kEmployeeTypes,
                           .categoryColumn = kEmployeeType,
                           .categoryCaption = QStringLiteral("员工类型"),
                           .categoryEmpty = QStringLiteral("员工类型不能为空！"),
                           .memberList = QStringLiteral("员工"),
                           .memberDataset = store::datasets::kEmployees,
                           .memberPage = QStringLiteral("员工资料"),
                           .codeCaption = QStringLiteral("员工编码"),
                           .nameColumn = kEmployee,
                           .nameCaption = QStringLiteral("员工名称"),
                           .deleteQuestion = QStringLiteral("是否删除员工"),
                           .codeEmpty = QStringLiteral("员工编码不能为空！"),
                           .nameEmpty = QStringLiteral("员工名称不能为空！"),
                           .lookups = {departmentPick()},
                           .links = {kWholeDepartmentList},
                           .status = StatusShape::None,
                       }),
                       workbench, parent)
{
}

} // namespace masterdata
