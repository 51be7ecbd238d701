#pragma once
// The datasets one owner works with — a window, or the data module for the reads beside the
// windows — made from the catalogue when first asked for, each of the kind the catalogue names.
// A detail follows its master of the same set, so what one owner does to its rows, filters,
// sorting and posting moments reaches no other. The set closes and deletes them when it goes.

#include <QHash>
#include <QString>

#include <memory>
#include <vector>

namespace store {

class AccountSetData;
class Dataset;

class DatasetSet final {
public:
    explicit DatasetSet(AccountSetData &data) : m_data(data) {}
    ~DatasetSet();
    DatasetSet(const DatasetSet &) = delete;
    DatasetSet &operator=(const DatasetSet &) = delete;

    // The set's dataset of that name (wwTable1 …, wwQuery1 …, by the constants of
    // DatasetNames.h); nullptr for a name the catalogue does not know.
    Dataset *dataset(const QString &name);
    // Cancels any editing and closes every dataset of the set.
    void closeAll();
    void setConnectionName(const QString &connection);

private:
    AccountSetData &m_data;
    std::vector<std::unique_ptr<Dataset>> m_made; // in the order made: a master before its details
    QHash<QString, Dataset *> m_byName;           // lower-case name
};

} // namespace store
