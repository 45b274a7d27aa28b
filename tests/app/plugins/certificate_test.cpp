// Publisher certificates: strict time stamps, every refusal of the check, and the root keys.
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>

#include "plugins/CertificateTime.h"
#include "plugins/PublisherCertificate.h"
#include "test_signer.h"

namespace {

using plugins_test::MakeCertificate;
using plugins_test::TestKey;

// Tests the strict time stamp parser, the check of a single certificate against one root key, and
// the checks that try a list of root keys. TestKey objects play the root and the publisher, and
// MakeCertificate joins them into a signed JSON certificate that is valid between the two times
// below. Tests then alter the certificate, the clock value or the list of roots and compare the
// answer, the message and the certified key. Times are passed in as milliseconds since 1970, so
// the certificate tests give the same result on whatever day they run.
const std::string kNotBefore = "2026-01-01T00:00:00.000Z";
const std::string kNotAfter = "2027-01-01T00:00:00.000Z";

// A text that fails to parse is reported as a test failure and yields 0, so the caller carries on.
// EXPECT is needed here because the ASSERT macros can't be used in a function that returns a
// value.
int64_t Time(const std::string& text) {
    const auto time = plugins::ParseCertificateTime(text);
    EXPECT_TRUE(time.has_value()) << text;
    return time.value_or(0);
}

TEST(CertificateTime, ParsesOnlyTheExactForm) {
    EXPECT_EQ(plugins::ParseCertificateTime("1970-01-01T00:00:00.000Z"), 0);
    // One day is 86,400,000 ms, one second adds 1,000 and the fraction adds 2, which gives
    // 86401002.
    EXPECT_EQ(plugins::ParseCertificateTime("1970-01-02T00:00:01.002Z"), 86401002);
    // A leap day is accepted, and the result is one millisecond short of 1 March 2024.
    EXPECT_EQ(plugins::ParseCertificateTime("2024-02-29T23:59:59.999Z"), 1709251199999);
    // The two texts with a sign in a number field keep the right length and the right separators,
    // so a parser that hands fields to a general number reader would let them through.
    const char* const refused[] = {
        "2026-01-01T00:00:00Z",           // no milliseconds
        "2026-01-01T00:00:00.000+01:00",  // an offset
        "2026-01-01T00:00:00.000z",      "2026-01-01 00:00:00.000Z", "2026-1-01T00:00:00.000Z",
        "2025-02-29T00:00:00.000Z",  // no such day
        "2026-13-01T00:00:00.000Z",      "2026-00-01T00:00:00.000Z", "2026-04-31T00:00:00.000Z",
        "2026-01-01T24:00:00.000Z",      "2026-01-01T00:60:00.000Z", "2026-01-01T00:00:60.000Z",
        "2026-01-01T00:00:00.-00Z",      "+026-01-01T00:00:00.000Z", "",
    };
    for (const char* text : refused)
        EXPECT_FALSE(plugins::ParseCertificateTime(text).has_value()) << text;
}

TEST(CertificateTime, CurrentTimeIsTheSystemClock) {
    // Only a lower bound is checked, so the test doesn't depend on the exact moment it runs.
    EXPECT_GT(plugins::CurrentCertificateTime(), Time("2025-01-01T00:00:00.000Z"));
}

TEST(PublisherCertificate, AnswersEachCase) {
    const TestKey root(1);
    const TestKey publisher(2);
    // Lies between kNotBefore and kNotAfter, so a case that uses it with unchanged times can't be
    // refused because of the clock.
    const int64_t inside = Time("2026-06-01T12:00:00.000Z");
    // Each row starts from a good certificate, changes it, and names the one message that must
    // come back.
    struct Case {
        const char* name;
        std::function<void(Json::Value&)> change;  // applied after signing unless resign
        // With true the altered certificate gets a fresh root signature, so only the rule for the
        // altered member can refuse it. With false the old signature stays in place, which is what
        // the tampering rows need.
        bool resign;
        int64_t now;
        const char* message;  // empty: valid
    } const cases[] = {
        {"valid", [](Json::Value&) {}, false, inside, ""},
        {"valid at the first millisecond", [](Json::Value&) {}, false, Time(kNotBefore), ""},
        {"valid at the last millisecond", [](Json::Value&) {}, false, Time(kNotAfter), ""},
        {"expired a millisecond later", [](Json::Value&) {}, false, Time(kNotAfter) + 1, "The certificate has expired"},
        {"not yet valid", [](Json::Value&) {}, false, Time(kNotBefore) - 1, "The certificate is not valid yet"},
        {"not an object", [](Json::Value& c) { c = Json::Value(Json::arrayValue); }, false, inside,
         "The certificate is not an object"},
        {"other algorithm", [](Json::Value& c) { c["signature_alg"] = "rsa"; }, false, inside,
         "The certificate's signature_alg is not ed25519"},
        {"catalog scope", [](Json::Value& c) { c["scope"] = "plugin-catalog"; }, true, inside,
         "The certificate's scope is not plugin-manifest"},
        {"serial 0", [](Json::Value& c) { c["serial"] = 0; }, true, inside, "The certificate's serial is not valid"},
        {"serial -1", [](Json::Value& c) { c["serial"] = -1; }, true, inside, "The certificate's serial is not valid"},
        {"serial text", [](Json::Value& c) { c["serial"] = "7"; }, true, inside,
         "The certificate's serial is not valid"},
        {"serial 1.5", [](Json::Value& c) { c["serial"] = 1.5; }, false, inside,
         "The certificate holds a value of an unsupported type"},
        {"no end", [](Json::Value& c) { c.removeMember("not_after"); }, true, inside,
         "The certificate's validity times are missing"},
        // read as text, "...00Z" sorts after "...00.500Z" and would still be valid here
        {"end without milliseconds", [](Json::Value& c) { c["not_after"] = "2026-06-01T12:00:00Z"; }, true,
         Time("2026-06-01T12:00:00.500Z"),
         "The certificate's time format is wrong (expected YYYY-MM-DDTHH:MM:SS.mmmZ)"},
        {"start with an offset", [](Json::Value& c) { c["not_before"] = "2026-01-01T00:00:00.000+08:00"; }, true,
         inside, "The certificate's time format is wrong (expected YYYY-MM-DDTHH:MM:SS.mmmZ)"},
        {"five-digit year", [](Json::Value& c) { c["not_after"] = "10000-01-01T00:00:00.000Z"; }, true, inside,
         "The certificate's time format is wrong (expected YYYY-MM-DDTHH:MM:SS.mmmZ)"},
        {"no key", [](Json::Value& c) { c.removeMember("public_key"); }, true, inside,
         "The certificate's key_id or public_key is missing"},
        {"short key", [](Json::Value& c) { c["public_key"] = "AQID"; }, true, inside,
         "The certificate's public key is not 32 bytes in base64url"},
        {"upper-case key id",
         [](Json::Value& c) {
             std::string id = c["key_id"].asString();
             // Starts at 8 to skip the prefix "ed25519:", which is eight characters long, so only
             // the hex part changes case. The cast to unsigned char is needed because toupper is
             // undefined for negative char values.
             for (size_t i = 8; i < id.size(); ++i)
                 id[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(id[i])));
             c["key_id"] = id;
         },
         true, inside, "The certificate's key_id does not match its public_key"},
        {"other key's id", [](Json::Value& c) { c["key_id"] = TestKey(3).KeyId(); }, true, inside,
         "The certificate's key_id does not match its public_key"},
        {"short signature", [](Json::Value& c) { c["signature"] = "AQID"; }, false, inside,
         "The certificate's signature is not 64 bytes in base64url"},
        {"member added after signing", [](Json::Value& c) { c["extra"] = 1; }, false, inside,
         "The certificate's signature does not match the root key"},
        {"key swapped after signing",
         [](Json::Value& c) {
             // Key and id are replaced together so that they still agree with each other. That
             // leaves the root signature as the only thing that can expose the swap, and it relies
             // on TestKey(3) giving the same key both times.
             c["public_key"] = TestKey(3).PublicKeyText();
             c["key_id"] = TestKey(3).KeyId();
         },
         false, inside, "The certificate's signature does not match the root key"},
    };
    for (const Case& c : cases) {
        // Built anew for each row, so a change made by one row can't reach the next.
        Json::Value certificate = MakeCertificate(root, publisher, kNotBefore, kNotAfter);
        c.change(certificate);
        // Sign is only given an object; the row that turns the certificate into an array must stay
        // as it is.
        if (c.resign && certificate.isObject())
            root.Sign(certificate);
        // Starts with text so that the valid rows, which expect an empty message, prove that
        // success clears it.
        std::string message = "stale";
        plugins::PublicKey certified{};
        const bool valid =
            plugins::VerifyPublisherCertificate(certificate, root.PublicKey(), c.now, message, certified);
        // The expected answer is derived from the message: an empty one means the row must be
        // valid.
        EXPECT_EQ(valid, std::string(c.message).empty()) << c.name;
        EXPECT_EQ(message, c.message) << c.name;
        // A refused certificate must leave the output at its default value, even where the row's
        // public key could be decoded, as in the row with a member added after signing.
        if (valid)
            EXPECT_EQ(certified, publisher.PublicKey()) << c.name;
        else
            EXPECT_EQ(certified, plugins::PublicKey{}) << c.name;
    }
}

