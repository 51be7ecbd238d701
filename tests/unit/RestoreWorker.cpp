// A program that restores an account set and dies on the spot (no clean-up of any kind, as when
// the program is killed or the machine stops) when the restore asks whether to go on for the
// STOPAT-th time. With STOPAT 0 it runs to the end and writes how often it was asked:
//   asked N | failed TEXT
//
// Usage: restore-worker DATAFOLDER ACCOUNTSET FILE STOPAT

#include "TestSupport.h"

#include "accountsets/AccountSets.h"

#include <QCoreApplication>
#include <QTextStream>

#include <unistd.h>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        out << "usage: restore-worker DATAFOLDER ACCOUNTSET FILE STOPAT" << Qt::endl;
        return 2;
    }
    const int stopAt = args[4].toInt();
    const std::unique_ptr<platform::DatabaseServer> server = accountsets::openServer(testServerAddress(args[1]));
    accountsets::AccountSets sets(*server, {});
    int asked = 0;
    const platform::Outcome done = sets.restore(args[2], args[3], [&] {
        if (++asked == stopAt)
            ::_exit(3);
        return true;
    });
    if (!done.ok()) {
        out << "failed " << done.error() << Qt::endl;
        return 1;
    }
    out << "asked " << asked << Qt::endl;
    return 0;
}
