// The engine's private folder for the image files of copied image objects: one per user,
// readable and writable by that user alone. Image-object XML travels on a clipboard that
// any program can write, so the reader trusts only files in this folder.
#pragma once

#include <filesystem>
#include <optional>

namespace pdsdk {

// $XDG_RUNTIME_DIR/pelcaro-engine, or pelcaro-engine-<uid> in the system's temporary folder;
// made when missing. Nothing when it cannot be made, or when what is there is not a folder
// of this user closed to everyone else.
std::optional<std::filesystem::path> EngineTempFolder();

// True when path names a regular file of this user directly inside the engine's folder
// (links are not followed).
bool IsEngineTempFile(const std::filesystem::path& path);

}  // namespace pdsdk