TEST(PublisherCertificate, RootsAnswerWithOneGenericMessage) {
    const TestKey root(1);
    const TestKey other(9);
    const TestKey publisher(2);
    const Json::Value certificate = MakeCertificate(root, publisher, kNotBefore, kNotAfter);
    const int64_t inside = Time("2026-06-01T12:00:00.000Z");
    plugins::PublicKey certified{};
    std::string message;

    // The matching root comes last, behind a key that didn't sign and an entry that isn't a key at
    // all. Success therefore needs the search to go on past both kinds of failure.
    auto roots = other.AsRoots();
    roots.push_back({"ed25519:broken", "not a key"});
    roots.push_back(root.AsRoots().front());
    EXPECT_TRUE(plugins::VerifyCertificateWithRoots(certificate, roots, inside, certified, message)) << message;
    EXPECT_EQ(certified, publisher.PublicKey());

    // The same text is expected for a foreign root, an expired certificate and an empty list.
    const char* generic = "No platform root key is available, or the certificate matches none of the root keys";
    EXPECT_FALSE(plugins::VerifyCertificateWithRoots(certificate, other.AsRoots(), inside, certified, message));
    EXPECT_EQ(message, generic);
    // The root is the right one here and only the time is wrong, by one millisecond, yet the
    // specific expiry message of the single-root check must not come through.
    EXPECT_FALSE(
        plugins::VerifyCertificateWithRoots(certificate, root.AsRoots(), Time(kNotAfter) + 1, certified, message));
    EXPECT_EQ(message, generic);
    EXPECT_FALSE(plugins::VerifyCertificateWithRoots(certificate, {}, inside, certified, message));
    EXPECT_EQ(message, generic);
    // a certificate made by a test root is not vouched for by the program's own roots
    EXPECT_FALSE(
        plugins::VerifyCertificateWithRoots(certificate, plugins::PlatformRootKeys(), inside, certified, message));
}

