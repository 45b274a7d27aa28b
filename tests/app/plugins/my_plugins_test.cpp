// The user's own plugins: which owned plugins are offered, the background fetch against a
// loopback service (with the revocation refresh, at most one fetch every five minutes), and
// what the answers to the install prompts do to the install state.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>
#include <QTest>

#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <json/value.h>
#include <json/writer.h>

#include "../cloud/silent_service.h"
#include "../ui/qt_app.h"
#include "plugins/FileDigest.h"
#include "plugins/PluginInstallState.h"
#include "plugins/RevocationList.h"
#include "plugins/RunRequirements.h"
#include "plugins/catalog/MyPluginsFetch.h"
#include "plugins/install/PackInstall.h"
#include "plugins/ui/PluginOfferFlow.h"
#include "support/loopback_service.h"
#include "support/test_env.h"
#include "test_signer.h"

namespace {

namespace fs = std::filesystem;
using plugins_test::OneLineText;

// A fixed clock keeps the retry times exact: a retryAfter of kNow + 1 is still in the future,
// while one equal to kNow has been reached.
constexpr int64_t kNow = 1780000000;

// Builds an entry that passes the filter as it stands, so a test can spoil one field and know why
// the entry vanished. The library digest (64 times 'a') differs from the pack digest (64 times
// 'c'), so a mix-up of the two would show in the declined and installed cases.
Json::Value Owned(const std::string& name, const std::string& sha256 = std::string(64, 'a')) {
    Json::Value entry(Json::objectValue);
    entry["name"] = name;
    entry["version"] = "2.0";
    entry["explain"] = "Does " + name;
    entry["pack_file"] = "/client/plugins/packs/" + name + ".tar";
    entry["pack_sha256"] = std::string(64, 'c');
    entry["pack_descriptor"]["name"] = name;
    entry["pack_descriptor"]["version"] = "2.0";
    entry["sha256"] = sha256;
    entry["pack_size"] = 1234;
    entry["abi"] = 9;
    entry["build_signature"] = plugins::kHostBuildSignature;
    return entry;
}

std::string List(const std::vector<Json::Value>& entries) {
    Json::Value list(Json::objectValue);
    // Set as an array explicitly, because a fresh Json::Value member is null and would be written
    // as null if entries were empty.
    list["plugins"] = Json::Value(Json::arrayValue);
    for (const Json::Value& entry : entries)
        list["plugins"].append(entry);
    return OneLineText(list);
}

// Keeps the order of the offers, so a comparison with the result checks the order as well as the
// selection.
std::vector<std::string> Names(const std::vector<plugins::PluginOffer>& offers) {
    std::vector<std::string> names;
    for (const plugins::PluginOffer& offer : offers)
        names.push_back(offer.name);
    return names;
}

// Gives each test its own program and state folders and one fixed time. The install state on disk
// links the helpers to the code under test: Record changes plugins.state.json, and the next parse
// or fetch with the same filter sees the change.
class MyPlugins : public testing::Test {
protected:
    MyPlugins() {
        filter = {pelcaro_test::NewTempFolder("mine-program"), pelcaro_test::NewTempFolder("mine-state"), kNow};
    }
    // Loads the stored state before the edit and saves the whole of it afterwards, so records
    // written by earlier calls survive. It returns void because ASSERT_TRUE can only be used in a
    // function without a result.
    void Record(const std::string& id, const std::function<void(plugins::PluginStateRecord&)>& edit) {
        plugins::PluginInstallState state;
        state.Load(filter.stateFolder / "plugins.state.json");
        edit(state.Get(id));
        ASSERT_TRUE(state.Save(filter.stateFolder / "plugins.state.json"));
    }
    plugins::OfferFilter filter;
};

// Each entry that must be left out differs from a good one in a single respect, so a wrongly
// offered name points at the rule that failed. The borderline entries that must stay are in the
// same list.
TEST_F(MyPlugins, OnlyOwnedPluginsThatFitAndWereNotAskedAreOffered) {
    // Puts a library at installed/installed.so below the program's plugins and takes its real
    // digest, because an entry counts as installed when its sha256 matches that file.
    const std::string installedSha = [&] {
        const fs::path library = filter.programPlugins / "installed" / "installed.so";
        pelcaro_test::WriteFile(library, "library");
        return plugins::FileSha256Hex(library);
    }();
    // The entry carries the installed digest in capitals, so it is recognised only if digests are
    // compared without regard to case. The declined entry tests the same with a stored 'D' against
    // an offered 'd'.
    std::string upper = installedSha;
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char may hold.
    for (char& c : upper)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Record("declined", [](plugins::PluginStateRecord& r) { r.declinedSha = std::string(64, 'D'); });
    // One second in the future holds the offer back; the next record, due exactly at kNow, no
    // longer does. The comparison therefore has to let an equal time through.
    Record("waiting", [](plugins::PluginStateRecord& r) { r.retryAfter = kNow + 1; });
    Record("waited", [](plugins::PluginStateRecord& r) { r.retryAfter = kNow; });
    // The declined digest is all 'e' but the entry offers all 'a', so the refusal concerns another
    // build and must not hide this one.
    Record("rebuilt", [](plugins::PluginStateRecord& r) { r.declinedSha = std::string(64, 'e'); });

    Json::Value noPackFile = Owned("no-pack-file");
    noPackFile.removeMember("pack_file");
    // Everything but the name is good here, and the name begins with a digit.
    Json::Value badName = Owned("9lives");
    Json::Value otherAbi = Owned("other-abi");
    otherAbi["abi"] = 8;
    Json::Value noAbi = Owned("no-abi");
    noAbi.removeMember("abi");
    Json::Value textAbi = Owned("text-abi");
    // The right number as text is not accepted in place of the number 9.
    textAbi["abi"] = "9";
    // Unlike the digests, the build signature has to match in case too. The constant must contain
    // a lower-case letter for this entry to differ from a good one.
    std::string shouted = plugins::kHostBuildSignature;
    for (char& c : shouted)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    Json::Value otherCase = Owned("other-case");
    otherCase["build_signature"] = shouted;
    Json::Value untitled = Owned("untitled");
    Json::Value titled = Owned("titled");
    titled["title"] = "Titled One";

    // The last element, a bare number, is no object; it has to be skipped without an exception and
    // without losing the good entries before it.
    const std::vector<plugins::PluginOffer> offers = plugins::ParseMyPluginsList(
        List({noPackFile, badName, otherAbi, noAbi, textAbi, otherCase, Owned("installed", upper),
              Owned("declined", std::string(64, 'd')), Owned("waiting"), Owned("waited"), Owned("rebuilt"), untitled,
              titled, Json::Value(3)}),
        filter);
    // The survivors keep the order of the service's list, which the index checks below rely on.
    EXPECT_EQ(Names(offers), (std::vector<std::string>{"waited", "rebuilt", "untitled", "titled"}));
    ASSERT_EQ(offers.size(), 4u);
    // Without a title in the entry, the plugin's name takes its place.
    EXPECT_EQ(offers[2].title, "untitled");
    EXPECT_EQ(offers[3].title, "Titled One");
    EXPECT_EQ(offers[3].explain, "Does titled");
    EXPECT_EQ(offers[3].packSize, 1234);
    // The descriptor is handed on as compact JSON text, not as a parsed value.
    EXPECT_EQ(offers[3].packDescriptor, R"({"name":"titled","version":"2.0"})");

    // Text that does not parse, and a "plugins" member that is an object instead of an array, both
    // give an empty list rather than an error.
    EXPECT_TRUE(plugins::ParseMyPluginsList("{not json", filter).empty());
    EXPECT_TRUE(plugins::ParseMyPluginsList(R"({"plugins":{}})", filter).empty());
}

// How long a fetch from the loopback service may take to reach the window.
constexpr int kFetchPatienceMs = 5000;

// Follows one fetch from the service to the window, then repeats it under conditions that must
// deliver nothing. The request counts build on each other, so a fetch added in the middle changes
// the numbers expected further down.
TEST_F(MyPlugins, TheFetchRefreshesRevocationsAndHandsTheOffersToTheWindowOnce) {
    EnsureQtApplication();
    const plugins_test::TestKey root(1);
    pelcaro_test::LoopbackService service;
    Json::Value revocations(Json::objectValue);
    revocations["sequence"] = 7;
    revocations["revoked"] = Json::Value(Json::arrayValue);
    // Signed only once the fields are complete, since a later change would no longer match the
    // signature.
    root.Sign(revocations);
    service.Set("GET", "/api/v1/client/plugins/revocations", {200, "application/json", OneLineText(revocations)});
    service.Set("GET", "/api/v1/client/plugins/mine", {200, "application/json", List({Owned("offered")})});
    plugins::MyPluginsFetchSetting setting{{QString::fromStdString(service.BaseUrl()), QStringLiteral("T0k"),
                                            QStringLiteral("1.2.3.0004"), QStringLiteral("linux"), 5000},
                                           filter,
                                           filter.stateFolder / "plugin-revocations.json",
                                           root.AsRoots()};
    QObject window;
    std::vector<std::vector<std::string>> delivered;
    // Adds one element for each delivery, so the size of delivered counts the calls as well as
    // keeping what they brought.
    const auto ready = [&](std::vector<plugins::PluginOffer> offers) { delivered.push_back(Names(offers)); };

    ASSERT_TRUE(plugins::StartMyPluginsFetch(&window, true, setting, ready));
    // qWaitFor runs the event loop while it waits. The offers arrive as an event posted to the
    // window, so a plain sleep would never see them.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !delivered.empty(); }, kFetchPatienceMs))
        << "the offers reaching the window";
    EXPECT_EQ(delivered.front(), std::vector<std::string>{"offered"});
    // The second argument is what forces a fetch: without it the call is refused, as the last one
    // has only just run.
    EXPECT_FALSE(plugins::StartMyPluginsFetch(&window, false, setting, ready));  // within five minutes
    // The request log is read only after the fetch has ended. The two entries then show that the
    // refused start asked nothing and that the revocations are fetched before the plugin list.
    plugins::WaitForMyPluginsFetch();
    const auto requests = service.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].path, "/api/v1/client/plugins/revocations");
    EXPECT_EQ(requests[1].path, "/api/v1/client/plugins/mine");
    for (const auto& request : requests) {
        EXPECT_EQ(request.params.at("version"), "1.2.3.0004");
        EXPECT_EQ(request.params.at("platform"), "linux");
    }
    EXPECT_EQ(requests[1].Header("Authorization"), "Bearer T0k");
    plugins::RevocationList stored;
    std::string error;
    // Loading the stored file with the same root shows that the signed list was saved in a form
    // that still verifies.
    EXPECT_EQ(plugins::LoadRevocationList(setting.revocationList, root.AsRoots(), stored, error),
              plugins::RevocationStatus::Loaded)
        << error;

    // A forced fetch runs at once; when every plugin is filtered nothing reaches the window,
    // and a window gone before the answer gets nothing either.
    Record("offered", [](plugins::PluginStateRecord& r) { r.declinedSha = std::string(64, 'a'); });
    // The wait must come before the refusal is cleared below: the running fetch reads the install
    // state, and clearing it too early could let the offer through.
    ASSERT_TRUE(plugins::StartMyPluginsFetch(&window, true, setting, ready));
    plugins::WaitForMyPluginsFetch();
    Record("offered", [](plugins::PluginStateRecord& r) { r.declinedSha.clear(); });
    {
        // The fetch ends while this object still lives, but its events are not processed before
        // the scope closes. Qt drops events posted to a destroyed object, so the offers are lost
        // with it.
        QObject shortLived;
        ASSERT_TRUE(plugins::StartMyPluginsFetch(&shortLived, true, setting, ready));
        plugins::WaitForMyPluginsFetch();
    }
    // The fetches have ended: what they posted to the window arrives now.
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(delivered.size(), 1u);
    // Three fetches asked for the list: the first, the filtered one and the one for the
    // short-lived window. Only the first of them delivered.
    EXPECT_EQ(service.RequestsTo("/api/v1/client/plugins/mine").size(), 3u);

    // Without a session nothing is asked of the service.
    setting.service.sessionToken.clear();
    // The start still succeeds without a token, but the total stays at six requests, two for each
    // of the three earlier fetches.
    ASSERT_TRUE(plugins::StartMyPluginsFetch(&window, true, setting, ready));
    plugins::WaitForMyPluginsFetch();
    EXPECT_EQ(service.Requests().size(), 6u);
}

