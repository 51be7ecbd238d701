/*
 * Makes datasets from the catalogue on first request. It owns them in creation order and finds
 * them again by lower-case name.
 */
#include "DatasetSet.h"

#include "DataModule.h"
#include "DatasetCatalogue.h"

namespace store {

DatasetSet::~DatasetSet()
{
    closeAll();
    while (!m_made.empty()) // details before their masters
        m_made.pop_back();
}

Dataset *DatasetSet::dataset(const QString &name)
{
    if (Dataset *d = m_byName.value(name.toLower()))
        return d;
    const DatasetDefinition *def = findDatasetDefinition(name);
    if (!def)
        return nullptr;
    // The master is made first, so it precedes its detail in m_made, and reverse order reaches
    // details first.
    Dataset *master = def->master.isEmpty() ? nullptr : dataset(def->master);
    std::unique_ptr<Dataset> made = m_data.makeDataset(name, master);
    Dataset *d = made.get();
    m_made.push_back(std::move(made));
    m_byName.insert(name.toLower(), d);
    return d;
}

void DatasetSet::closeAll()
{
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it) {
        (*it)->cancel();
        (*it)->close();
    }
}

void DatasetSet::setConnectionName(const QString &connection)
{
    for (const auto &d : m_made)
        d->setConnectionName(connection);
}

} // namespace store
