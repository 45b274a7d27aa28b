// The canonical form of signed documents (checked against an independent JSON writer), the
// key and signature decoders, Ed25519 checks and the start-up self-test.
#include <gtest/gtest.h>

#include <sodium.h>

#include <string>
#include <vector>

#include "plugins/CanonicalJson.h"
#include "plugins/Ed25519.h"
#include "plugins/Encoding.h"
#include "plugins/SignatureSelfTest.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace {

// A parse failure is recorded as non-fatal, so the caller goes on with whatever value was left.
Json::Value Parse(const std::string& text) {
    Json::Value value;
    std::string error;
    EXPECT_TRUE(plugins::ParseSignedJson(text, value, error)) << text << ": " << error;
    return value;
}

// A refusal becomes the marker "<refused>", which cannot pass for output because JSON does not
// begin with "<".
std::string Canonical(const std::string& text) {
    std::string out;
    return plugins::CanonicalJson(Parse(text), out) ? out : "<refused>";
}

// Names sort by their UTF-8 bytes: a, aa, z, then é, which starts with C3. Whole values become
// plain integers, so 1.0 gives 1 and -0.0 gives 0, but they must fit 64 bits, signed or unsigned:
// 1.8446744073709550e19 is read as the double 2^64 - 2048 and accepted, while
// 1.8446744073709552e19 is 2^64 and refused. One fraction deep inside refuses the whole document.
TEST(CanonicalJson, WritesSortedCompactUtf8) {
    struct Case {
        const char* json;
        const char* canonical;
    } const cases[] = {
        {R"({ "b": 1, "a": [true, null, "x"] })", R"({"a":[true,null,"x"],"b":1})"},
        {R"({"é":1,"z":2,"aa":3,"a":4})", R"({"a":4,"aa":3,"z":2,"é":1})"},
        {R"(["tab\there", "\u001f", "é/\"\\", "\b\f\n\r", "\u007f"])",
         "[\"tab\\there\",\"\\u001f\",\"é/\\\"\\\\\",\"\\b\\f\\n\\r\",\"\x7f\"]"},
        {"[1.0, -0.0, 5e0, -5, 0]", "[1,0,5,-5,0]"},
        {"[18446744073709551615, -9223372036854775808, 9223372036854775807]",
         "[18446744073709551615,-9223372036854775808,9223372036854775807]"},
        {"{} ", "{}"},
        {"[1.5]", "<refused>"},
        {"[1e300]", "<refused>"},
        {"[-1e19]", "<refused>"},
        {"[9223372036854775808.0, 1e19, 1.8446744073709550e19]",
         "[9223372036854775808,10000000000000000000,18446744073709549568]"},
        {"[1.8446744073709552e19]", "<refused>"},
        {R"({"a":{"b":[0.25]}})", "<refused>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Canonical(c.json), c.canonical) << c.json;
}

// Python's json.dumps, with sorted keys, tight separators and ensure_ascii off, follows the same
// rules on its own. There is no skip, so the test needs a working python3.
TEST(CanonicalJson, MatchesAnIndependentWriter) {
    // Names and strings chosen to catch every ordering and escaping rule: code-point order
    // across one-, two-, three- and four-byte characters, prefixes, control bytes, DEL.
    const std::string input = R"({"z":1,"é":{"b":[1,-2,{"y":null,"x":false}],"a":"\t\u0001\u001f\u007f/"},"aa":[],)"
                              R"("a":"插件","€":"😀","😀":"€","A":18446744073709551615,"":{"":""},"q\"b":"\\"})";
    const auto folder = pelcaro_test::NewTempFolder("canonical");
    pelcaro_test::WriteFile(folder / "in.json", input);
    std::string reference;
    ASSERT_EQ(pelcaro_test::RunTool({"python3", "-c",
                                     "import json,sys; sys.stdout.buffer.write(json.dumps(json.load(open(sys.argv[1], "
                                     "encoding='utf-8')), sort_keys=True, separators=(',',':'), "
                                     "ensure_ascii=False).encode('utf-8'))",
                                     (folder / "in.json").string()},
                                    &reference),
              0);
    ASSERT_FALSE(reference.empty());
    EXPECT_EQ(Canonical(input), reference);
}

// The two signature members are dropped at the top level alone. A nested member of the same name
// stays and is therefore covered by the signature.
TEST(CanonicalJson, SigningBytesLeaveOutTheSignatureMembers) {
    std::string out;
    EXPECT_TRUE(
        plugins::CanonicalSigningBytes(Parse(R"({"signature":"x","b":2,"signature_alg":"ed25519","a":1})"), out));
    EXPECT_EQ(out, R"({"a":1,"b":2})");
    out.clear();
    EXPECT_TRUE(plugins::CanonicalSigningBytes(Parse(R"({"a":{"signature":1}})"), out));
    EXPECT_EQ(out, R"({"a":{"signature":1}})");
    EXPECT_FALSE(plugins::CanonicalSigningBytes(Parse("[1]"), out));
}

