#pragma once
// The windows of the short reference lists: colours, regions, materials and settlement methods
// side by side, and the brands with their series.

#include "MasterDataWindow.h"

namespace masterdata {

// ReferenceListsWindow "其他资料": four flat lists, each with its own inspector page.
class ReferenceListsWindow final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit ReferenceListsWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

// BrandsWindow "品牌资料": brands and the series of each brand.
class BrandsWindow final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit BrandsWindow(components::Workbench &workbench, QWidget *parent = nullptr);
};

} // namespace masterdata
