// Installs the sample in-process plugin ("sample") and the sample task plugin
// ("sample-task") into a plugins folder, signed by a test publisher that the current user's
// trust store is told to trust, so that the program can be tried with them by hand:
// install_sample_plugin <plugins folder>
#include <cstdio>
#include <filesystem>
#include <string>

#include <json/value.h>

#include "plugins/PublisherTrustStore.h"
#include "plugins/RunRequirements.h"
#include "test_signer.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <plugins folder>\n", argv[0]);
        return 2;
    }
    namespace fs = std::filesystem;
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
