// Installs the sample in-process plugin into a plugins folder, signed by a test publisher
// that the current user's trust store is told to trust, so that the program can be tried
// with it by hand: install_sample_plugin <plugins folder>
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
    const fs::path folder = fs::path(argv[1]) / "sample";
    fs::create_directories(folder / "bin");
    fs::copy_file(fs::path(SAMPLE_PLUGIN_DIR) / "sample_plugin_0.so", folder / "bin/sample.so",
                  fs::copy_options::overwrite_existing);
    Json::Value manifest(Json::objectValue);
    manifest["id"] = "sample";
    manifest["version"] = "1.0";
    manifest["class"] = "A";
    manifest["build_signature"] = plugins::kHostBuildSignature;
    manifest["entry"]["dll"] = "bin/sample.so";
    plugins_test::WriteSignedManifest(folder, publisher, manifest, {"bin/sample.so"});
    std::string message;
    if (!plugins::AddUserPublisher(plugins::UserTrustStore(), publisher.KeyId(), publisher.PublicKeyText(), "",
                                   message)) {
        std::fprintf(stderr, "%s\n", message.c_str());
        return 1;
    }
    return 0;
}
