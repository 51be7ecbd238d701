#pragma once
// The import command of a list, with its preview: asks for the file, reads it with the progress
// of long work, shows every row with what the import will do and every problem by row and
// column, offers "确定" only when nothing is wrong, then imports in one unit of work and says
// what it wrote. A text file's encoding is detected and can be changed in the preview.

#include "import/core/Importer.h"

#include <QDialog>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QPushButton;
class QTableView;

namespace platform {
class MessageService;
}

namespace importing {

class PlanModel;

class ImportPreview final : public QDialog {
    Q_OBJECT
public:
    // CHECK reads the file again in the encoding given (the preview's own choice of encoding);
    // WRITE imports it, and tells the user how that went: "确定" closes the preview once it has.
    using Check = std::function<store::Fetched<ImportPlan>(Encoding)>;
    using Write = std::function<bool(Encoding)>;
    ImportPreview(const QString &file, Encoding encoding, ImportPlan plan, Check check, Write write,
                  QWidget *parent = nullptr);
    ~ImportPreview() override;

private:
    void present(const ImportPlan &plan);

    Encoding m_encoding;
    Check m_check;
    Write m_write;
    QLabel *m_summary = nullptr;
    QLabel *m_unknown = nullptr;
    QComboBox *m_encodingBox = nullptr;
    PlanModel *m_rows = nullptr;
    PlanModel *m_problems = nullptr;
    QPushButton *m_ok = nullptr;
};

// The whole command for TARGET; true when something was written (the window reads its rows
// again). STOCKRULES: the warehouse-in document's rules, for opening stock.
bool importWithDialog(QWidget *parent, store::AccountSetData &data, platform::MessageService &messages,
                      const ImportTarget &target, std::optional<documents::DocumentRules> stockRules = std::nullopt);

} // namespace importing
