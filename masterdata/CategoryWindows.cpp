#include "CategoryWindows.h"
#include "store/DatasetNames.h"

namespace masterdata {

namespace {

// What one category window names: its category list, its member list, their captions and
// messages. Members are known by `code` and a name column.
struct CategoryWindow {
    QString binding{};
    QString caption{};
    QString categoryList{};
    QString categoryDataset{};
    QString categoryColumn{};
    QString categoryCaption{};
    QString categoryEmpty{};
    bool checkModifiedCategory = false;
    QString memberList{};
    QString memberDataset{};
    QString memberPage{};
    QString codeCaption{};
    QString nameColumn{};
    QString nameCaption{};
    QString deleteQuestion{};
    QString codeEmpty{};
    QString nameEmpty{};
    QStringList hidden{};
    QVector<Lookup> lookups{};
    QVector<Choice> choices{};
    QVector<LinkShape> links{};
    StatusShape status = StatusShape::RecordCount;
};

WindowShape shapeOf(const CategoryWindow &w)
{
    const QString code = QStringLiteral("code");
    const PageShape category{
        .caption = QStringLiteral("类别资料"),
        .dataset = w.categoryDataset,
        .deleteQuestion = QStringLiteral("是否删除"),
        .deleteCode = w.categoryColumn,
        .membersDataset = w.memberDataset,
        .checks = {{w.categoryColumn, w.categoryEmpty}},
        .checkModified = w.checkModifiedCategory,
    };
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
    return WindowShape{
        .binding = w.binding,
        .caption = w.caption,
        .lists = {{w.categoryList, w.categoryDataset, {{w.categoryColumn, w.categoryCaption}}, {category}, {1, 0}},
                  {w.memberList, w.memberDataset, {{code, w.codeCaption}, {w.nameColumn, w.nameCaption}}, {member}, {}}},
        .links = w.links,
        .status = w.status,
    };
}

QStringList words(const char *text) { return QString::fromUtf8(text).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

Lookup regionPick(const QString &column, const QString &searchLabel = {})
{
    return {column, store::datasets::kRegions, QStringLiteral("district"),
            {{QStringLiteral("district"), QStringLiteral("地区名称")}}, searchLabel};
}

// Departments are picked from the whole list, not from one category's.
Lookup departmentPick()
{
    return {QStringLiteral("department"), store::datasets::kDepartments, QStringLiteral("department"),
            {{QStringLiteral("department"), QStringLiteral("部门名称")}}, {}};
}

const LinkShape kWholeDepartmentList{store::datasets::kDepartments, {}, {}, {}};
const LinkShape kWholeSupplierList{store::datasets::kSuppliers, {}, {}, {}};

} // namespace

SuppliersWindow::SuppliersWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(shapeOf({
                           .binding = QStringLiteral("SuppliersWindow"),
                           .caption = QStringLiteral("厂商资料"),
                           .categoryList = QStringLiteral("厂商类别"),
                           .categoryDataset = store::datasets::kSupplierTypes,
                           .categoryColumn = QStringLiteral("factoryType"),
                           .categoryCaption = QStringLiteral("厂商类型"),
                           .categoryEmpty = QStringLiteral("厂商类型不能为空！"),
                           .checkModifiedCategory = true,
                           .memberList = QStringLiteral("厂商"),
                           .memberDataset = store::datasets::kSuppliers,
                           .memberPage = QStringLiteral("厂商资料"),
                           .codeCaption = QStringLiteral("厂商编码"),
                           .nameColumn = QStringLiteral("suppier"),
                           .nameCaption = QStringLiteral("厂商名称"),
                           .deleteQuestion = QStringLiteral("是否删除厂商记录"),
                           .codeEmpty = QStringLiteral("厂商编码不能为空！"),
                           .nameEmpty = QStringLiteral("厂商名称不能为空！"),
                           .hidden = words("coin apdays aplimit useflag balance lastpaymentamount paymentamount "
                                           "prepaymentamount"),
                           .lookups = {regionPick(QStringLiteral("district"), QStringLiteral("输入关键字"))},
                       }),
                       workbench, parent)
{
}

CustomersWindow::CustomersWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(shapeOf({
                           .binding = QStringLiteral("CustomersWindow"),
                           .caption = QStringLiteral("客户资料"),
                           .categoryList = QStringLiteral(" 客户类别"),
                           .categoryDataset = store::datasets::kCustomerTypes,
                           .categoryColumn = QStringLiteral("customertype"),
                           .categoryCaption = QStringLiteral("客户类型"),
                           .categoryEmpty = QStringLiteral("客户类型不能为空！"),
                           .memberList = QStringLiteral("客户"),
                           .memberDataset = store::datasets::kCustomers,
                           .memberPage = QStringLiteral("客户资料"),
                           .codeCaption = QStringLiteral("客户编码"),
                           .nameColumn = QStringLiteral("customer"),
                           .nameCaption = QStringLiteral("客户名称"),
                           .deleteQuestion = QStringLiteral("是否删除客户记录"),
                           .codeEmpty = QStringLiteral("客户编码不能为空！"),
                           .nameEmpty = QStringLiteral("客户名称不能为空！"),
                           .hidden = words("discount arlimit retailflag receivedamount lastreceivedamount "
                                           "lastreceivedate balance prereceivalamount"),
                           .lookups = {regionPick(QStringLiteral("district"), QStringLiteral("输入关键字"))},
                       }),
                       workbench, parent)
{
}

WarehousesWindow::WarehousesWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(shapeOf({
                           .binding = QStringLiteral("WarehousesWindow"),
                           .caption = QStringLiteral("仓库资料"),
                           .categoryList = QStringLiteral("仓库类别"),
                           .categoryDataset = store::datasets::kWarehouseTypes,
                           .categoryColumn = QStringLiteral("warehousetype"),
                           .categoryCaption = QStringLiteral("仓库类型"),
                           .categoryEmpty = QStringLiteral("仓库类型不能为空！"),
                           .memberList = QStringLiteral("仓库"),
                           .memberDataset = store::datasets::kWarehouses,
                           .memberPage = QStringLiteral("仓库资料"),
                           .codeCaption = QStringLiteral("仓库编码"),
                           .nameColumn = QStringLiteral("warehousename"),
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

DepartmentsWindow::DepartmentsWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(shapeOf({
                           .binding = QStringLiteral("DepartmentsWindow"),
                           .caption = QStringLiteral("部门资料"),
                           .categoryList = QStringLiteral("部门类别"),
                           .categoryDataset = store::datasets::kDepartmentTypes,
                           .categoryColumn = QStringLiteral("depatmenttype"),
                           .categoryCaption = QStringLiteral("部门类型"),
                           .categoryEmpty = QStringLiteral("部门类型不能为空！"),
                           .memberList = QStringLiteral("部门"),
                           .memberDataset = store::datasets::kDepartments,
                           .memberPage = QStringLiteral("部门资料"),
                           .codeCaption = QStringLiteral("部门编码"),
                           .nameColumn = QStringLiteral("department"),
                           .nameCaption = QStringLiteral("部门名称"),
                           .deleteQuestion = QStringLiteral("是否删除部门"),
                           .codeEmpty = QStringLiteral("部门编码不能为空！"),
                           .nameEmpty = QStringLiteral("部门名称不能为空！"),
                           .hidden = words("engdepartment dpttype engaddr band supplier area"),
                           .lookups = {regionPick(QStringLiteral("distrinct")),
                                       {QStringLiteral("band"), store::datasets::kBrands, QStringLiteral("brand"),
                                        {{QStringLiteral("brand"), QStringLiteral("品牌名称")}}, {}},
                                       {QStringLiteral("supplier"), store::datasets::kSuppliers, QStringLiteral("suppier"),
                                        {{QStringLiteral("code"), QStringLiteral("厂商编码")},
                                         {QStringLiteral("suppier"), QStringLiteral("厂商名称")}},
                                        {}}},
                           .choices = {{QStringLiteral("dpttype"), {QStringLiteral("总公司"), QStringLiteral("分公司")}}},
                           .links = {kWholeSupplierList},
                           .status = StatusShape::None,
                       }),
                       workbench, parent)
{
}

EmployeesWindow::EmployeesWindow(components::Workbench &workbench, QWidget *parent)
    : MasterDataWindow(shapeOf({
                           .binding = QStringLiteral("EmployeesWindow"),
                           .caption = QStringLiteral("员工资料"),
                           .categoryList = QStringLiteral("员工类别"),
                           .categoryDataset = store::datasets::kEmployeeTypes,
                           .categoryColumn = QStringLiteral("employeeType"),
                           .categoryCaption = QStringLiteral("员工类型"),
                           .categoryEmpty = QStringLiteral("员工类型不能为空！"),
                           .memberList = QStringLiteral("员工"),
                           .memberDataset = store::datasets::kEmployees,
                           .memberPage = QStringLiteral("员工资料"),
                           .codeCaption = QStringLiteral("员工编码"),
                           .nameColumn = QStringLiteral("employee"),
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
