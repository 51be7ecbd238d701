#pragma once
// ColourCodeTable "颜色色号对照表": a read-only look-up of colour numbers and colour names, with a box
// that moves the list to the first colour matching what is typed.

#include <QDialog>

class QLineEdit;

namespace components {
class DataGrid;
class Workbench;
} // namespace components

namespace store {
class Dataset;
}

namespace masterdata {

class ColourCodeTable final : public QDialog {
    Q_OBJECT
public:
    ColourCodeTable(components::Workbench &workbench, QWidget *parent = nullptr);
    ~ColourCodeTable() override;

    // Moves to the first colour whose number or name starts with TEXT, ignoring case; false when
    // none does.
    bool search(const QString &text);

private:
    store::Dataset *m_colours;
    bool m_opened = false; // the table opened the list itself, so it closes it again
    components::DataGrid *m_grid;
    QLineEdit *m_search;
};

} // namespace masterdata
