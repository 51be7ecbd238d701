#pragma once
// The windows of categories and their members that differ from one another only in data:
// suppliers, customers, warehouses, departments and employees.

#include "MasterDataWindow.h"

namespace masterdata {

// TForm6 "厂商资料": supplier categories and suppliers.
class TForm6 final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TForm6(components::Workbench &workbench, QWidget *parent = nullptr);
};

// TForm7 "客户资料": customer categories and customers.
class TForm7 final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TForm7(components::Workbench &workbench, QWidget *parent = nullptr);
};

// TForm8 "仓库资料": warehouse categories and warehouses.
class TForm8 final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TForm8(components::Workbench &workbench, QWidget *parent = nullptr);
};

// TForm12 "部门资料": department categories and departments.
class TForm12 final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TForm12(components::Workbench &workbench, QWidget *parent = nullptr);
};

// TForm14 "员工资料": employee categories and employees.
class TForm14 final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TForm14(components::Workbench &workbench, QWidget *parent = nullptr);
};

} // namespace masterdata
