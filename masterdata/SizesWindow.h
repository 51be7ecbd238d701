#pragma once
// TForm10 "尺码资料": the size groups with their members (at most eight, numbered by position),
// and the list of every size.

#include "MasterDataWindow.h"

namespace masterdata {

class TForm10 final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit TForm10(components::Workbench &workbench, QWidget *parent = nullptr);

protected:
    bool mayAdd(const PageShape &page) override;
    void added(const PageShape &page, store::Dataset &rows) override;

private:
    int m_memberCount = 0; // members of the group when the member being added was started
};

} // namespace masterdata
