/*
 * Configures a MasterDataWindow for goods through goodsShape, which describes two lists (goods
 * types and goods) and their pages, and then overrides the base window's hooks where data alone is
 * not enough. A type row copies its size group's sizes on its first store and then keeps that
 * group, tracked by the used flag. Goods rows are stamped with the user and the time. Material
 * lines rewrite the goods' model text and must total 100 percent. Barcode lines show and accept
 * sizes by name through m_goodsSizes, which is re-read whenever the current goods row changes or
 * the goods rows are reset.
 */
#include "GoodsWindow.h"

#include "core/GoodsBook.h"

#include "components/DataGrid.h"
#include "components/LabelDialog.h"
#include "components/RecordForm.h"
#include "components/Workbench.h"
#include "platform/MessageService.h"
#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/Dataset.h"
#include "store/DatasetModel.h"
#include "store/BarcodeLabels.h"
#include "store/DatasetNames.h"
#include "store/GoodsSizes.h"
#include "store/Money.h"
#include "store/OperationLog.h"
#include "store/UnitOfWork.h"

#include <QDateTime>
#include <QLabel>

namespace masterdata {

using namespace store::columns;

namespace {

// Aliases that shorten the shape tables below; the hooks compare page.dataset against them by
// value to tell the pages apart.
const QString &kTypes = store::datasets::kGoodsTypes;
const QString &kTypeSizes = store::datasets::kGoodsTypeSizes;
const QString &kGoods = store::datasets::kGoodsOfType;
const QString &kGoodsColours = store::datasets::kGoodsColours;
const QString &kMaterials = store::datasets::kGoodsMaterials;
const QString &kBrands = store::datasets::kBrands;
const QString &kBarcodes = store::datasets::kGoodsBarcodes;
// Each caption is both the label on its barcode-page button and the text buttonPressed compares
// against, so changing a caption changes both.
const QString kMakeBarcodes = QStringLiteral("生成条码");
const QString kPrintLabels = QStringLiteral("打印条码");

// The fixed caption of the status bar's second panel.
const QString kCompanyCaption = QStringLiteral("服装进销存管理系统");

// Builds the whole window description: the page shapes first, then the two lists that hold them
// and the links that tie the colour and barcode lists to the goods list.
WindowShape goodsShape()
{
    // membersDataset makes the base remove() count the goods of a type before it deletes the type.
    // emptyModify Message makes Modify on an empty list show a message instead of adding a row.
    const PageShape types{
        .caption = QStringLiteral("类别资料"),
        .dataset = kTypes,
        .hidden = {kUsedFlag},
        .lookups = {{kSizeGroup, store::datasets::kSizeGroups, kSizeGroup,
                     {{kSizeGroup, QStringLiteral("尺码组")}}, {}}},
        .deleteQuestion = QStringLiteral("是否删除货品类型记录"),
        .deleteCode = kGoodsTypeCode,
        .membersDataset = kGoods,
        .checks = {{kGoodsTypeCode, QStringLiteral("类型编码不能为空！")},
                   {kGoodsTypeName, QStringLiteral("类型名称不能为空！")},
                   {kSizeGroup, QStringLiteral("尺码组名称不能为空！")}},
        .emptyModify = EmptyModify::Message,
        .emptyModifyMessage = QStringLiteral("无记录可修改"),
    };
    // commandsOff makes this a look-only page: the base window shows no toolbar commands for it
    // and ignores Add, Modify and Delete while it is visible.
    const PageShape typeSizes{
        .caption = QStringLiteral("配码"),
        .dataset = kTypeSizes,
        .columns = {{kSize, QStringLiteral("尺码"), 120}},
        .commandsOff = true,
    };
    // Hidden columns are still added to the form but not shown. The read-only columns are filled
    // by beforeStore, not typed.
    const PageShape goods{
        .caption = QStringLiteral("货品资料"),
        .dataset = kGoods,
        .hidden = {kOldCode, kOtherName, kSalesPoints, kDiscount, kReturnable, kDiscountOnDiscount, kHighestStock,
                   kLowestStock, kLastPurchaseDate, kReturnDays},
        .readOnly = {kCreatedBy, kModifiedDate, kEditedBy, kFirstPurchaseDate},
        .lookups = {{kBrand, kBrands, kBrand,
                     {{kBrand, QStringLiteral("品牌名称")}}, {}},
                    // the series of the brand list's current row
                    {kBrandSeries, store::datasets::kSeries, kBrandSeries,
                     {{kBrandSeries, QStringLiteral("系列")}, {kGoodsYear, QStringLiteral("年份")}},
                     {}},
                    {kSupplier, store::datasets::kSuppliers, kSupplierName,
                     {{kSupplierName, QStringLiteral("厂商名称")}}, {}}},
        .choices = {{kSalesKind, {QStringLiteral("自己销"), QStringLiteral("代销")}}},
        .deleteQuestion = QStringLiteral("是否删除货品记录"),
        .deleteCode = kGoodsId,
        .checks = {{kGoodsId, QStringLiteral("货品编码不能为空！")},
                   {kGoodsName, QStringLiteral("货品名称不能为空！")},
                   {kSalesKind, QStringLiteral("货品销售性质不能为空！")},
                   {kUnit, QStringLiteral("货品计量单位不能为空！")}},
    };
    // Colour lines are set only by the pick that 增加 opens.
    const PageShape colours{
        .caption = QStringLiteral("颜色"),
        .dataset = kGoodsColours,
        .columns = {{kGoodsColourNo, QStringLiteral("颜色色号"), 120}, {kColour, QStringLiteral("颜色名称"), 160}},
        .pick = {.dataset = store::datasets::kColours,
                 .key = kColourCode,
                 .targetKey = kGoodsColourNo,
                 .dialogColumns = {{kListNo, QStringLiteral("编号")},
                                   {kColour, QStringLiteral("颜色名称")},
                                   {kColourCode, QStringLiteral("色号")}},
                 .copies = {{kColour, kColour}, {kColourCode, kGoodsColourNo}},
                 .onAdd = true},
        .deleteQuestion = QStringLiteral("是否删除货品颜色记录"),
        .deleteCode = kLineNo,
        .checks = {{kColour, QStringLiteral("货品颜色不能为空！")},
                   {kGoodsColourNo, QStringLiteral("货品色号不能为空！")}},
        .checkModified = true,
    };
    // The material is picked through the number's cell; only the percentage is typed.
    const PageShape materials{
        .caption = QStringLiteral("材料"),
        .dataset = kMaterials,
        .columns = {{kLineNo, QStringLiteral("编 号"), 100},
                    {kMaterial, QStringLiteral("材料"), 160},
                    {kPercentage, QStringLiteral("百分比"), 90}},
        .gridEditable = true,
        .lockedColumns = {kLineNo, kMaterial},
        .pick = {.dataset = store::datasets::kMaterials,
                 .key = kMaterialNo,
                 .targetKey = kLineNo,
                 .dialogColumns = {{kMaterialNo, QStringLiteral("编号")}, {kMaterial, QStringLiteral("材料名称")}},
                 .copies = {{kMaterialNo, kLineNo}, {kMaterial, kMaterial}},
                 .cellColumn = kLineNo},
        .footerSums = {kPercentage},
        .deleteQuestion = QStringLiteral("是否删除货品材料记录"),
        .deleteCode = kLineNo,
        .checks = {{kMaterial, QStringLiteral("货品材料不能为空！")},
                   {kLineNo, QStringLiteral("货品材料不能为空！")}},
        .checkModified = true,
    };
    // A barcode's colour is picked among the goods' colours and its size typed by name (shown by
    // name, stored as its position in the goods type).
    const PageShape barcodes{
        .caption = QStringLiteral("条码"),
        .dataset = kBarcodes,
        .columns = {{kColourNo, QStringLiteral("颜色色号"), 90},
                    {kSizeIndex, QStringLiteral("尺码"), 80},
                    {kBarcode, QStringLiteral("条码"), 160}},
        .gridEditable = true,
        .lockedColumns = {kColourNo},
        .pick = {.dataset = kGoodsColours,
                 .key = kGoodsColourNo,
                 .targetKey = kColourNo,
                 .dialogColumns = {{kGoodsColourNo, QStringLiteral("色号")}, {kColour, QStringLiteral("颜色")}},
                 .copies = {{kGoodsColourNo, kColourNo}},
                 .cellColumn = kColourNo},
        .buttons = {kMakeBarcodes, kPrintLabels},
        .deleteQuestion = QStringLiteral("是否删除条码"),
        .deleteCode = kBarcode,
        .checks = {{kColourNo, QStringLiteral("条码颜色不能为空！")},
                   {kSizeIndex, QStringLiteral("条码尺码不能为空！")},
                   {kBarcode, QStringLiteral("条码不能为空！")}},
        .checkModified = true,
    };
    // The types list's doubleClick of {1, 0} makes a chosen type row switch to list 1 (goods) on
    // its page 0.
    return WindowShape{
        .binding = QStringLiteral("GoodsWindow"),
        .caption = QStringLiteral("货品资料"),
        .lists = {{QStringLiteral("货品类别"), kTypes,
                   {{kGoodsTypeCode, QStringLiteral("类型编码")}, {kGoodsTypeName, QStringLiteral("类型名称")}},
                   {types, typeSizes}, {1, 0}},
                  {QStringLiteral("货品"), kGoods,
                   {{kGoodsId, QStringLiteral("货品编码")}, {kGoodsName, QStringLiteral("货品名称")}},
                   {goods, colours, materials, barcodes}, {}}},
        // Colour lines and barcodes follow the goods here; suppliers are picked from the whole list.
        .links = {{kGoodsColours, kGoods, kGoodsId, kColourGoodsId},
                  {kBarcodes, kGoods, kGoodsId, kGoodsId},
                  {store::datasets::kSuppliers, {}, {}, {}}},
        .emptyDeleteMessage = QStringLiteral("无记录可删！"),
    };
}

// Local time to the second as sortable text; beforeStore writes it into the goods' date columns.
QString now() { return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

} // namespace

// goodsShape() is built before the base constructor runs. After that, the barcodes grid gets a
// display mapping and a typed-value hook for its size column.
GoodsWindow::GoodsWindow(components::Workbench &workbench, QWidget *parent) : MasterDataWindow(goodsShape(), workbench, parent)
{
    // The barcodes' sizes are those of the current goods: shown by name, typed by name.
    store::Dataset *goods = dataset(kGoods);
    connect(goods, &store::Dataset::currentChanged, this, &GoodsWindow::readGoodsSizes);
    connect(goods, &store::Dataset::rowsReset, this, &GoodsWindow::readGoodsSizes);
    components::DataGrid *grid = pageGrid(kBarcodes);
    // The stored size index is 1-based: index 2 shows m_goodsSizes[1]. An index with no matching
    // size, such as 7 when there are five sizes, shows the number itself. A null index shows
    // blank.
    grid->datasetModel()->setColumnText(kSizeIndex, [this](const QVariant &index) {
        return index.isNull() ? QString() : m_goodsSizes.value(index.toInt() - 1, index.toString());
    });
    // Text typed into a size cell is passed to typedSize instead of being stored as typed.
    grid->setColumnLookup(kSizeIndex, [this](const QString &typed) { return typedSize(typed); });
    // The connections above only catch later changes, so the goods row that is current after the
    // base constructor opened the lists is read here.
    readGoodsSizes();
}

// Loads the current goods' size names in their order, then repaints the barcodes grid so that size
// cells already on screen are redrawn with the new names.
void GoodsWindow::readGoodsSizes()
{
    const store::Fetched<QStringList> sizes = store::goodsSizes(data(), dataset(kGoods)->text(kGoodsId));
    if (!sizes)
        data().reportError(sizes.outcome());
    m_goodsSizes = sizes.value();
    if (components::DataGrid *grid = pageGrid(kBarcodes))
        grid->viewport()->update();
}

// A size typed into a barcode line: its name among the goods' sizes, or its position.
bool GoodsWindow::typedSize(const QString &typed)
{
    // A name match wins over a number. With sizes S, M, L: typing "m" gives 2; typing "3" gives 3
    // unless a size is itself named "3"; typing "0" or "4" is refused with a message.
    const QString text = typed.trimmed();
    int index = -1;
    // The loop stops at the first case-insensitive match and keeps its 1-based position.
    for (int i = 0; i < m_goodsSizes.size() && index < 0; ++i)
        if (m_goodsSizes[i].compare(text, Qt::CaseInsensitive) == 0)
            index = i + 1;
    bool number = false;
    if (const int position = text.toInt(&number); index < 0 && number && position >= 1 && position <= m_goodsSizes.size())
        index = position;
    if (index < 0) {
        messages().inform(QStringLiteral("该货品没有尺码“%1”！").arg(text));
        return false;
    }
    store::Dataset *rows = dataset(kBarcodes);
    // Puts the barcode row into editing if it is not already; if that fails, nothing is stored and
    // the typed text is refused.
    if (!rows->edit())
        return false;
    rows->setValue(kSizeIndex, index);
    return true;
}

// Both buttons act only on the barcodes page and only when a goods row exists. The base window
// already drops presses made while a row is edited.
void GoodsWindow::buttonPressed(const PageShape &page, const QString &caption)
{
    if (page.dataset != kBarcodes || dataset(kGoods)->isEmpty())
        return;
    if (caption == kMakeBarcodes)
        makeBarcodes();
    else if (caption == kPrintLabels)
        printLabels();
}

// Labels of the current goods item: every colour and size offered, one label of each that has a
// barcode to start with.
void GoodsWindow::printLabels()
{
    // Label data is fetched for the goods row that is current when the button is pressed.
    const store::Fetched<QVector<store::BarcodeLabel>> labels = store::goodsLabels(data(), dataset(kGoods)->text(kGoodsId));
    if (!labels) {
        data().reportError(labels.outcome());
        return;
    }
    components::LabelDialog dialog(labels.value(), workbench().printOutput(), messages(), this);
    dialog.exec();
    // The dialog is modal; once it closes, the window is brought back to the front.
    window()->activateWindow();
}

// A barcode for every colour and size that has none; codes another item already has are named.
void GoodsWindow::makeBarcodes()
{
    // The barcodes and their log entry share one unit of work. A failed make marks the work failed
    // before commitLogged tries to commit it.
    store::Dataset *goods = dataset(kGoods);
    const QString code = goods->text(kGoodsId);
    store::UnitOfWork work(data().connection());
    const store::Fetched<MadeBarcodes> made = masterdata::makeBarcodes(data(), code);
    if (!made)
        work.fail(made.outcome());
    // Codes made are logged with them; a press that made none stored nothing to log.
    if ((!made || made.value().made > 0)
        && !commitLogged(work, store::logaction::kSave, code, QStringLiteral("生成条码%1个").arg(made.value().made), *dataset(kBarcodes)))
        return;
    // The barcodes list is re-read so that new codes appear, including when none were made.
    dataset(kBarcodes)->refresh();
    refreshStatus();
    // Codes already used by other goods are only named; they do not stop the other codes from
    // being made.
    if (!made.value().taken.isEmpty())
        messages().inform(QStringLiteral("以下条码已被占用，未生成：") + made.value().taken.join(QStringLiteral("、")));
}

void GoodsWindow::activated()
{
    MasterDataWindow::activated();
    // Restyles the second status panel after the base activation has set up the status bar. The
    // panel gets a serif CJK font with fallback families for systems without the first one, at 9
    // points, in navy.
    if (QLabel *company = statusPanel(1)) {
        QFont font = company->font();
        font.setFamilies({QStringLiteral("宋体"), QStringLiteral("SimSun"), QStringLiteral("AR PL UMing CN"),
                          QStringLiteral("Noto Serif CJK SC")});
        font.setPointSize(9);
        company->setFont(font);
        company->setStyleSheet(QStringLiteral("color: navy;"));
    }
}

// A new type needs a size group to choose from. With none defined, Add stops with a message before
// any row is appended, and a failed query also refuses.
bool GoodsWindow::mayAdd(const PageShape &page)
{
    if (page.dataset != kTypes)
        return true;
    const store::Fetched<bool> groups = anySizeGroup(data());
    if (!groups) {
        data().reportError(groups.outcome());
        return false;
    }
    if (!groups.value()) {
        messages().inform(QStringLiteral("请先定义尺码组！"));
        return false;
    }
    return true;
}

void GoodsWindow::added(const PageShape &page, store::Dataset &)
{
    // A new type's size group must be editable, even if modifying an earlier used type locked it.
    if (page.dataset == kTypes)
        inspector(kTypes)->setRowReadOnly(kSizeGroup, false);
}

void GoodsWindow::modifying(const PageShape &page, store::Dataset &rows)
{
    // Once a type's sizes are copied, its size group stays.
    if (page.dataset == kTypes)
        inspector(kTypes)->setRowReadOnly(kSizeGroup, rows.value(kUsedFlag).toBool());
    // The series list follows the brand list: start it on the goods' own brand.
    if (page.dataset == kGoods && !rows.text(kBrand).isEmpty())
        dataset(kBrands)->locate(kBrand, rows.value(kBrand), true);
}

// Called by the base validate after the required-field and quotation checks, while the row is
// being posted; returning false refuses the post.
bool GoodsWindow::beforeStore(const PageShape &page, store::Dataset &rows, bool isNew)
{
    if (page.dataset == kTypes) {
        const bool used = rows.value(kUsedFlag).toBool();
        // A used type whose size group differs from its value when editing began is refused. The
        // comparison uses originalValue, which was captured when the row entered editing.
        if (!isNew && used && rows.text(kSizeGroup) != originalValue(rows, kSizeGroup).toString()) {
            messages().inform(QStringLiteral("尺码组已经定义，不能修改！"));
            return false;
        }
        // A used type needs nothing more: its sizes are copied only on the store that first sets
        // the flag.
        if (used)
            return true;
        // The type's sizes: a copy of its size group's members in the order they were added.
        if (const store::Outcome copied =
                copyTypeSizes(data(), rows.value(kGoodsTypeName), rows.value(kSizeGroup));
            !copied) {
            data().reportError(copied);
            return false;
        }
        // The flag is set before the row is written, so it is stored with the row.
        // GoodsWindow::store clears it again if the post fails.
        rows.setValue(kUsedFlag, true);
    } else if (page.dataset == kGoods) {
        // A modified row gets the editor and the time. A new row gets the creator and the
        // first-purchase time, but only while no creator is filled in.
        const QString user = data().context.userName;
        if (!isNew) {
            rows.setValue(kEditedBy, user);
            rows.setValue(kModifiedDate, now());
        } else if (rows.text(kCreatedBy).isEmpty()) {
            rows.setValue(kCreatedBy, user);
            rows.setValue(kFirstPurchaseDate, now());
        }
    } else if (page.dataset == kGoodsColours && isNew && rows.text(kLineNo).isEmpty()) {
        // The line number the rows of every goods share, as a counter would give it.
        const store::Fetched<qint64> next = nextColourLineNumber(data());
        if (!next) {
            data().reportError(next.outcome());
            return false;
        }
        // The number is stored as text in the line-number column.
        rows.setValue(kLineNo, QString::number(next.value()));
    }
    return true;
}

// A new type and the copy of its sizes are stored together or not at all, as are a material
// line and the model text of its goods.
bool GoodsWindow::store(const PageShape &page, store::Dataset &rows)
{
    // Material lines go through storeMaterial. Every page other than types and materials uses the
    // base post.
    if (page.dataset == kMaterials)
        return storeMaterial(rows);
    if (page.dataset != kTypes)
        return MasterDataWindow::store(page, rows);
    // The flag is read before post, because beforeStore runs inside post and may set it.
    const bool wasUsed = rows.value(kUsedFlag).toBool();
    // The size copy made in beforeStore and the type row are written inside this unit of work,
    // which is committed only if the post succeeds.
    store::UnitOfWork work(data().connection());
    if (!rows.post()) {
        if (!wasUsed)
            rows.setValue(kUsedFlag, false); // the copy was rolled back with it
        return false;
    }
    if (const store::Outcome committed = work.commit(); !committed) {
        data().reportError(committed);
        return false;
    }
    return true;
}

bool GoodsWindow::storeMaterial(store::Dataset &rows)
{
    // stored(), called by post after the line is written, sets m_modelRefused when the model text
    // fails. The unit of work is then not committed.
    m_modelRefused = false;
    bool stored = false;
    {
        store::UnitOfWork work(data().connection());
        if (rows.post() && !m_modelRefused) {
            const store::Outcome committed = work.commit();
            if (!committed)
                data().reportError(committed);
            stored = committed.ok();
        }
    }
    // A failed post keeps the row in editing for correction. Only a line that was posted but not
    // committed is re-read here, together with the goods.
    if (!stored && !rows.isEditing()) {
        // The line was stored and rolled back with its goods' model text: show what is stored.
        rows.refresh();
        dataset(kGoods)->refresh();
    }
    return stored;
}

// After every stored material line: the goods' model text, and the percentages must total 100.
void GoodsWindow::stored(const PageShape &page, store::Dataset &rows)
{
    if (page.dataset != kMaterials)
        return;
    store::Dataset *goods = dataset(kGoods);
    if (const store::Outcome modelled = writeModel(data(), goods->value(kGoodsId)); !modelled) {
        m_modelRefused = true;
        data().reportError(modelled);
        return;
    }
    const int percentage = rows.columnIndex(kPercentage);
    store::Money total;
    for (int row = 0; row < rows.rowCount(); ++row)
        total += store::Money::fromVariant(rows.valueAt(row, percentage));
    // A single line is never flagged. With two lines of 60 and 30, the total of 90 differs from
    // 100 (100 × kScale in Money units), so editing stays open.
    m_unbalanced = rows.rowCount() >= 2 && total != store::Money::fromUnits(100 * store::Money::kScale);
    if (m_unbalanced) {
        messages().inform(QStringLiteral("百分比之和必须等于100"));
        beginEditing(page); // the user corrects the percentages; the stored line stays
    }
    // The goods list is re-read so it shows the model text just written.
    goods->refresh();
}

// Returning false makes the base save keep the materials page in editing after the line is stored
// and logged, until the percentages total 100.
bool GoodsWindow::editingDone(const PageShape &page) { return page.dataset != kMaterials || !m_unbalanced; }

// A type goes with its size list.
bool GoodsWindow::removeRow(const PageShape &page, store::Dataset &rows)
{
    // Deletes the type's sizes by type name first, then the type row, and commits only after both
    // succeed. On failure it returns false without committing; a failed commit also re-reads the
    // types.
    if (page.dataset != kTypes)
        return MasterDataWindow::removeRow(page, rows);
    store::UnitOfWork work(data().connection());
    if (const store::Outcome removed = removeTypeSizes(data(), rows.value(kGoodsTypeName)); !removed) {
        data().reportError(removed);
        return false;
    }
    if (!rows.remove())
        return false;
    if (const store::Outcome committed = work.commit(); !committed) {
        data().reportError(committed);
        rows.refresh();
        return false;
    }
    return true;
}

// The type count always comes first. The type-sizes page shows its size count second. The goods
// pages show the goods count of the current type, then a slash and how many goods can still be
// picked, for example 记录数:12/340.
QStringList GoodsWindow::statusTexts() const
{
    const QString types = QStringLiteral("记录数:") + QString::number(dataset(kTypes)->rowCount());
    const QString page = visiblePage().dataset;
    if (page == kTypes)
        return {types, kCompanyCaption};
    if (page == kTypeSizes)
        return {types, QStringLiteral("当前记录:") + QString::number(dataset(kTypeSizes)->rowCount())};
    // The shared goods list is the goods that can still be picked for documents.
    const store::Fetched<qint64> pickable = pickableGoodsCount(data());
    if (!pickable)
        data().reportError(pickable.outcome());
    const qint64 shared = pickable.value();
    const QString goods = QStringLiteral("记录数:") + QString::number(dataset(kGoods)->rowCount()) + QLatin1Char('/')
                          + QString::number(shared);
    if (page == kGoods)
        return {goods, kCompanyCaption};
    // The colour, material and barcode pages show the goods count and the row count of their own
    // list.
    return {goods, QStringLiteral("当前记录:") + QString::number(dataset(page)->rowCount())};
}

} // namespace masterdata
