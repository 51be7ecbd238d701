// scenario-runner FILE...: runs scenario files against the real windows of the programs, each
// in a fresh server of its own (embedded, or databases of its own on the PostgreSQL server that
// TAILORBOOK_SERVER names); exits 0 when every file passed.

#include "platform/LifetimeWarnings.h"
#include "ScenarioRun.h"

#include <QApplication>
#include <QFont>
#include <QTextStream>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Nothing of the user's own set-up reaches a scenario.
    qunsetenv("TAILORBOOK_DATA");
    qunsetenv("TAILORBOOK_SETTINGS");
    QApplication app(argc, argv);
    app.setFont(QFont(QStringLiteral("Noto Sans CJK SC"), 10));
    QTextStream out(stdout), err(stderr);
    platform::watchLifetimeWarnings();

    scenario::RunOptions options;
    QStringList files;
    const QStringList args = app.arguments().mid(1);
    for (int i = 0; i < args.size(); ++i) {
        const QString &a = args[i];
        if ((a == QLatin1String("--keep") || a == QLatin1String("--shots") || a == QLatin1String("--slow")) && i + 1 < args.size()) {
            const QString value = args[++i];
            if (a == QLatin1String("--keep"))
                options.keepDir = value;
            else if (a == QLatin1String("--shots"))
                options.shotsDir = value;
            else
                options.slowMs = value.toInt();
        } else if (a.startsWith(QLatin1String("--"))) {
            err << "usage: scenario-runner [--keep DIR] [--shots DIR] [--slow MS] FILE...\n";
            return 2;
        } else {
            files << a;
        }
    }
    if (files.isEmpty()) {
        err << "usage: scenario-runner [--keep DIR] [--shots DIR] [--slow MS] FILE...\n";
        return 2;
    }
    int failed = 0;
    for (int i = 0; i < files.size(); ++i) {
        scenario::RunOptions fileOptions = options;
        if (i + 1 < files.size())
            fileOptions.keepDir.clear(); // only the last file's data folder is kept
        const platform::Fetched<QVector<scenario::Line>> lines = scenario::readScenario(files[i]);
        if (!lines) {
            err << lines.error() << '\n';
            ++failed;
            continue;
        }
        platform::takeLifetimeWarnings();
        bool passed = false;
        QString failure;
        {
            scenario::ScenarioRun run(files[i], lines.value(), fileOptions);
            passed = run.run();
            failure = run.failure();
        } // the run's windows are gone here, so what their teardown warned of is seen too
        // A lifetime warning fails the file even when every step passed: the object it names
        // would be deleted twice, or touched from the wrong thread, in the user's program.
        const QStringList lifetimeFaults = platform::takeLifetimeWarnings();
        if (passed && lifetimeFaults.isEmpty()) {
            out << "PASS " << files[i] << '\n';
        } else {
            err << (passed ? files[i] + QStringLiteral(": object lifetime fault: ") + lifetimeFaults.join(QLatin1String("; "))
                           : failure)
                << '\n';
            ++failed;
        }
        out.flush();
        err.flush();
    }
    out << (files.size() - failed) << " of " << files.size() << " scenario files passed\n";
    return failed == 0 ? 0 : 1;
}
