#pragma once
// SizesWindow "尺码资料": the size groups with their members (at most eight, numbered by position),
// and the list of every size.

#include "MasterDataWindow.h"

namespace masterdata {

class SizesWindow final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit SizesWindow(components::Workbench &workbench, QWidget *parent = nullptr);

protected:
    bool mayAdd(const PageShape &page) override;
    void added(const PageShape &page, store::Dataset &rows) override;

private:
    int m_memberCount = 0; // members of the group when the member being added was started
};

} // namespace masterdata
