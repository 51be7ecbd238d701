#pragma once
// The windows of categories and their members that differ from one another only in data:
// suppliers, customers, warehouses, departments and employees.

#include "MasterDataWindow.h"

namespace masterdata {

// SuppliersWindow "厂商资料": supplier categories and suppliers.
class SuppliersWindow final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit SuppliersWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

// CustomersWindow "客户资料": customer categories and customers.
class CustomersWindow final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit CustomersWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

// WarehousesWindow "仓库资料": warehouse categories and warehouses.
class WarehousesWindow final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit WarehousesWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

// DepartmentsWindow "部门资料": department categories and departments.
class DepartmentsWindow final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit DepartmentsWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

// EmployeesWindow "员工资料": employee categories and employees.
class EmployeesWindow final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit EmployeesWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

} // namespace masterdata
