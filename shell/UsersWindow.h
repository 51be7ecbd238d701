#pragma once
// UsersWindow "人员权限": the users of the account set and their menu rights. Users are added,
// changed and deleted on page "用户资料"; the rights of the current user are switched on page
// "菜单权限". A new user's rights rows are a copy of the menu catalogue, all switched off.

#include "components/ChildWindow.h"
#include "components/WindowCatalogue.h"
#include "store/DatasetSet.h"

class QLabel;
class QTabWidget;

namespace components {
class DataGrid;
class RecordForm;
} // namespace components

namespace store {
class Dataset;
}

namespace shell {

class UsersWindow final : public components::ChildWindow {
    Q_OBJECT
public:
    explicit UsersWindow(components::Workbench &workbench, QWidget *parent = nullptr);

    void closing() override;
    QWidget *workingGrid() const override;
    bool run(components::Command command) override; // add, modify, delete, save and cancel

private:
    bool onUserPage() const;
    bool editing() const;
    bool isEditingRows() const override { return editing(); }
    void saveEdits() override { save(); }
    void cancelEdits() override { cancel(); }
    void add();
    void modify();
    void save();
    void cancel();
    void remove();
    void pageChanged(int index);
    void showCount();
    bool copyCatalogue();
    // A new user's id, taken again inside the save's unit of work: another workstation may have
    // added a user since this one was begun, and two users sharing an id would share rights rows.
    bool takeFreeId();

    store::DatasetSet m_datasets; // the window's own
    store::Dataset *m_users;
    store::Dataset *m_rights;
    components::DataGrid *m_userList;
    components::DataGrid *m_rightsList;
    components::RecordForm *m_form;
    QTabWidget *m_pages;
    QLabel *m_count;
};

// Adds the shell's own child windows to a catalogue.
void addShellWindows(components::WindowCatalogue &catalogue);

} // namespace shell
