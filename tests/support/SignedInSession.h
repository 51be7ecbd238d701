#pragma once
// A session of the main program as it stands after sign-in, for tests that build the main window
// or its children directly: a fresh embedded server in a temporary folder, one account set "ABC"
// made from the template, the data module connected to it and the administrator signed in.

#include "shell/Session.h"

#include <QTemporaryDir>

#include <memory>

namespace platform {
class MessageService;
}

namespace testsupport {

// FOLDER must outlive the session. Fails the calling test (and returns nullptr) when the account
// set cannot be made or connected.
std::unique_ptr<shell::Session> signedInSession(const QTemporaryDir &folder, platform::MessageService &messages);

} // namespace testsupport
