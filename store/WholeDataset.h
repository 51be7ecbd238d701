#pragma once
// A dataset read whole: every listed row is read when it opens and kept in memory; a change is
// written to the table at once. What a statement answers is read this way (read only).

#include "Dataset.h"

namespace store {

class WholeDataset : public Dataset {
    Q_OBJECT
public:
    explicit WholeDataset(QString name, QObject *parent = nullptr) : Dataset(std::move(name), parent) {}

    int rowCount() const override { return int(m_rows.size()); }
    Fetched<QVariantList> listedValues(const QString &column, const QStringList &setFlags,
                                       const QStringList &clearFlags) const override;
    QVector<ColumnSum> columnSums(const QVector<int> &positions) const override;

protected:
    bool load(const QVariant &keepId) override;
    void dropRows() override { m_rows.clear(); }
    const Row *rowAt(int row) const override;
    Row &currentRowRef() override { return m_rows[m_current]; }
    int placeNewRow(int position, const Row &row) override
    {
        m_rows.insert(position, row);
        return position;
    }
    void dropNewRow() override { m_rows.removeAt(m_current); }
    bool discardCurrent() override;
    int rowMatching(const std::function<bool(const Row &)> &matches, const QString &condition,
                    const QVariantList &binds) const override;

    virtual void rowsRead() {} // the rows were just read, before they are shown

    QVector<Row> m_rows;

private:
    void inferStatementTypes();
};

} // namespace store
