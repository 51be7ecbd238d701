#pragma once
// LabelDialog "打印条码": the pieces to label (goods, colour, size, barcode) with a number of
// labels each ("张数", typed), the label size ("标签尺寸"), and "打印预览", "打印", "取消". A piece
// chosen without a barcode, or with one Code 128 cannot carry, is named and nothing is printed.

#include "LabelPrinter.h"

#include "store/BarcodeLabels.h"

#include <QDialog>
#include <QVector>

class QComboBox;
class QStandardItemModel;
class QTableView;

namespace platform {
class MessageService;
struct PrintOutput;
} // namespace platform

namespace components {

class LabelDialog final : public QDialog {
    Q_OBJECT
public:
    LabelDialog(QVector<store::BarcodeLabel> labels, platform::PrintOutput &output, platform::MessageService &messages,
                QWidget *parent = nullptr);

private:
    void printLabels(bool preview);
    QVector<store::BarcodeLabel> chosen() const; // the pieces with their typed counts, those above 0

    QVector<store::BarcodeLabel> m_labels;
    platform::PrintOutput &m_output;
    platform::MessageService &m_messages;
    QStandardItemModel *m_model;
    QTableView *m_table;
    QComboBox *m_size;
};

} // namespace components
