// The lowest program version and the build signature a plugin asks for.
#include <gtest/gtest.h>

#include <string>

#include "plugins/RunRequirements.h"

namespace {

TEST(RunRequirements, ParsesVersions) {
    // Leading blanks and a v in either case are skipped, absent parts become 0, and a fifth part
    // or a suffix such as "-beta" is ignored. Parts are decimal, so "0123" is 123. Each dot among
    // the first parts needs a number after it, hence "1..2" and "1." fail.
    struct Case {
        const char* text;
        bool ok;
        std::array<int, 4> version;
    } const cases[] = {
        {"1.2.3.4", true, {1, 2, 3, 4}},
        {"V2.0", true, {2, 0, 0, 0}},
        {"1.2-beta", true, {1, 2, 0, 0}},
        {"3.0.0.0123", true, {3, 0, 0, 123}},
        {"1.2.3.4.5", true, {1, 2, 3, 4}},
        {" v 7", true, {7, 0, 0, 0}},
        {"1..2", false, {}},
        {"beta", false, {}},
        {"", false, {}},
        {"1.", false, {}},
    };
    for (const Case& c : cases) {
        // The nines show that absent parts are really written as 0: "V2.0" must give 2, 0, 0, 0.
        std::array<int, 4> version{9, 9, 9, 9};
        EXPECT_EQ(plugins::ParseVersion4(c.text, version), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(version, c.version) << c.text;
        }
    }
}

TEST(RunRequirements, ComparesHostVersionAndBuildSignature) {
    // An empty minimum asks for nothing, and one that cannot be parsed is refused. 2.1.1 fails
    // because the host counts as 2.1.0.0. The build signature is compared for class A only,
    // exactly and with regard to case.
    struct Case {
        const char* minHost;
        const char* pluginClass;
        const char* build;
        const char* message;
    } const cases[] = {
        {"2.1", "A", plugins::kHostBuildSignature, ""},
        {"", "A", plugins::kHostBuildSignature, ""},
        {"2.1.1", "A", plugins::kHostBuildSignature, "Needs program version >= 2.1.1"},
        {"ten", "B", "", "Needs program version >= ten"},
        {"2.0.9", "B", "", ""},
        {"2.1", "A", "gcc12|cxx11abi-x86_64|qt6.5|intl",
         "The plugin's build signature does not match this program (needed gcc12|cxx11abi-x86_64|qt6.4|intl, the "
         "plugin has gcc12|cxx11abi-x86_64|qt6.5|intl)"},
        {"2.1", "A", "GCC12|cxx11abi-x86_64|qt6.4|intl",
         "The plugin's build signature does not match this program (needed gcc12|cxx11abi-x86_64|qt6.4|intl, the "
         "plugin has GCC12|cxx11abi-x86_64|qt6.4|intl)"},
        {"2.1", "A", "",
         "The plugin's build signature does not match this program (needed gcc12|cxx11abi-x86_64|qt6.4|intl, the "
         "plugin has none)"},
    };
    for (const Case& c : cases) {
        plugins::PluginManifest manifest;
        manifest.minHostVersion = c.minHost;
        manifest.pluginClass = c.pluginClass;
        manifest.buildSignature = c.build;
        // A successful check must clear the message, so it starts with text that would otherwise
        // remain.
        std::string message = "stale";
        EXPECT_EQ(plugins::CheckRunRequirements(manifest, "2.1.0.0000", message), std::string(c.message).empty())
            << c.minHost << " " << c.build;
        EXPECT_EQ(message, c.message);
    }
    // This overload takes no host version from the caller.
    plugins::PluginManifest current;
    current.pluginClass = "B";
    current.minHostVersion = "0.1";
    std::string message;
    EXPECT_TRUE(plugins::CheckRunRequirements(current, message)) << message;
}

}  // namespace
