#pragma once
// Which database server the programs use and how they reach it. The embedded server keeps one
// file per database in a data folder on this machine; a PostgreSQL server is shared by several
// workstations. Its password is never kept here: the client library takes it from the user's
// password file (~/.pgpass, or the file PGPASSFILE names) or from PGPASSWORD.

#include <QString>

namespace platform {

enum class Engine { Embedded, Postgres };

struct ServerAddress {
    Engine engine = Engine::Embedded;
    QString folder;       // embedded: the data folder
    QString host;         // PostgreSQL: host name, address, or the folder of its Unix socket
    int port = 5432;
    QString role;         // PostgreSQL: the database role to sign in as (empty: the user's own name)
    QString prefix = QStringLiteral("tb"); // PostgreSQL: the databases of this system are named prefix_name

    // "host:port" for messages and the server page.
    QString shownName() const;
};

// Reads an address written as "postgresql:host=H;port=P;role=R;prefix=X" or "embedded" (the
// form of the TAILORBOOK_SERVER environment variable); FOLDER is the embedded data folder. A
// PostgreSQL address without a prefix takes one made from FOLDER, so that every data folder (a
// test's temporary one, say) has databases of its own on a shared server.
ServerAddress parseServerAddress(const QString &text, const QString &folder);

} // namespace platform