// The answers to the prompts, played against the install state: "Later" at the offer asks
// again next time, "Not now" declines these builds, a failed download is told with the
// plugin's title, "Later" drops the ready packs.
// The program's exit stops a fetch that a silent service holds: it neither waits for the
// service nor offers anything.
TEST_F(MyPlugins, StoppingAFetchFromASilentServiceEndsItAtOnce) {
    EnsureQtApplication();
    pelcaro_test::SilentService silent;
    // The timeout of 60000 ms lies far above the five seconds allowed below, so a stop that sat
    // out the request would fail the test. No roots are given, as no revocation list ever arrives.
    const plugins::MyPluginsFetchSetting setting{{QString::fromStdString(silent.BaseUrl()), QStringLiteral("T0k"),
                                                  QStringLiteral("1.2.3.0004"), QStringLiteral("linux"), 60000},
                                                 filter,
                                                 filter.stateFolder / "plugin-revocations.json",
                                                 {}};
    QObject window;
    bool offered = false;
    ASSERT_TRUE(plugins::StartMyPluginsFetch(&window, true, setting,
                                             [&](std::vector<plugins::PluginOffer>) { offered = true; }));
    // Waits for the connection so that the stop meets a request already under way and not a fetch
    // that has yet to begin.
    ASSERT_TRUE(QTest::qWaitFor([&] { return silent.Accepted() == 1; }, kFetchPatienceMs))
        << "the fetch connecting to the silent service";
    const auto start = std::chrono::steady_clock::now();
    plugins::StopMyPluginsFetch();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5)) << "stopping waited for the service";
    // The fetches have ended: what they posted to the window arrives now.
    QCoreApplication::sendPostedEvents();
    EXPECT_FALSE(offered);
    EXPECT_FALSE(std::filesystem::exists(setting.revocationList));
}

