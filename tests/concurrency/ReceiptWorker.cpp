// One workstation of the concurrency test: for a bounded number of rounds and time it adds
// purchase receipts, audits them, reverses some (auditing the copies) and audits receipts that
// other workstations added, through the same lifecycle commands as the windows. Every command
// that did its work is written to standard output, one line each, for the test to check the
// account set against:
//   saved ID NO QUANTITY | audited ID | reversed ID COPYID COPYNO | failed COMMAND TEXT
// A refusal (another workstation audited the receipt first) is expected and not written.
//
// Usage: receipt-worker DATAFOLDER ACCOUNTSET WORKER ROUNDS SECONDS

#include "DocumentRows.h"

#include "documents/core/DocumentLifecycle.h"
#include "TestSupport.h"
#include "platform/DatabaseServer.h"
#include "platform/ScriptedMessages.h"
#include "purchasing/core/PurchaseReceiptRules.h"
#include "store/DataModule.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTextStream>

#include <random>

using documents::CommandOutcome;

namespace {

QTextStream out(stdout);

bool report(const char *command, const CommandOutcome &outcome)
{
    if (!outcome && outcome.refusal() != store::RefusalKind::Rule)
        out << "failed " << command << ' ' << outcome.error() << Qt::endl;
    return outcome.ok();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 6) {
        out << "usage: receipt-worker DATAFOLDER ACCOUNTSET WORKER ROUNDS SECONDS" << Qt::endl;
        return 2;
    }
    const int worker = args[3].toInt();
    const int rounds = args[4].toInt();
    const qint64 milliseconds = args[5].toLongLong() * 1000;

    const std::unique_ptr<platform::DatabaseServer> server = accountsets::openServer(testServerAddress(args[1]));
    platform::ScriptedMessages messages;
    store::AccountSetData data(*server, messages);
    if (!data.connectTo(args[2])) {
        out << "failed connect " << messages.shownTexts().join(QLatin1Char(' ')) << Qt::endl;
        return 1;
    }
    documents::DocumentLifecycle receipts(data, purchasing::purchaseReceiptRules());
    const documents::ColumnValues auditValues{{QStringLiteral("warehouse"), QStringLiteral("一号仓")},
                                              {QStringLiteral("audit"), QStringLiteral("w%1").arg(worker)}};
    std::mt19937 random(unsigned(worker) * 7919u + 1u);
    QElapsedTimer clock;
    clock.start();
    for (int round = 0; round < rounds && clock.elapsed() < milliseconds; ++round) {
        const store::Fetched<documents::NewNumber> number = receipts.prepareNew();
        if (!number) {
            out << "failed number " << number.error() << Qt::endl;
            continue;
        }
        const int quantity = worker * 1000 + round + 1;
        documents::LineRows lines{testsupport::purchaseLine(QStringLiteral("R01"), quantity)};
        if (round % 2)
            lines.push_back(testsupport::purchaseLine(QStringLiteral("B02"), 1));
        const documents::ColumnValues header{{QStringLiteral("purchaseid"), number.value().id},
                                             {QStringLiteral("no"), number.value().no},
                                             {QStringLiteral("code"), number.value().code},
                                             {QStringLiteral("direction"), 1},
                                             {QStringLiteral("type"), QStringLiteral("采购")},
                                             {QStringLiteral("date"), QStringLiteral("2024-03-01")},
                                             {QStringLiteral("employee"), QStringLiteral("张三")}};
        const CommandOutcome saved = receipts.save(header, lines, true);
        if (!report("save", saved))
            continue;
        out << "saved " << saved->id.toString() << ' ' << saved->no << ' ' << quantity + (round % 2) << Qt::endl;

        switch (random() % 4) {
        case 0: // left for another workstation to audit
            break;
        case 3:
            if (report("audit", receipts.audit(saved->id, auditValues))) {
                out << "audited " << saved->id.toString() << Qt::endl;
                const CommandOutcome reversed = receipts.reverse(saved->id);
                if (report("reverse", reversed)) {
                    out << "reversed " << saved->id.toString() << ' ' << reversed->id.toString() << ' ' << reversed->no
                        << Qt::endl;
                    if (report("audit", receipts.audit(reversed->id, auditValues)))
                        out << "audited " << reversed->id.toString() << Qt::endl;
                }
            }
            break;
        default:
            if (report("audit", receipts.audit(saved->id, auditValues)))
                out << "audited " << saved->id.toString() << Qt::endl;
        }

        // Another workstation's receipt still free, audited here unless it is audited first.
        const store::Fetched<QVariant> other = data.scalar(
            QStringLiteral("select min(purchaseid) from purchase where coalesce(auditflag,0)=0 and purchaseid<>?"), {saved->id});
        if (other && !other.value().isNull() && report("audit", receipts.audit(other.value(), auditValues)))
            out << "audited " << other.value().toString() << Qt::endl;
    }
    data.disconnect();
    return 0;
}
