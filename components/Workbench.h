#pragma once
// What a child window may ask of the main window that hosts it: the data module and message
// service, the print output, the user's settings, the record navigator and the list context menus.

#include <QString>
#include <QtGlobal>

class QWidget;

class QMenu;

namespace store {
class Dataset;
class AccountSetData;
} // namespace store

namespace platform {
class MessageService;
class Settings;
struct PrintOutput;
} // namespace platform

namespace components {

class Workbench {
public:
    virtual ~Workbench() = default;

    virtual store::AccountSetData &data() = 0;
    virtual platform::MessageService &messages() = 0;
    virtual platform::PrintOutput &printOutput() = 0;
    // The user's settings: what the windows remember between runs (their grids' columns).
    virtual platform::Settings &settings() = 0;

    // Hands a dataset to the record navigator; nullptr detaches it (while a row is edited).
    virtual void attachNavigator(store::Dataset *dataset) = 0;
    // The main window's context menus for document lists: 1 for the purchase and sales
    // windows (with post and unpost), 2 for the others; each entry runs its command as the
    // toolbar button does.
    virtual QMenu *listContextMenu(int which) = 0;

    // Whether the list of DATASET takes an import from a spreadsheet, and the import itself (its
    // file dialog, preview and unit of work); true when something was written.
    virtual bool canImportInto(const QString &dataset) const { Q_UNUSED(dataset) return false; }
    virtual bool importInto(QWidget *parent, const QString &dataset)
    {
        Q_UNUSED(parent) Q_UNUSED(dataset) return false;
    }
};

} // namespace components
