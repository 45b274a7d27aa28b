/*
 * Takes the file name before looking for the dot, so "/a.b/c" finds none and gives an empty title.
 */
#include "view/side-by-side/FileTitle.h"

#include <filesystem>
#include <string>

QString GetFileTitleFromPath(const QString& path) {
    const std::filesystem::path file(path.toStdString());
    if (!file.has_parent_path())
        return {};
    const std::string name = file.filename().string();
    const size_t dot = name.rfind('.');
    if (dot == std::string::npos)
        return {};
    return QString::fromStdString(name.substr(0, dot));
}