TEST_F(MyPlugins, TheAnswersToThePromptsDecideWhatHappensToTheOffers) {
    EnsureQtApplication();
    const plugins::InstallerPlaces places{filter.stateFolder, plugins::PacksFolderIn(filter.stateFolder),
                                          filter.programPlugins, pelcaro_test::NewTempFolder("mine-user")};
    plugins::PluginInstaller installer(places, {});
    const std::vector<plugins::PluginOffer> offers =
        plugins::ParseMyPluginsList(List({Owned("first"), Owned("second")}), filter);
    ASSERT_EQ(offers.size(), 2u);

    std::vector<std::string> steps;
    std::vector<PromptAnswer> answers;
    OfferFlowSteps flow;
    // Takes the answers from the front of the queue. A round must queue at least as many as the
    // flow asks for, because front() on an empty vector is undefined.
    flow.prompt = [&](PromptMode mode, const std::vector<MyPluginEntry>& entries) {
        steps.push_back("prompt " + std::to_string(static_cast<int>(mode)) + " " + std::to_string(entries.size()));
        const PromptAnswer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    };
    // Fails for "second" and, for "first", leaves what a finished download leaves: the pack in the
    // packs folder and its path in the stored state as pending.
    flow.download = [&](const plugins::PluginOffer& offer, std::string& error) {
        steps.push_back("download " + offer.name);
        if (offer.name == "second") {
            error = "not verified";
            return false;
        }
        const fs::path pack = plugins::PackPathFor(places.packsFolder, offer.name);
        pelcaro_test::WriteFile(pack, "pack");
        plugins::PluginInstallState state;
        state.Load(filter.stateFolder / "plugins.state.json");
        state.Get(offer.name).pending.packPath = pack.string();
        state.Save(filter.stateFolder / "plugins.state.json");
        return true;
    };
    flow.warn = [&](const QString& message) { steps.push_back("warn " + message.toStdString()); };
    flow.closeProgram = [&] { steps.push_back("close"); };

    // A single answer is enough here, since putting the offer off ends the flow before any
    // download. Nothing is recorded, so both plugins are offered again.
    answers = {PromptAnswer::Later};
    OfferMyPlugins(offers, installer, flow);
    EXPECT_EQ(Names(plugins::ParseMyPluginsList(List({Owned("first"), Owned("second")}), filter)),
              (std::vector<std::string>{"first", "second"}));

    // The refusal is stored by digest: the same builds disappear from the list, while "first" with
    // a digest of all 'b' is offered.
    answers = {PromptAnswer::NotNow};
    OfferMyPlugins(offers, installer, flow);
    EXPECT_TRUE(plugins::ParseMyPluginsList(List({Owned("first"), Owned("second")}), filter).empty());
    EXPECT_EQ(Names(plugins::ParseMyPluginsList(List({Owned("first", std::string(64, 'b'))}), filter)),
              std::vector<std::string>{"first"})
        << "a new build of a declined plugin is offered";

    Record("first", [](plugins::PluginStateRecord& r) { r.declinedSha.clear(); });
    Record("second", [](plugins::PluginStateRecord& r) { r.declinedSha.clear(); });
    steps.clear();
    // Accepts the offer, then puts off the install. Both downloads are tried, the failure of
    // "second" is told, and the second prompt lists one entry because only "first" is ready.
    answers = {PromptAnswer::Accept, PromptAnswer::Later};
    OfferMyPlugins(offers, installer, flow);
    EXPECT_EQ(steps, (std::vector<std::string>{"prompt 0 2", "download first", "download second",
                                               "warn second\n\nnot verified", "prompt 1 1"}));
    EXPECT_FALSE(fs::exists(plugins::PackPathFor(places.packsFolder, "first")));
    EXPECT_EQ(Names(plugins::ParseMyPluginsList(List({Owned("first")}), filter)), std::vector<std::string>{"first"});

    steps.clear();
    // With both prompts accepted the flow ends by closing the program, and the pack has to stay in
    // place for the install run that follows.
    answers = {PromptAnswer::Accept, PromptAnswer::Accept};
    OfferMyPlugins(offers, installer, flow);
    EXPECT_EQ(steps.back(), "close");
    EXPECT_TRUE(fs::exists(plugins::PackPathFor(places.packsFolder, "first")));
}

}  // namespace
