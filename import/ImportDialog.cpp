/*
 * Runs an import as one modal command. importWithDialog asks for a file, reads it with the
 * Importer's check under cancellable long work, and opens ImportPreview on the plan that reading
 * gives. The preview shows the plan's rows and problems in two PlanModel lists under a summary.
 * When the user picks another text encoding it reads the file again through the CHECK callback,
 * and on "确定" it runs the WRITE callback. Both callbacks are lambdas of importWithDialog that
 * capture its importer and services by reference; they are only called while the preview runs
 * modally inside that same call.
 */
#include "ImportDialog.h"

#include "components/BoundControl.h"
#include "platform/LongWork.h"
#include "platform/MessageService.h"
#include "store/DataModule.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace importing {

// The rows or the problems of a plan as a list: fixed titles, each cell read from the plan.
class PlanModel final : public QAbstractTableModel {
public:
    using Cell = std::function<QString(const ImportPlan &, int row, int column)>;
    using Count = std::function<int(const ImportPlan &)>;
    // Each model keeps its own copy of the plan it shows. COUNT gives the number of rows and CELL
    // gives the text of one cell, so the same class can list either the plan's rows or its
    // problems.
    PlanModel(QStringList titles, Count count, Cell cell, QObject *parent)
        : QAbstractTableModel(parent), m_titles(std::move(titles)), m_count(std::move(count)), m_cell(std::move(cell))
    {
    }

    void setPlan(const ImportPlan &plan)
    {
        // A reset tells the attached view to drop every row and ask again, because the new plan
        // can have any number of rows.
        beginResetModel();
        m_plan = plan;
        endResetModel();
    }

    // A flat table: only the invisible root has rows, so no index has children.
    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_count(m_plan); }
    int columnCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_titles.size()); }
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only display text is given; every other role, such as alignment or tooltips, falls back
        // to the view's default.
        if (role != Qt::DisplayRole || !index.isValid())
            return {};
        return m_cell(m_plan, index.row(), index.column());
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override
    {
        if (role != Qt::DisplayRole)
            return {};
        // The vertical header numbers the list from 1 (section 0 shows 1), although listView hides
        // it. Horizontal sections past the given titles show an empty title.
        return orientation == Qt::Horizontal ? QVariant(m_titles.value(section)) : QVariant(section + 1);
    }

private:
    QStringList m_titles;
    Count m_count;
    Cell m_cell;
    ImportPlan m_plan;
};

namespace {

// Row 0 stands for the whole file, for example a file with no data or no size column, so it shows
// as an empty cell instead of "0".
QString rowText(int row) { return row > 0 ? QString::number(row) : QString(); }

QTableView *listView(PlanModel *model, QWidget *parent)
{
    auto *view = new QTableView(parent);
    view->setModel(model);
    // The lists only show the plan: nothing in them can be edited, and a click selects a whole
    // row.
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->horizontalHeader()->setStretchLastSection(true);
    view->verticalHeader()->setVisible(false);
    view->verticalHeader()->setDefaultSectionSize(22);
    return view;
}

const QString kCaption = QStringLiteral("提示信息");

} // namespace

