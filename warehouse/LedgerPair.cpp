#include "LedgerPair.h"

#include "store/DataModule.h"

namespace warehouse {

using store::Fetched;
using store::Outcome;

LedgerPair::LedgerPair(documents::StockSource first, documents::StockSource second)
    : m_first(std::move(first)), m_second(std::move(second))
{
}

Outcome LedgerPair::write(store::AccountSetData &data, const QVariant &id) const
{
    if (Outcome written = m_first.write(data, id); !written)
        return written;
    return m_second.write(data, id);
}

Fetched<bool> LedgerPair::linked(store::AccountSetData &data, const QVariant &id) const
{
    const Fetched<QVariant> links =
        data.scalar(QStringLiteral("SELECT count(*) FROM stockorigin WHERE source = ? AND sourceid = ?"), {m_first.source().name, id});
    if (!links)
        return links.outcome();
    return links.value().toInt() > 0;
}

Outcome LedgerPair::cancelRefusal(store::AccountSetData &data, const QVariant &id) const
{
    for (const documents::StockGeneration *half : {&m_first, &m_second})
        if (Outcome refused = half->cancelRefusal(data, id); !refused)
            return refused;
    return {};
}

Outcome LedgerPair::takeBack(store::AccountSetData &data, const QVariant &id) const
{
    const Fetched<bool> isLinked = linked(data, id);
    if (!isLinked)
        return isLinked.outcome();
    // The links name both halves: the first half's take-back removes the pair. Looking the
    // second half up afterwards would find an unlinked document of the same source text, which
    // is not this audit's.
    if (Outcome taken = m_first.takeBack(data, id); !taken || isLinked.value())
        return taken;
    return m_second.takeBack(data, id);
}

} // namespace warehouse
