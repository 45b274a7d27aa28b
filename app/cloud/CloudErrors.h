// The error kinds every cloud request reports, the rule that turns a reply's status and
// error code into a kind, and the texts the user sees for a kind.
#pragma once

#include <json/value.h>

#include <QString>

namespace cloud {

enum CloudErrorKind : int {
    kCloudOk = 0,
    kCloudFailed = 1,            // a local failure: bad input, unreadable file, no base URL
    kCloudNetwork = 2,           // the exchange failed
    kCloudTimeout = 3,           // the server took too long
    kCloudUnauthorized = 4,      // HTTP 401, "unauthorized", no token
    kCloudBadRequest = 7,        // HTTP 400, a missing input, an unsupported conversion
    kCloudStreamBroken = 8,      // a streamed answer ended before its final event
    kCloudNotReady = 9,          // "document_not_ready"
    kCloudTooLarge = 10,         // HTTP 413, "file_too_large"
    kCloudUnavailable = 11,      // HTTP 503
    kCloudServerError = 12,      // any other failed status, a reply without what was asked
    kCloudCancelled = 13,        // the caller asked a transfer to stop
    kCloudInsecureAddress = 14,  // a plain http address of another computer, never contacted
};

// The kind of a refused request: the reply's "error" code and the status decide, in the
// order 401, "unauthorized", "file_too_large", 413, 503, 404/422/500/502,
// "document_not_ready", 400, else a server error. Status 0 lets the code alone decide.
CloudErrorKind MapCloudErrorKind(int status, const Json::Value& reply);

// The text shown for a failed conversion request: the server's message when there is one,
// else the kind's text from the language layer.
QString DefaultCloudErrorMessage(int kind, const QString& serverMessage = {});
// The same for AI, workspace-session and translation requests, which word kinds 11 and 12
// for the AI service.
QString CloudErrorMessage(int kind, const QString& serverMessage = {});

// Stores the kind and the text in whichever outputs are given.
void SetCloudError(QString* message, int* kindOut, int kind, const QString& text = {});

}  // namespace cloud
