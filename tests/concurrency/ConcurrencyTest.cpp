// Several workstations at once: processes that add, audit and reverse purchase receipts on one
// account set at the same moment, for a bounded number of rounds and time. Afterwards no number
// repeats, every receipt and line a workstation stored is there exactly once, every audit
// happened once with its one ledger document, and book stock equals the audited receipts.

#include "TestSupport.h"

#include "../support/QueryRows.h"

#include <QMap>
#include <QProcess>
#include <QSet>

#include <iostream>
#include <memory>
#include <vector>

namespace {

constexpr int kWorkers = 4;
constexpr int kRounds = 30;
constexpr int kSeconds = 60; // a bound on each worker's run, not a measure

struct Log {
    QMap<qint64, QString> numbers;    // receipt id -> its number (copies included)
    QMap<qint64, qint64> quantities;  // receipt id -> its lines' quantity (copies negative)
    QList<qint64> audited;            // every audit that was done, in any workstation
    QStringList failures;
};

void read(const QString &output, Log &log)
{
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList w = line.split(QLatin1Char(' '));
        if (w[0] == QLatin1String("saved") && w.size() == 4) {
            log.numbers.insert(w[1].toLongLong(), w[2]);
            log.quantities.insert(w[1].toLongLong(), w[3].toLongLong());
        } else if (w[0] == QLatin1String("reversed") && w.size() == 4) {
            log.numbers.insert(w[2].toLongLong(), w[3]);
            log.quantities.insert(w[2].toLongLong(), -log.quantities.value(w[1].toLongLong()));
        } else if (w[0] == QLatin1String("audited") && w.size() == 2) {
            log.audited << w[1].toLongLong();
        } else {
            log.failures << line;
        }
    }
}

QString worker() { return QStringLiteral(TB_BIN_DIR "/receipt-worker"); }

} // namespace

class ConcurrencyTest : public AccountSetTest {
protected:
    QString rows(const QString &query) { return testsupport::queryRows(module->connection(), query); }
};

TEST_F(ConcurrencyTest, WorkstationsAddingAuditingAndReversingReceiptsLoseNothing)
{
    module->disconnect();
    std::vector<std::unique_ptr<QProcess>> processes;
    for (int i = 0; i < kWorkers; ++i) {
        auto p = std::make_unique<QProcess>();
        p->start(worker(), {folder.path(), QStringLiteral("T01"), QString::number(i + 1), QString::number(kRounds),
                            QString::number(kSeconds)});
        ASSERT_TRUE(p->waitForStarted()) << p->errorString().toStdString();
        processes.push_back(std::move(p));
    }
    Log log;
    for (auto &p : processes) {
        ASSERT_TRUE(p->waitForFinished((kSeconds + 60) * 1000)) << "a workstation did not stop";
        EXPECT_EQ(p->exitCode(), 0) << p->readAllStandardError().toStdString();
        read(QString::fromUtf8(p->readAllStandardOutput()), log);
    }
    EXPECT_TRUE(log.failures.isEmpty()) << log.failures.join(QLatin1Char('\n')).toStdString();
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01")));
    std::cout << log.numbers.size() << " receipts stored and " << log.audited.size() << " audits done by " << kWorkers
              << " workstations\n";
    ASSERT_GE(log.numbers.size(), kWorkers) << "the workstations stored nothing";

    // Every receipt stored, once, with the number and lines its workstation was told.
    QStringList expected;
    for (auto it = log.numbers.cbegin(); it != log.numbers.cend(); ++it)
        expected << QStringLiteral("%1,%2,%3,%3").arg(it.key()).arg(it.value()).arg(log.quantities.value(it.key()));
    EXPECT_EQ(rows("select p.purchaseid,p.no,p.quantitysum,(select sum(quantity) from purchasedetail d "
                   "where d.purchaseid=p.purchaseid) from purchase p order by p.purchaseid"),
              expected.join(QLatin1Char(';')));
    EXPECT_EQ(rows("select count(*)-count(distinct no) from purchase"), QStringLiteral("0"));
    EXPECT_EQ(rows("select count(*) from purchasedetail where purchaseid not in (select purchaseid from purchase)"),
              QStringLiteral("0"));

    // Every audit happened once, and each audited receipt has exactly one ledger document.
    const QSet<qint64> audited(log.audited.cbegin(), log.audited.cend());
    EXPECT_EQ(audited.size(), log.audited.size()) << "a receipt was audited twice";
    QList<qint64> sortedAudited = audited.values();
    std::sort(sortedAudited.begin(), sortedAudited.end());
    QStringList auditedIds;
    qint64 auditedQuantity = 0;
    for (qint64 id : sortedAudited) {
        auditedIds << QString::number(id);
        auditedQuantity += log.quantities.value(id);
    }
    EXPECT_EQ(rows("select purchaseid from purchase where auditflag=1 order by purchaseid"), auditedIds.join(QLatin1Char(';')));
    EXPECT_EQ(rows("select count(*),count(distinct sourceid) from stockorigin"),
              QStringLiteral("%1,%1").arg(sortedAudited.size()));
    EXPECT_EQ(rows("select count(*)-count(distinct no) from stock"), QStringLiteral("0"));

    // Book stock is the sum of the audited ledger, and equals what the audited receipts brought in.
    EXPECT_EQ(rows("select coalesce(sum(d.quantity*s.direction),0) from stockdetail d join stock s on s.stockid=d.stockid "
                   "where s.auditflag=1"),
              QString::number(auditedQuantity));
}
