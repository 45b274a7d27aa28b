// Signing in to the web service: the user's e-mail address and password are exchanged once
// for a bearer session token ("POST /auth/session", answered with {"token": ...}). The
// password goes only into that request's body over https (plain http only to a loopback
// host); it is never kept, logged or shown.
#pragma once

#include <QString>

#include "cloud/ApiClient.h"

namespace cloud {

struct SignInResult {
    bool ok = false;
    QString token;    // the session token when ok
    QString message;  // what went wrong, in the user's words
};

SignInResult RequestSessionToken(const RequestContext& context, const QString& email, const QString& password);

}  // namespace cloud
