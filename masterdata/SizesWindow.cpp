/*
 * SizesWindow shows size groups with their member sizes, and the size list, from a shape built in
 * this file. It overrides two hooks of MasterDataWindow. mayAdd refuses a new member once the
 * current group holds kMostMembers, counting from the database. added fills a new member's line
 * number, or a new size's number from nextSizeNumber. The count mayAdd stores in m_memberCount is
 * read by added, so numbering a member relies on mayAdd having run first for that add.
 */
#include "SizesWindow.h"

#include "core/SizeBook.h"

#include "platform/MessageService.h"
#include "store/Columns.h"
#include "store/DataModule.h"
#include "store/Dataset.h"
#include "store/DatasetNames.h"

#include <algorithm>

namespace masterdata {

using namespace store::columns;

namespace {

// These refer to the names in store::datasets. Comparing page.dataset against them picks which
// hook branch applies.
const QString &kGroups = store::datasets::kSizeGroups;
const QString &kMembers = store::datasets::kSizeGroupMembers;
const QString &kSizes = store::datasets::kSizes;

// The refusal message in mayAdd writes the limit out as well, so a change here needs the text
// changed too.
constexpr int kMostMembers = 8; // one per size column of a document line

WindowShape sizesShape()
{
    // Naming kMembers as membersDataset ties the member page to the group page.
    const PageShape group{
        .caption = QStringLiteral("尺码组资料"),
        .dataset = kGroups,
        .deleteQuestion = QStringLiteral("是否删除尺码组"),
        .deleteCode = kListNo,
        .membersDataset = kMembers,
        .checks = {{kListNo, QStringLiteral("尺码组编号不能为空！")},
                   {kSizeGroup, QStringLiteral("尺码组名称不能为空！")}},
    };
    // A member's size is picked from the size list, never typed.
    const PageShape members{
        .caption = QStringLiteral("包含尺码"),
        .dataset = kMembers,
        .columns = {{kLineNo, QStringLiteral("编号"), 80}, {kSize, QStringLiteral("包含尺码"), 120}},
        .gridEditable = true,
        .lockedColumns = {kLineNo, kSize},
        .pick = {.dataset = kSizes,
                 .key = kSizeListId,
                 .targetKey = kSizeId,
                 .dialogColumns = {{kListNo, QStringLiteral("编号")}, {kSize, QStringLiteral("尺码")}},
                 .copies = {{kSize, kSize}, {kSizeListId, kSizeId}},
                 .cellColumn = kSize},
        .deleteQuestion = QStringLiteral("是否删除尺码组尺码"),
        .deleteCode = kLineNo,
        .checks = {{kSize, QStringLiteral("尺码组尺码不能为空！")}},
        .checkModified = true,
        .emptyModify = EmptyModify::Ignore,
    };
    // kSizeListId is hidden here; added fills it with the same number as kListNo.
    const PageShape size{
        .caption = QStringLiteral("尺码资料"),
        .dataset = kSizes,
        .hidden = {kSizeListId},
        .deleteQuestion = QStringLiteral("是否删除"),
        .deleteCode = kListNo,
        .checks = {{kListNo, QStringLiteral("尺码编号不能为空！")}, {kSize, QStringLiteral("尺码不能为空！")}},
    };
    return WindowShape{
        .binding = QStringLiteral("SizesWindow"),
        .caption = QStringLiteral("尺码资料"),
        .lists = {{QStringLiteral("尺码组"), kGroups,
                   {{kListNo, QStringLiteral("尺码组编码")}, {kSizeGroup, QStringLiteral("尺码组")}},
                   {group, members}, {0, 1}},
                  {QStringLiteral("尺码"), kSizes,
                   {{kListNo, QStringLiteral("编号")}, {kSize, QStringLiteral("尺码")}},
                   {size}, {}}},
    };
}

} // namespace

SizesWindow::SizesWindow(components::Workbench &workbench, QWidget *parent) : MasterDataWindow(sizesShape(), workbench, parent) {}

// Only the member page is limited; adds on every other page pass.
bool SizesWindow::mayAdd(const PageShape &page)
{
    if (page.dataset != kMembers)
        return true;
    // Counted afresh from the database: another window may have added members meanwhile.
    dataset(kMembers)->refresh();
    // Members are counted for the group that is current in the groups dataset.
    const store::Fetched<qint64> members = memberCount(data(), dataset(kGroups)->value(kSizeGroup));
    if (!members) {
        // A count that cannot be read is reported, and the add is refused.
        data().reportError(members.outcome());
        return false;
    }
    m_memberCount = int(members.value());
    if (m_memberCount >= kMostMembers) {
        messages().inform(QStringLiteral("尺码组数量不能超过8！"));
        return false;
    }
    return true;
}

void SizesWindow::added(const PageShape &page, store::Dataset &rows)
{
    if (page.dataset == kMembers) {
        rows.setValue(kLineNo, m_memberCount + 1);
    } else if (page.dataset == kSizes) {
        // A number that could not be read is left empty: the size's check asks for one.
        const store::Fetched<qint64> number = nextSizeNumber(data());
        if (!number) {
            data().reportError(number.outcome());
            return;
        }
        // A new size gets the same number as list number and as size id. Example: 5 sizes with no
        // size numbered 6 give 6 for both.
        rows.setValue(kListNo, number.value());
        rows.setValue(kSizeListId, number.value());
    }
}

} // namespace masterdata
