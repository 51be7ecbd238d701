#pragma once
// A fresh server (embedded, in a temporary folder; or the PostgreSQL server TAILORBOOK_SERVER
// names, with databases of the folder's own) with one account set made from the template, and a
// data module connected to it whose messages are scripted.

#include "accountsets/AccountSets.h"
#include "platform/DatabaseServer.h"
#include "platform/ScriptedMessages.h"
#include "store/DataModule.h"
#include "store/SqlDialect.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <memory>

QString templateBackup();
QString systemBackup();
// The server the tests run on, for the data folder FOLDER: TAILORBOOK_SERVER when it is set (see
// platform::parseServerAddress), else the embedded server on FOLDER.
platform::ServerAddress testServerAddress(const QString &folder);

// Statements that make TABLE refuse a new row for which CONDITION holds (over the new row, its
// columns written "NEW.column"; empty: every row), with MESSAGE as the database's text. TRIGGER
// names the refusal. Written for the engine the tests run on: a raising trigger on SQLite, a
// trigger and its function on PostgreSQL. AT COMMIT (PostgreSQL only): the refusal comes when
// the transaction commits.
enum class Refused { AtOnce, AtCommit };
QStringList refuseNewRows(store::dialect::Engine engine, const QString &trigger, const QString &table,
                          const QString &condition, const QString &message, Refused when = Refused::AtOnce);
// The statement that takes such a refusal away again.
QString dropRefusal(store::dialect::Engine engine, const QString &trigger, const QString &table);

class AccountSetTest : public ::testing::Test {
protected:
    void SetUp() override;

    // Runs one statement on the account set through its own connection.
    void sql(const QString &statement);
    // Makes TABLE refuse new rows (see refuseNewRows()).
    void refuse(const QString &trigger, const QString &table, const QString &condition, const QString &message,
                Refused when = Refused::AtOnce);
    // First column of the first row of a query, as text.
    QString scalar(const QString &query);

    QTemporaryDir folder;
    std::unique_ptr<platform::DatabaseServer> server;
    platform::ScriptedMessages messages;
    std::unique_ptr<store::AccountSetData> module;
};
