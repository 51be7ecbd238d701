#pragma once
// The deduction window DeductionWindow: the register of amounts deducted from customers — a filter bar
// over the list, the list with its total, and the record form of the current deduction, with
// the master-data window's states. A deduction has no lines and no audit; it touches no other
// table.

#include "masterdata/MasterDataWindow.h"

namespace components {
class WindowCatalogue;
}

namespace documents {
class FilterBar;
}

namespace settlement {

class DeductionWindow final : public masterdata::MasterDataWindow {
    Q_OBJECT
public:
    explicit DeductionWindow(components::Workbench &workbench, QWidget *parent = nullptr);

    bool run(components::Command command) override;

protected:
    void added(const masterdata::PageShape &page, store::Dataset &rows) override;
    QStringList statusTexts() const override;

private:
    void reread();
    void removeAtOnce();

    documents::FilterBar *m_filter = nullptr;
};

void addDeductionWindow(components::WindowCatalogue &catalogue);

} // namespace settlement
