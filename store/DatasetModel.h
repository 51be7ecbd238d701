#pragma once
// A Qt item model over a dataset, so that any grid can show (and edit) its rows. It follows
// the dataset's row changes and shows values as the windows display them: money with the
// format ",0.00", booleans as check marks, dates as "yyyy-mm-dd".

#include <QAbstractTableModel>
#include <QPointer>

#include <functional>

namespace store {

class Dataset;

class DatasetModel final : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit DatasetModel(Dataset *dataset, QObject *parent = nullptr);

    Dataset *dataset() const { return m_dataset; }
    // Column titles by column name; columns without one use the column's label, then its name.
    void setTitle(const QString &column, const QString &title);
    // What a column's cells show, made from the stored value, where the value itself is not
    // what the user reads (a size position shown as the size's name); an empty function removes it.
    void setColumnText(const QString &column, std::function<QString(const QVariant &)> text);
    void setReadOnly(bool readOnly) { m_readOnly = readOnly; }
    bool isReadOnly() const { return m_readOnly; }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The text a cell shows (the grid's display), e.g. "1,234.50".
    QString displayText(int row, int column) const;

private:
    QPointer<Dataset> m_dataset;
    QHash<QString, QString> m_titles;
    QHash<QString, std::function<QString(const QVariant &)>> m_texts; // by lower-case column name
    bool m_readOnly = true;
};

} // namespace store
