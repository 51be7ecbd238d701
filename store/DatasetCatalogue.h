#pragma once
// The catalogue of named datasets (wwTable1 …, wwQuery1 …) as data.

#include <QString>
#include <QVector>

namespace store {

struct DatasetDefinition {
    QString name;
    QString table;         // a table dataset …
    QString statement;     // … or a read-only statement
    QString order;         // order column; for a detail, the column that links it to its master
    QString master;        // master dataset, when the rows follow another dataset
    QString masterColumn;  // the master's column that the order column must equal
    bool heldRows = false; // a document's lines: edits are held until its save stores them
};

const QVector<DatasetDefinition> &datasetDefinitions();
const DatasetDefinition *findDatasetDefinition(const QString &name);

} // namespace store
