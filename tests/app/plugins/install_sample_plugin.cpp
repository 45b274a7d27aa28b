// Installs the sample in-process plugin ("sample") and the sample task plugin
// ("sample-task") into a plugins folder, signed by a test publisher that the current user's
// trust store is told to trust, so that the program can be tried with them by hand:
// install_sample_plugin <plugins folder>
// With --importable <folder>, it makes instead <folder>/import-task: a task plugin signed by
// a publisher nobody trusts yet, carrying its own key, for "Import local plugin...".
#include <cstdio>
#include <filesystem>
#include <string>

#include <json/value.h>

#include "plugins/PublisherTrustStore.h"
#include "plugins/RunRequirements.h"
#include "test_signer.h"

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    if (argc == 3 && std::string(argv[1]) == "--importable") {
        const plugins_test::TestKey stranger(4);
        const fs::path folder = fs::path(argv[2]) / "import-task";
        fs::create_directories(folder / "bin");
        fs::copy_file(SAMPLE_TASK, folder / "bin/task", fs::copy_options::overwrite_existing);
        Json::Value manifest(Json::objectValue);
        manifest["id"] = "import-task";
        manifest["version"] = "1.0";
        manifest["class"] = "B";
        manifest["entry"]["exe"] = "bin/task";
        manifest["permissions"].append("read_input");
        manifest["publisher"]["id"] = "sample-publisher";
        manifest["publisher"]["public_key"] = stranger.PublicKeyText();
        plugins_test::WriteSignedManifest(folder, stranger, manifest, {"bin/task"});
        return 0;
    }
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <plugins folder> | --importable <folder>\n", argv[0]);
        return 2;
    }
    const plugins_test::TestKey publisher(2);
    const auto install = [&](const std::string& id, const char* pluginClass, const fs::path& program,
                             const std::string& entry) {
        const fs::path folder = fs::path(argv[1]) / id;
        fs::create_directories((folder / entry).parent_path());
        fs::copy_file(program, folder / entry, fs::copy_options::overwrite_existing);
        Json::Value manifest(Json::objectValue);
        manifest["id"] = id;
        manifest["version"] = "1.0";
        manifest["class"] = pluginClass;
        manifest["build_signature"] = plugins::kHostBuildSignature;
        manifest["entry"][std::string(pluginClass) == "A" ? "dll" : "exe"] = entry;
        plugins_test::WriteSignedManifest(folder, publisher, manifest, {entry});
    };
    install("sample", "A", fs::path(SAMPLE_PLUGIN_DIR) / "sample_plugin_0.so", "bin/sample.so");
    install("sample-task", "B", SAMPLE_TASK, "bin/task");
    std::string message;
    if (!plugins::AddUserPublisher(plugins::UserTrustStore(), publisher.KeyId(), publisher.PublicKeyText(), "",
                                   message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    return 0;
}
