#pragma once
// The demo account set "001 演示帐套": on the first run the main program fills it with a small
// garment business, so that every window shows real rows at the first sign-in. The master data
// are written from the fixed tables of DemoBusiness; the documents of DemoDocuments' plan are
// saved, audited and posted through each document's own lifecycle and rules, so that their
// ledger documents, counters and links are those the windows make. Everything is written in
// one unit of work: the account set is filled completely or not at all. No widgets here.

#include "store/Outcome.h"

#include <QString>

namespace platform {
class DatabaseServer;
class MessageService;
} // namespace platform

namespace store {
class AccountSetData;
}

namespace demo {

// Fills the account set DATA is connected to, which must be newly made from the template.
store::Outcome fillDemoAccountSet(store::AccountSetData &data);
// Connects a data module of its own to the account set DATABASE on SERVER and fills it; a
// failure is shown once through MESSAGES and leaves the account set as it was.
bool fillDemoAccountSet(platform::DatabaseServer &server, platform::MessageService &messages, const QString &database);

} // namespace demo
