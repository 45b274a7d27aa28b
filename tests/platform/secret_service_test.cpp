// The desktop's secret store through the Secret Service API: against a real keyring on a
// private bus, and where no service answers.
#include <gtest/gtest.h>

#include <string>

#include "platform/secrets/SecretService.h"
#include "private_keyring.h"

namespace {

using platform::crypto::SecretText;
using platform::secrets::SecretKey;
using platform::secrets::SecretOutcome;

// The two keys share their first part and differ only in the item attribute, so a lookup or clear
// that ignored attributes would mix them up.
const SecretKey kFirst{"org.pelcaro.Test", {{"item", "first"}}};
const SecretKey kSecond{"org.pelcaro.Test", {{"item", "second"}}};

SecretText Text(const std::string& text) { return SecretText(text.data(), text.size()); }

// Checks the outcome here and returns the text by its length, so callers compare only strings.
// When nothing is found, found stays empty and the result is "".
std::string Lookup(const SecretKey& key, SecretOutcome expected = SecretOutcome::Done) {
    SecretText found;
    EXPECT_EQ(platform::secrets::LookupSecret(key, found), expected);
    return std::string(found.CString(), found.Length());
}

TEST(SecretService, StoresFindsReplacesAndClearsInARealKeyring) {
    // Has to outlive every call below, as they are meant to reach this keyring and not the
    // desktop's own.
    const pelcaro_test::PrivateKeyring keyring;
    ASSERT_TRUE(keyring.Problem().isEmpty()) << keyring.Problem().toStdString();
    EXPECT_TRUE(platform::secrets::SecretServiceAnswers());
    EXPECT_EQ(Lookup(kFirst, SecretOutcome::NotFound), "");

    ASSERT_EQ(platform::secrets::StoreSecret(kFirst, "first", Text("one")), SecretOutcome::Done);
    ASSERT_EQ(platform::secrets::StoreSecret(kSecond, "second", Text("two")), SecretOutcome::Done);
    EXPECT_EQ(Lookup(kFirst), "one");
    EXPECT_EQ(Lookup(kSecond), "two");
    // Storing under a key that exists replaces the value: the lookup then gives the new text, with
    // no second entry in its way.
    ASSERT_EQ(platform::secrets::StoreSecret(kFirst, "first", Text("one again")), SecretOutcome::Done);
    EXPECT_EQ(Lookup(kFirst), "one again");

    EXPECT_EQ(platform::secrets::ClearSecret(kFirst), SecretOutcome::Done);
    EXPECT_EQ(Lookup(kFirst, SecretOutcome::NotFound), "");
    EXPECT_EQ(Lookup(kSecond), "two") << "clearing one secret leaves the others";
    EXPECT_EQ(platform::secrets::ClearSecret(kFirst), SecretOutcome::Done) << "nothing to clear is no failure";
}

TEST(SecretService, WhereNoServiceAnswersEveryCallSaysSo) {
    // Comes before the first call, so that all of them meet a bus without a secret service.
    pelcaro_test::UseSessionBusWithNoOneOnIt();
    EXPECT_FALSE(platform::secrets::SecretServiceAnswers());
    EXPECT_EQ(platform::secrets::StoreSecret(kFirst, "first", Text("one")), SecretOutcome::Unavailable);
    EXPECT_EQ(Lookup(kFirst, SecretOutcome::Unavailable), "");
    // With a service present, clearing a missing secret is Done; here it is Unavailable. A caller
    // can thus tell nothing to clear from nobody to ask.
    EXPECT_EQ(platform::secrets::ClearSecret(kFirst), SecretOutcome::Unavailable);
}

}  // namespace
