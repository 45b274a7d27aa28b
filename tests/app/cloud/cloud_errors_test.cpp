// The error kind of every refusal and the text shown for each kind.
#include <gtest/gtest.h>

#include "cloud/CloudErrors.h"
#include "cloud/JsonReply.h"

namespace {

using namespace cloud;

// A null code gives an object without an "error" member, which is a different case from an "error"
// that is present but null.
Json::Value WithCode(const char* code) {
    Json::Value reply(Json::objectValue);
    if (code)
        reply["error"] = code;
    return reply;
}

TEST(CloudErrorKinds, StatusAndCodeTable) {
    struct Case {
        int status;
        const char* code;
        int kind;
    };
    // The rows fix which sign wins. Status 401 beats any code, and the code "unauthorized" beats
    // any other status, even 200. Status 503 beats "document_not_ready", which counts with 400 and
    // with 0 but not with 404, where the result is a server error. Status 400 without a known code
    // is a bad request, and the remaining statuses fall to the server error.
    const Case cases[] = {
        {401, "file_too_large", kCloudUnauthorized},
        {413, "unauthorized", kCloudUnauthorized},
        {200, "unauthorized", kCloudUnauthorized},
        {413, nullptr, kCloudTooLarge},
        {400, "file_too_large", kCloudTooLarge},
        {503, "document_not_ready", kCloudUnavailable},
        {400, "document_not_ready", kCloudNotReady},
        {0, "document_not_ready", kCloudNotReady},
        {404, "document_not_ready", kCloudServerError},
        {404, "unauthorized", kCloudUnauthorized},
        {422, nullptr, kCloudServerError},
        {500, nullptr, kCloudServerError},
        {502, nullptr, kCloudServerError},
        {400, nullptr, kCloudBadRequest},
        {409, nullptr, kCloudServerError},
        {0, nullptr, kCloudServerError},
        {0, "something_else", kCloudServerError},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MapCloudErrorKind(c.status, WithCode(c.code)), c.kind) << c.status << " " << (c.code ? c.code : "");
    // A reply that is no object, or whose "error" is no string, leaves the status to decide.
    EXPECT_EQ(MapCloudErrorKind(400, Json::Value("unauthorized")), kCloudBadRequest);
    // Here "unauthorized" sits one level deeper, inside an object. It must not be picked up from
    // there, so the status 400 decides.
    Json::Value objectCode;
    objectCode["error"]["code"] = "unauthorized";
    EXPECT_EQ(MapCloudErrorKind(400, objectCode), kCloudBadRequest);
}

TEST(CloudErrorMessages, EveryKindHasItsText) {
    const QString failed = QStringLiteral("The operation failed. Please try again.");
    EXPECT_EQ(DefaultCloudErrorMessage(kCloudNetwork),
              QStringLiteral("The network request failed. Check your connection and try again."));
    EXPECT_EQ(DefaultCloudErrorMessage(kCloudUnauthorized),
              QStringLiteral("Your session has expired. Please sign in again."));
    EXPECT_EQ(DefaultCloudErrorMessage(kCloudBadRequest),
              QStringLiteral("This kind of conversion is not supported yet."));
    EXPECT_EQ(DefaultCloudErrorMessage(kCloudUnavailable),
              QStringLiteral("The service is temporarily unavailable. Please try again later."));
    EXPECT_TRUE(DefaultCloudErrorMessage(kCloudTimeout).startsWith(QStringLiteral("The server is taking too long")));
    EXPECT_TRUE(DefaultCloudErrorMessage(kCloudTooLarge).startsWith(QStringLiteral("The file is too large")));
    // Kinds without a text of their own, and numbers that are no kind, such as 99, share the
    // general text. A new kind that gets its own text must leave this list if it is in it.
    for (int kind : {0, 1, 8, 9, 12, 13, 99})
        EXPECT_EQ(DefaultCloudErrorMessage(kind), failed) << kind;

    // The second function has its own wording for an unavailable service and for a server error.
    // For other kinds it gives the default text, as the comparison for kCloudUnauthorized shows.
    // In both functions a message passed by the caller replaces the text of the kind.
    EXPECT_EQ(CloudErrorMessage(kCloudUnavailable),
              QStringLiteral("The AI service is temporarily unavailable. Please try again later."));
    EXPECT_EQ(CloudErrorMessage(kCloudServerError), QStringLiteral("The model call failed. Please try again later."));
    EXPECT_EQ(CloudErrorMessage(kCloudUnauthorized), DefaultCloudErrorMessage(kCloudUnauthorized));
    EXPECT_EQ(CloudErrorMessage(kCloudCancelled), failed);
    EXPECT_EQ(CloudErrorMessage(kCloudServerError, QStringLiteral("quota reached")), QStringLiteral("quota reached"));
    EXPECT_EQ(DefaultCloudErrorMessage(kCloudNetwork, QStringLiteral("busy")), QStringLiteral("busy"));
}

}  // namespace
