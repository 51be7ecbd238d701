#pragma once
// The data layer speaks the one result type of the program (platform/Outcome.h); a database
// error becomes one through outcomeOf, which keeps the engine's text and says what it refused.

#include "platform/Outcome.h"

#include <QSqlError>

namespace store {

using platform::Fetched;
using platform::Outcome;
using platform::RefusalKind;

Outcome outcomeOf(const QSqlError &error);

} // namespace store
