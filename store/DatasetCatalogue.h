#pragma once
// The catalogue of named datasets (wwTable1 …, wwQuery1 …) as data: what each reads and which
// kind of dataset it is made as.

#include <QString>
#include <QVector>

namespace store {

// How a dataset reads its rows and where its changes go, fixed when it is made: a table's list
// read in pages (PagedDataset), a document's lines held until save (HeldDataset), or every row
// read at once (WholeDataset).
enum class DatasetKind { Paged, Held, Whole };

struct DatasetDefinition {
    QString name;
    QString table;         // a table dataset …
    QString statement;     // … or a read-only statement
    QString order;         // order column; for a detail, the column that links it to its master
    QString master;        // master dataset, when the rows follow another dataset
    QString masterColumn;  // the master's column that the order column must equal
    DatasetKind kind = DatasetKind::Paged;
};

const QVector<DatasetDefinition> &datasetDefinitions();
const DatasetDefinition *findDatasetDefinition(const QString &name);

} // namespace store
