#pragma once
// A dataset whose changes are held: read whole, and post and remove change only the rows in
// memory, checked against the table's required columns and keys as the server would check them.
// Its owner stores them all at once (a document's lines are stored with their header by save);
// refresh() drops what was never stored. Nothing done to it reaches the table before that. A
// detail whose master row stays the same one keeps its held rows.

#include "WholeDataset.h"

namespace store {

class HeldDataset final : public WholeDataset {
    Q_OBJECT
public:
    explicit HeldDataset(QString name, QObject *parent = nullptr) : WholeDataset(std::move(name), parent) {}

    bool holdsRows() const override { return true; }
    bool hasHeldChanges() const override { return m_heldChanges; }

protected:
    void rowsRead() override;
    bool storeRow() override;
    bool discardCurrent() override;
    bool keepsRowsAsMasterMoves() const override;

private:
    bool refuse(RefusalKind kind, const QString &text);

    bool m_heldChanges = false;
    QVariant m_loadedMasterValue; // the master's link value when the rows were read
};

} // namespace store
