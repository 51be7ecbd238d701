#pragma once
// The move of an account set to PostgreSQL through a backup file, as a user makes it: the
// restore timed as a whole and step by step (the file check, the load of the tables on several
// connections at once, each table's copy split into reading the backup, encoding its rows and
// waiting for the server, index builds, commit …), with this program's processor seconds and,
// when the server runs on this machine, its own.

#include "platform/DatabaseServer.h"

namespace benchmark {

// Restores FILE as NAME on POSTGRES and prints the move's figures under LINES; stops on failure.
void measureMove(platform::DatabaseServer &postgres, const QString &file, const QString &name, qint64 lines);

} // namespace benchmark
