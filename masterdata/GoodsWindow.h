#pragma once
// GoodsWindow "货品资料": goods types with their size lists, the goods of each type, and each goods'
// colours, material composition and barcodes, whose labels it prints.

#include "MasterDataWindow.h"

namespace masterdata {

class GoodsWindow final : public MasterDataWindow {
    Q_OBJECT
public:
    explicit GoodsWindow(components::Workbench &workbench, QWidget *parent = nullptr);

    void activated() override;

protected:
    bool mayAdd(const PageShape &page) override;
    void added(const PageShape &page, store::Dataset &rows) override;
    void modifying(const PageShape &page, store::Dataset &rows) override;
    bool beforeStore(const PageShape &page, store::Dataset &rows, bool isNew) override;
    bool store(const PageShape &page, store::Dataset &rows) override;
    void stored(const PageShape &page, store::Dataset &rows) override;
    bool editingDone(const PageShape &page) override;
    bool removeRow(const PageShape &page, store::Dataset &rows) override;
    void buttonPressed(const PageShape &page, const QString &caption) override;
    QStringList statusTexts() const override;

private:
    bool storeMaterial(store::Dataset &rows);
    void readGoodsSizes();
    bool typedSize(const QString &typed);
    void makeBarcodes(); // "生成条码"
    void printLabels();  // "打印条码"

    QStringList m_goodsSizes; // of the current goods, in their order

    bool m_unbalanced = false;   // the material percentages of the goods do not total 100
    bool m_modelRefused = false; // the goods' model text was not written: its line must not stay
};

} // namespace masterdata
