#pragma once
// The entries of the main window's navigation bar: six groups, each entry opening one child
// window. The pair (group, position) is what menu rights refer to; the account-set template's
// `menu` rows are made from this list, so rights and navigation never disagree.

#include <QString>
#include <QVector>

namespace store {

struct NavigationEntry {
    int group;       // 1 to 6
    int position;    // within the group, from 0
    QString caption;
    QString window;  // class of the child window it opens
    bool sizeCheck;  // refuses to open while no size group exists
    QString icon;    // the picture that says what it opens, ":/navigation/<icon>.svg"

    // The rights code: group digit, then the position as two digits ("101").
    QString menuId() const;
};

struct NavigationGroup {
    int group;
    QString caption;
};

const QVector<NavigationGroup> &navigationGroups();
const QVector<NavigationEntry> &navigationEntries();
const NavigationEntry *findNavigationEntry(const QString &caption);

} // namespace store