TEST(CanonicalJson, SignedDocumentsParseStrictlyButAllowComments) {
    Json::Value value;
    std::string error;
    EXPECT_TRUE(plugins::ParseSignedJson("// note\n{\"a\":1 /* here */}", value, error)) << error;
    // A repeated name is an error and not "the last one wins", since two readers could take
    // different values from one signed text.
    EXPECT_FALSE(plugins::ParseSignedJson(R"({"a":1,"a":2})", value, error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(plugins::ParseSignedJson(R"({"a":1} {"a":2})", value, error));
    EXPECT_FALSE(plugins::ParseSignedJson(R"({"a":1)", value, error));
}

// Bits left over after the last whole byte are ignored: "-_8" is 62, 63, 60 and "-_9" is 62, 63,
// 61, and both give FB FF. Blanks and padding are skipped, the "+" and "/" of the ordinary
// alphabet are refused, and so is input that yields no byte, such as "A" with its 6 bits.
TEST(Encoding, Base64UrlDecodes) {
    struct Case {
        const char* text;
        bool ok;
        std::vector<uint8_t> bytes;
    } const cases[] = {
        {"AQID", true, {1, 2, 3}},
        {"-_8", true, {0xFB, 0xFF}},
        {"-_9", true, {0xFB, 0xFF}},
        {"AQI", true, {1, 2}},
        {"AQJ", true, {1, 2}},
        {"-_8=", true, {0xFB, 0xFF}},
        {" -_\n8\r\t", true, {0xFB, 0xFF}},
        {"+_8", false, {}},
        {"-/8", false, {}},
        {"A", false, {}},
        {"", false, {}},
        {" = \n", false, {}},
        {"AQ!D", false, {}},
    };
    for (const Case& c : cases) {
        // Starts with a stray byte, so a decoder that appended to its output would fail the
        // comparison.
        std::vector<uint8_t> out{9};
        EXPECT_EQ(plugins::Base64UrlDecode(c.text, out), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(out, c.bytes) << c.text;
        }
    }
    std::vector<uint8_t> key;
    std::vector<uint8_t> signature;
    // 43 characters carry 258 bits, which is 32 bytes and 2 spare bits.
    EXPECT_TRUE(plugins::Base64UrlDecode("BJrwViiFu0p06LYZXk3fjsbJyweuyagO_-pw8pw6Iyg", key));
    EXPECT_EQ(key.size(), 32u);
    EXPECT_TRUE(plugins::Base64UrlDecode(
        "6SPX9n9NimWjUYqPtGJOigogib9N12zWnP--L56n3kkTWzZtgTv-q7OkhP7zqWY7ipqgmdlb--ulLck78maWCw", signature));
    EXPECT_EQ(signature.size(), 64u);
}

// The size of the output buffer sets the length expected: two bytes take exactly four digits, so
// three and five are both refused.
TEST(Encoding, HexDecodesExactLengths) {
    std::vector<uint8_t> out(2);
    EXPECT_TRUE(plugins::HexDecode("0aFf", out));
    EXPECT_EQ(out, (std::vector<uint8_t>{0x0A, 0xFF}));
    EXPECT_FALSE(plugins::HexDecode("0aF", out));
    EXPECT_FALSE(plugins::HexDecode("0aFf0", out));
    EXPECT_FALSE(plugins::HexDecode("0g00", out));
    // Encodes the buffer after three refused decodes, so it must still hold 0A FF.
    EXPECT_EQ(plugins::HexEncode(out.data(), out.size()), "0aff");
}

TEST(Ed25519, VerifiesDetachedSignaturesAndRejectsChanges) {
    // sodium_init gives 1 when the library was already set up, so both 0 and 1 are fine.
    ASSERT_GE(sodium_init(), 0);
    plugins::PublicKey key;
    unsigned char secret[crypto_sign_SECRETKEYBYTES];
    const unsigned char seed[crypto_sign_SEEDBYTES] = {7};
    crypto_sign_seed_keypair(key.data(), secret, seed);
    const std::string message = "signed bytes";
    plugins::Signature signature;
    crypto_sign_detached(signature.data(), nullptr, reinterpret_cast<const unsigned char*>(message.data()),
                         message.size(), secret);
    const auto* bytes = reinterpret_cast<const uint8_t*>(message.data());
    EXPECT_TRUE(plugins::Ed25519VerifyDetached(key, bytes, message.size(), signature));
    EXPECT_FALSE(plugins::Ed25519VerifyDetached(key, bytes, message.size() - 1, signature));
    // A null pointer is refused when the length says there are bytes; the last check accepts it
    // with length 0.
    EXPECT_FALSE(plugins::Ed25519VerifyDetached(key, nullptr, message.size(), signature));
    plugins::Signature changed = signature;
    changed[63] ^= 0x01;
    EXPECT_FALSE(plugins::Ed25519VerifyDetached(key, bytes, message.size(), changed));
    plugins::PublicKey otherKey = key;
    otherKey[0] ^= 0x01;
    EXPECT_FALSE(plugins::Ed25519VerifyDetached(otherKey, bytes, message.size(), signature));

    // Overwrites the signature with that of an empty message, so checks on the first message must
    // come before this.
    crypto_sign_detached(signature.data(), nullptr, nullptr, 0, secret);
    EXPECT_TRUE(plugins::Ed25519VerifyDetached(key, nullptr, 0, signature));
}

// The id is "ed25519:" and 32 hex digits, which are 16 of the hash's 32 bytes.
TEST(Ed25519, KeyIdIsTheFirstHalfOfTheKeysSha256) {
    plugins::PublicKey key{};
    for (size_t i = 0; i < key.size(); ++i)
        key[i] = static_cast<uint8_t>(i);
    // sha256 of the bytes 00..1f, first 16 bytes
    EXPECT_EQ(plugins::PublisherKeyId(key), "ed25519:630dcd2966c4336691125448bbb25b4f");
}

TEST(SignatureSelfTest, Passes) {
    // Filled beforehand to show that a passing test clears the message.
    std::string message = "stale";
    EXPECT_TRUE(plugins::SignatureSelfTest(message)) << message;
    EXPECT_TRUE(message.empty());
}

}  // namespace
