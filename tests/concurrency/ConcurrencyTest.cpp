// Several workstations at once: processes that add, audit and reverse purchase receipts on one
// account set at the same moment, for a bounded number of rounds and time. Afterwards no number
// repeats, every receipt and line a workstation stored is there exactly once, every audit
// happened once with its one ledger document, and book stock equals the audited receipts.
// Readers — signing in, opening and building a report — never wait for a writer, nor writers
// for them; workstations that sign in together bring an older account set up to date once.

#include "TestSupport.h"

#include "../support/QueryRows.h"
#include "store/UnitOfWork.h"

#include <QMap>
#include <QProcess>
#include <QSet>
#include <QThread>

#include <iostream>
#include <memory>
#include <optional>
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

// A workstation doing one task (see WorkstationWorker.cpp), whose output lines the test reads in
// the order they come.
class Workstation {
public:
    Workstation(const QString &folder, const char *task)
    {
        m_process.start(QStringLiteral(TB_BIN_DIR "/workstation-worker"), {folder, QStringLiteral("T01"), QLatin1String(task)});
    }
    ~Workstation()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(kSeconds * 1000))
            m_process.kill();
    }
    bool started() { return m_process.waitForStarted(); }
    // The next line it writes; what it wrote on its error output when it ended without one.
    QString line()
    {
        for (int i = 0; i < kSeconds * 10 && !m_process.canReadLine(); ++i)
            if (!m_process.waitForReadyRead(100) && m_process.state() == QProcess::NotRunning)
                break;
        if (!m_process.canReadLine())
            return QStringLiteral("ended: ") + QString::fromUtf8(m_process.readAllStandardError());
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    // Lets it go on past the point where it waits for a line.
    void go()
    {
        m_process.write("go\n");
        m_process.waitForBytesWritten(kSeconds * 1000);
    }

private:
    QProcess m_process;
};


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

// A stored, audited receipt, saved by a workstation of its own.
void addAuditedReceipt(const QString &folder)
{
    Workstation saving(folder, "save");
    ASSERT_TRUE(saving.started());
    EXPECT_EQ(saving.line(), QStringLiteral("signed-in"));
    EXPECT_TRUE(saving.line().startsWith(QStringLiteral("saved ")));
    EXPECT_TRUE(saving.line().startsWith(QStringLiteral("audited ")));
}

TEST_F(ConcurrencyTest, WorkstationsSigningInTogetherUpgradeAnOlderAccountSetOnce)
{
    addAuditedReceipt(folder.path());
    // An account set made before the purchase lines' kept sums existed, and before the stamp of
    // the schema version that has them.
    sql(QStringLiteral("DROP TABLE purchasecost"));
    sql(QStringLiteral("DROP TABLE schemaversion"));
    const bool postgres = store::dialect::engineOf(module->connection()) == store::dialect::Engine::Postgres;
    std::vector<std::unique_ptr<Workstation>> workstations;
    for (int i = 0; i < kWorkers; ++i) {
        workstations.push_back(std::make_unique<Workstation>(folder.path(), "signin"));
        ASSERT_TRUE(workstations.back()->started());
    }
    {
        // On PostgreSQL every workstation has found the table missing and waits for the lock
        // another one holds before any of them may make it (the embedded engine shows no waiters).
        std::optional<store::UnitOfWork> holding;
        if (postgres)
            holding.emplace(module->connection());
        for (auto &w : workstations)
            w->go();
        for (int i = 0; postgres && i < kSeconds * 20; ++i) {
            const store::Fetched<QVariant> waiting =
                module->scalar(QStringLiteral("select count(*) from pg_locks where locktype = 'advisory' and not granted"));
            ASSERT_TRUE(waiting.ok()) << waiting.error().toStdString();
            if (waiting.value().toInt() == kWorkers)
                break;
            QThread::msleep(50);
        }
    }
    for (auto &w : workstations)
        EXPECT_EQ(w->line().toStdString(), "signed-in");
    // Filled once from the one line: 5 pieces at 10.00, in ten-thousandths.
    EXPECT_EQ(rows("select goodsid,quantity,amountunits from purchasecost"), QStringLiteral("G1,5,500000"));
    EXPECT_EQ(rows("select sum(quantity) from purchasedetail"), QStringLiteral("5"));
}

TEST_F(ConcurrencyTest, ReadersGoOnWhileAnotherWorkstationHoldsTheWriteLockAndAWriterIsToldToTryAgain)
{
    addAuditedReceipt(folder.path());
    const QString before = rows("select count(*) from purchase");
    store::UnitOfWork holding(module->connection()); // this workstation is in the middle of a save
    ASSERT_TRUE(holding.isActive());

    Workstation reading(folder.path(), "report");
    ASSERT_TRUE(reading.started());
    EXPECT_EQ(reading.line(), QStringLiteral("signed-in"));
    EXPECT_EQ(reading.line(), QStringLiteral("opened"));
    EXPECT_EQ(reading.line(), QStringLiteral("built 1"));
    reading.go();
    EXPECT_EQ(reading.line(), QStringLiteral("finished"));

    // A writer waits for the lock up to its limit, then is told in words; nothing of it is stored.
    Workstation writing(folder.path(), "save");
    ASSERT_TRUE(writing.started());
    EXPECT_EQ(writing.line(), QStringLiteral("signed-in"));
    const QString refused = writing.line();
    EXPECT_TRUE(refused.startsWith(QStringLiteral("failed ")) && refused.contains(QStringLiteral(
        "另一台工作站正在保存数据，等候超时，本次操作没有保存。请稍后再试一次。")))
        << refused.toStdString();
    ASSERT_TRUE(holding.commit().ok());
    EXPECT_EQ(rows("select count(*) from purchase"), before);
}

TEST_F(ConcurrencyTest, SavesOnOneWorkstationGoOnWhileAnotherBuildsAReport)
{
    addAuditedReceipt(folder.path());
    module->disconnect();
    Workstation reading(folder.path(), "report");
    ASSERT_TRUE(reading.started());
    EXPECT_EQ(reading.line(), QStringLiteral("signed-in"));
    EXPECT_EQ(reading.line(), QStringLiteral("opened"));
    EXPECT_EQ(reading.line(), QStringLiteral("built 1"));
    // The build's unit of work is still open: a receipt is saved and audited beside it.
    addAuditedReceipt(folder.path());
    reading.go();
    EXPECT_EQ(reading.line(), QStringLiteral("finished"));
    ASSERT_TRUE(module->connectTo(QStringLiteral("T01")));
    EXPECT_EQ(rows("select count(*) from purchase where auditflag=1"), QStringLiteral("2"));
}