ImportPreview::ImportPreview(const QString &file, Encoding encoding, ImportPlan plan, Check check, Write write,
                             QWidget *parent)
    : QDialog(parent), m_encoding(encoding), m_check(std::move(check)), m_write(std::move(write))
{
    setObjectName(QStringLiteral("ImportPreview"));
    setWindowTitle(QStringLiteral("从Excel导入"));
    resize(720, 520);
    auto *layout = new QVBoxLayout(this);

    auto *top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("文件：") + QFileInfo(file).fileName(), this), 1);
    // Only a text file offers a choice of encoding, since a workbook carries its own.
    if (!isWorkbook(file)) {
        auto *label = new QLabel(QStringLiteral("文字编码"), this);
        m_encodingBox = new QComboBox(this);
        m_encodingBox->addItems({encodingName(Encoding::Utf8), encodingName(Encoding::Gb18030)});
        // Index 0 is UTF-8 and index 1 is GB18030; the handler below maps indexes back the same
        // way, so the order of the two items matters.
        m_encodingBox->setCurrentIndex(encoding == Encoding::Utf8 ? 0 : 1);
        components::bindCaption(label, QStringLiteral("文字编码"), m_encodingBox);
        top->addWidget(label);
        top->addWidget(m_encodingBox);
        // Choosing the encoding already read does nothing. Otherwise the file is read again, and
        // only a successful reading replaces the shown plan and becomes the encoding that WRITE
        // will use.
        connect(m_encodingBox, &QComboBox::currentIndexChanged, this, [this](int index) {
            const Encoding chosen = index == 0 ? Encoding::Utf8 : Encoding::Gb18030;
            if (chosen == m_encoding)
                return;
            const store::Fetched<ImportPlan> read = m_check(chosen);
            if (!read)
                return; // told by CHECK; the earlier reading stays
            m_encoding = chosen;
            present(read.value());
        });
    }
    layout->addLayout(top);

    m_summary = new QLabel(this);
    m_unknown = new QLabel(this);
    m_unknown->setWordWrap(true);
    layout->addWidget(m_summary);
    layout->addWidget(m_unknown);

    // Column 0 is the file's row, column 1 is the row's key (for opening stock, "warehouse / goods
    // / colour"), and column 2 is what the import does with the row.
    m_rows = new PlanModel(
        {QStringLiteral("行"), QStringLiteral("编码"), QStringLiteral("操作")},
        [](const ImportPlan &p) { return int(p.rows.size()); },
        [](const ImportPlan &p, int row, int column) {
            const RowPlan &r = p.rows[row];
            return column == 0 ? rowText(r.row) : column == 1 ? r.key : actionText(r.action);
        },
        this);
    // The problem list shows the file row, the column title as problems name it, and the text; a
    // problem of the whole file has an empty row cell.
    m_problems = new PlanModel(
        {QStringLiteral("行"), QStringLiteral("列"), QStringLiteral("问题")},
        [](const ImportPlan &p) { return int(p.problems.size()); },
        [](const ImportPlan &p, int row, int column) {
            const Problem &r = p.problems[row];
            return column == 0 ? rowText(r.row) : column == 1 ? r.column : r.text;
        },
        this);
    // Each list gets a caption bound to its view, and a stretch that gives the rows three parts of
    // the spare height and the problems two.
    const auto list = [&](const QString &caption, PlanModel *model, int stretch) {
        auto *label = new QLabel(caption, this);
        QTableView *view = listView(model, this);
        components::bindListCaption(label, caption, view);
        layout->addWidget(label);
        layout->addWidget(view, stretch);
        return view;
    };
    QTableView *rows = list(QStringLiteral("导入的行"), m_rows, 3);
    rows->setColumnWidth(0, 60);
    rows->setColumnWidth(1, 260);
    QTableView *problems = list(QStringLiteral("问题"), m_problems, 2);
    problems->setColumnWidth(0, 60);
    problems->setColumnWidth(1, 120);

    auto *buttons = new QDialogButtonBox(this);
    m_ok = buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    // The preview closes only when WRITE reports success. After a failure or a cancel it stays
    // open on the same plan, so the user can try again or close it.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] {
        if (m_write(m_encoding))
            accept();
    });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    present(plan);
}

ImportPreview::~ImportPreview() = default;

// Shows a plan in full: both lists, the summary counts, the titles that will not be imported, and
// whether "确定" may run. It is called both by the constructor and after each successful re-reading.
void ImportPreview::present(const ImportPlan &plan)
{
    m_rows->setPlan(plan);
    m_problems->setPlan(plan);
    // The counts come from the plan as checked, so they match what the write will report for the
    // same file.
    QString summary = QStringLiteral("共%1行：新增%2条，修改%3条，不变%4条。")
                          .arg(plan.rows.size())
                          .arg(plan.counts.added)
                          .arg(plan.counts.changed)
                          .arg(plan.counts.unchanged);
    summary += plan.ok() ? QStringLiteral("没有发现问题。")
                         : QStringLiteral("发现%1个问题，请改正文件后再导入。").arg(plan.problems.size());
    m_summary->setText(summary);
    m_unknown->setText(plan.unknownTitles.isEmpty()
                           ? QString()
                           : QStringLiteral("不认识的列，不导入：") + plan.unknownTitles.join(QStringLiteral("、")));
    // The line of unknown titles takes space only when there are such titles.
    m_unknown->setVisible(!plan.unknownTitles.isEmpty());
    // "确定" needs a plan without problems and with at least one row, so a file that has titles but
    // no data rows cannot be written.
    m_ok->setEnabled(plan.ok() && !plan.rows.isEmpty());
}

