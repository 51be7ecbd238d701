// One workstation of the concurrency test that signs in and does one thing, writing each step
// that did its work to standard output as one line, for the test to order them against other
// workstations; a failure is written as "failed STEP TEXT" (the messages the user read).
//   signin: waits for a line on standard input, then signs in:        signed-in
//   report: signs in, opens the purchase report (empties its result) and builds it for every
//           audited receipt inside one reading unit of work, then waits for a line on standard
//           input before it ends that unit:                            signed-in, opened, built ROWS, finished
//   save:   signs in, saves one purchase receipt and audits it:        signed-in, saved ID, audited ID
//
// Usage: workstation-worker DATAFOLDER ACCOUNTSET signin|report|save

#include "DocumentRows.h"

#include "TestSupport.h"
#include "documents/core/DocumentLifecycle.h"
#include "platform/DatabaseServer.h"
#include "platform/ScriptedMessages.h"
#include "purchasing/core/PurchaseReceiptRules.h"
#include "reports/core/LineSums.h"
#include "store/DataModule.h"
#include "store/UnitOfWork.h"

#include <QCoreApplication>
#include <QTextStream>

namespace {

QTextStream out(stdout);

int failed(const char *step, const QString &text)
{
    QString line = text;
    out << "failed " << step << ' ' << line.replace(QLatin1Char('\n'), QLatin1Char(' ')) << Qt::endl;
    return 1;
}

void waitForLine()
{
    QTextStream in(stdin);
    (void)in.readLine();
}

int report(store::AccountSetData &data)
{
    reports::LineSums sums(data.connection(), reports::purchaseReportSettings());
    if (const store::Outcome emptied = sums.clear(); !emptied)
        return failed("open", emptied.error());
    out << "opened" << Qt::endl;
    store::UnitOfWork reading(data.connection(), store::UnitOfWork::Access::Reads);
    const reports::BuildResult built = sums.build({});
    if (!built)
        return failed("build", built.error());
    out << "built " << built->rows << Qt::endl;
    waitForLine();
    if (const store::Outcome ended = reading.commit(); !ended)
        return failed("build", ended.error());
    out << "finished" << Qt::endl;
    return 0;
}

int save(store::AccountSetData &data, platform::ScriptedMessages &messages)
{
    // As the document window does: a failure is reported through the data module, once.
    auto refused = [&](const char *step, const QString &text) {
        data.reportError(text);
        return failed(step, messages.shownTexts().join(QLatin1Char(' ')));
    };
    documents::DocumentLifecycle receipts(data, purchasing::purchaseReceiptRules());
    const store::Fetched<documents::NewNumber> number = receipts.prepareNew();
    if (!number)
        return refused("number", number.error());
    const documents::ColumnValues header{{QStringLiteral("purchaseid"), number.value().id},
                                         {QStringLiteral("no"), number.value().no},
                                         {QStringLiteral("code"), number.value().code},
                                         {QStringLiteral("direction"), 1},
                                         {QStringLiteral("type"), QStringLiteral("采购")},
                                         {QStringLiteral("date"), QStringLiteral("2024-03-01")},
                                         {QStringLiteral("employee"), QStringLiteral("张三")}};
    const documents::CommandOutcome saved = receipts.save(header, {testsupport::purchaseLine(QStringLiteral("R01"), 5)}, true);
    if (!saved.ok())
        return refused("save", saved.error());
    out << "saved " << saved->id.toString() << Qt::endl;
    const documents::ColumnValues auditValues{{QStringLiteral("warehouse"), QStringLiteral("一号仓")},
                                              {QStringLiteral("audit"), QStringLiteral("worker")}};
    const documents::CommandOutcome audited = receipts.audit(saved->id, auditValues);
    if (!audited.ok())
        return refused("audit", audited.error());
    out << "audited " << saved->id.toString() << Qt::endl;
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 4) {
        out << "usage: workstation-worker DATAFOLDER ACCOUNTSET signin|report|save" << Qt::endl;
        return 2;
    }
    const QString task = args[3];
    if (task == QLatin1String("signin"))
        waitForLine();
    const std::unique_ptr<platform::DatabaseServer> server = accountsets::openServer(testServerAddress(args[1]));
    platform::ScriptedMessages messages;
    store::AccountSetData data(*server, messages);
    if (!data.connectTo(args[2]))
        return failed("signin", messages.shownTexts().join(QLatin1Char(' ')));
    out << "signed-in" << Qt::endl;
    int result = 0;
    if (task == QLatin1String("report"))
        result = report(data);
    else if (task == QLatin1String("save"))
        result = save(data, messages);
    data.disconnect();
    return result;
}
