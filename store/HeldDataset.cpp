/*
 * Holds a detail dataset's edits in memory. storeRow checks the current row against the
 * definition's required columns and keys across every row in memory, then marks the set as
 * changed; it issues no statement itself. rowsRead clears that mark and records the master's link
 * value, which keepsRowsAsMasterMoves compares against the master's current value.
 */
#include "HeldDataset.h"

namespace store {

namespace {
bool sameText(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
} // namespace

void HeldDataset::rowsRead()
{
    m_heldChanges = false;
    m_loadedMasterValue = m_master ? m_master->value(m_masterColumn) : QVariant();
}

bool HeldDataset::keepsRowsAsMasterMoves() const
{
    // Held rows stay while their master row is the same one (it was only stored or edited).
    return m_heldChanges && m_master->value(m_masterColumn) == m_loadedMasterValue;
}

// Stores the text in m_lastError and lets postError handle it first; the text is reported only
// when there is no handler or the handler returns false. The result is always false, so callers
// return it directly.
bool HeldDataset::refuse(RefusalKind kind, const QString &text)
{
    m_lastError = text;
    if (postError && postError(*this, kind))
        return false;
    report(text);
    return false;
}

bool HeldDataset::storeRow()
{
    Row &row = m_rows[m_current];
    if (m_definition) {
        for (int i = 0; i < m_columns.size(); ++i)
            if (m_definition->columns[i].required && dialect::toStored(m_types[i], row.values[i]).isNull())
                return refuse(RefusalKind::MissingValue, QStringLiteral("NOT NULL constraint failed: %1.%2").arg(m_table, m_columns[i]));
        QVector<QStringList> keys = m_definition->otherKeys;
        if (!m_definition->key.isEmpty())
            keys.prepend(m_definition->key);
        for (const QStringList &key : keys) {
            const auto sameKey = [&](const Row &other) {
                for (const QString &column : key) {
                    const int c = columnIndex(column);
                    // Key columns match when their texts are equal ignoring case and both are null
                    // or both are not: "ab" and "AB" clash, but null and "" do not.
                    if (!sameText(other.values[c].toString(), row.values[c].toString())
                        || other.values[c].isNull() != row.values[c].isNull())
                        return false;
                }
                return true;
            };
            // The current row is skipped so that it never clashes with itself.
            for (int r = 0; r < m_rows.size(); ++r)
                if (r != m_current && sameKey(m_rows[r]))
                    return refuse(RefusalKind::KeyViolation,
                                  QStringLiteral("UNIQUE constraint failed: %1 (%2)").arg(m_table, key.join(QStringLiteral(", "))));
        }
    }
    m_heldChanges = true;
    m_state = State::Browse;
    emit rowChanged(m_current);
    emit stateChanged();
    if (afterPost)
        afterPost(*this);
    return true;
}

bool HeldDataset::discardCurrent()
{
    m_heldChanges = true;
    m_rows.removeAt(m_current);
    return true;
}

} // namespace store