TEST(PublisherCertificate, PlatformRootsAndCatalogKeyIdAreWellFormed) {
    // Without this an empty list would skip the loop and the test would pass without checking a
    // root.
    ASSERT_FALSE(plugins::PlatformRootKeys().empty());
    for (const plugins::RootKey& root : plugins::PlatformRootKeys()) {
        plugins::PublicKey key;
        // Has to stop the test on failure, because the id comparison below needs the decoded key.
        ASSERT_TRUE(plugins::DecodeKeyText(root.publicKey, key)) << root.publicKey;
        // The id stored beside each root must be the one computed from its key, so the two have to
        // be changed together.
        EXPECT_EQ(plugins::PublisherKeyId(key), root.keyId);
        // The catalog key is a publisher key the platform certified, never a root itself.
        EXPECT_NE(plugins::PlatformCatalogKeyId(), root.keyId);
    }
    // regex_match covers the whole text, so the id must be the prefix and exactly 32 lower-case
    // hex digits, 40 characters in all.
    EXPECT_TRUE(std::regex_match(plugins::PlatformCatalogKeyId(), std::regex("ed25519:[0-9a-f]{32}")))
        << plugins::PlatformCatalogKeyId();
}

TEST(RootSignature, VerifiesUnderAnyRoot) {
    const TestKey root(1);
    const std::string document = R"({"sequence":3})";
    plugins::Signature signature;
    ASSERT_TRUE(plugins::DecodeSignatureText(root.SignBytes(document), signature));
    // Points into document, which has to stay alive and unchanged while the bytes are in use.
    const auto* bytes = reinterpret_cast<const uint8_t*>(document.data());
    std::string message;
    // The signing root is second in the list, so a check that tried only the first root would
    // fail.
    auto roots = TestKey(5).AsRoots();
    roots.push_back(root.AsRoots().front());
    EXPECT_TRUE(plugins::VerifySignatureWithRoots(bytes, document.size(), signature, roots, message));
    // Leaves off the closing brace, so 13 of the 14 signed bytes are checked and the signature no
    // longer fits.
    EXPECT_FALSE(plugins::VerifySignatureWithRoots(bytes, document.size() - 1, signature, roots, message));
    EXPECT_EQ(message, "No platform root key is available, or the signature matches none of the root keys");
    EXPECT_FALSE(plugins::VerifySignatureWithRoots(bytes, document.size(), signature, TestKey(5).AsRoots(), message));
    EXPECT_FALSE(
        plugins::VerifySignatureWithRoots(bytes, document.size(), signature, plugins::PlatformRootKeys(), message));
}

}  // namespace