bool importWithDialog(QWidget *parent, store::AccountSetData &data, platform::MessageService &messages,
                      const ImportTarget &target, std::optional<documents::DocumentRules> stockRules)
{
    const QString file = messages.openFileName(QStringLiteral("从Excel导入"),
                                               QStringLiteral("Excel 工作簿或 CSV 文本 (*.xlsx *.csv);;Excel 工作簿 (*.xlsx);;"
                                                              "CSV 文本 (*.csv)"));
    // An empty name means the file chooser was closed without a choice; the command then ends
    // having written nothing.
    if (file.isEmpty())
        return false;
    // One importer serves the first check, every re-reading in another encoding and the final
    // write of this command.
    Importer importer(data, target, std::move(stockRules));
    // A cancelled reading ends silently. Any other failure is shown as an error, with its text
    // under the "导入失败！" line.
    const auto failed = [&](const store::Outcome &outcome) {
        if (outcome.isCancelled())
            return;
        messages.show({QStringLiteral("导入失败！\r") + outcome.error(), kCaption, platform::MessageIcon::Error});
    };
    // Reading and checking change nothing: a cancel simply ends the command.
    const auto check = [&](Encoding encoding) -> store::Fetched<ImportPlan> {
        platform::LongWork work(parent, QStringLiteral("正在读取文件……"), platform::LongWork::Cancel::Allowed);
        // The progress callback returns the answer of work.step, which is how the user's cancel
        // reaches the reading.
        const store::Fetched<ImportPlan> plan = importer.check(file, encoding, [&](qint64 done, qint64 total) {
            work.setTotal(total);
            return work.step(done);
        });
        work.finish();
        if (!plan)
            failed(plan.outcome());
        return plan;
    };

    // The write, as "确定" runs it: everything or nothing, then what it wrote or why not.
    const auto write = [&](Encoding encoding) {
        platform::LongWork work(parent, QStringLiteral("正在导入……"), platform::LongWork::Cancel::Allowed);
        // The same progress hookup as the check, so the write can also be cancelled part way
        // through.
        const store::Fetched<ImportPlan> written = importer.write(file, encoding, [&](qint64 done, qint64 total) {
            work.setTotal(total);
            return work.step(done);
        });
        work.finish();
        // A refusal of kind Rule is shown as a warning with its own text. Other failures go to the
        // account set's error reporting, and a cancel says nothing. Every failure returns false,
        // which keeps the preview open.
        if (!written) {
            if (written.refusal() == platform::RefusalKind::Rule)
                messages.show({written.error(), kCaption, platform::MessageIcon::Warning});
            else if (!written.isCancelled())
                data.reportError(written.outcome());
            return false;
        }
        QString done = Importer::summary(written.value());
        // For opening stock the message also lists the numbers of the warehouse-in documents that
        // were saved, marked as not audited.
        if (!written->documents.isEmpty())
            done += QStringLiteral("\r已保存进仓单：") + written->documents.join(QStringLiteral("、"))
                    + QStringLiteral("（未审核）");
        messages.show({done, kCaption});
        return true;
    };

    // A workbook is read as UTF-8. For a text file the encoding is detected, and that guess
    // becomes the box's starting choice.
    const Encoding encoding = isWorkbook(file) ? Encoding::Utf8 : detectEncoding(file);
    const store::Fetched<ImportPlan> plan = check(encoding);
    // When the first reading fails or is cancelled, no preview opens and the command reports that
    // nothing was written.
    if (!plan)
        return false;
    ImportPreview preview(file, encoding, plan.value(), check, write, parent);
    // The dialog is only accepted after WRITE succeeded, so true means the write went through.
    return preview.exec() == QDialog::Accepted;
}

} // namespace importing
