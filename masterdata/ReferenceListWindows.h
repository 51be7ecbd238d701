#pragma once
// The windows of the short reference lists: colours, regions, materials and settlement methods
// side by side, and the brands with their series.

#include "MasterDataWindow.h"

namespace masterdata {

// TForm11 "其他资料": four flat lists, each with its own inspector page.
class TForm11 final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TForm11(components::Workbench &workbench, QWidget *parent = nullptr);
};

// TForm13 "品牌资料": brands and the series of each brand.
class TForm13 final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TForm13(components::Workbench &workbench, QWidget *parent = nullptr);
};

} // namespace masterdata
