#pragma once
// TForm36 "库存余额查询": the stock query's result added up per goods item (its colours
// together), the largest stock first, whatever narrowing the stock query shows. Modal; reads
// the result table as it stands when it opens.

#include "ReportParts.h"

#include "components/GridPrinter.h"

#include <QDialog>

#include <memory>

class QLabel;

namespace components {
class DataGrid;
class Workbench;
} // namespace components

namespace store {
class Dataset;
}

namespace reports {

class TForm36 final : public QDialog {
    Q_OBJECT
public:
    explicit TForm36(components::Workbench &workbench, QWidget *parent = nullptr);
    ~TForm36() override;

private:
    void locate(const QString &prefix); // 编码定位
    void preview();
    void print();

    components::Workbench &m_workbench;
    store::Dataset *m_summary; // wwQuery17
    components::DataGrid *m_grid;
    std::unique_ptr<SizeColumns> m_sizes;
    components::GridPrinter m_printer;
};

} // namespace reports
