// The files the engine keeps large stream data of copied annotations in (a big image of a
// stamp, a video), which the annotation XML of the clipboard and of the undo steps names:
// a folder of this run that only the user can read, removed with everything in it when the
// program ends. Registered with the engine while it runs.
#pragma once

#include <QTemporaryDir>

#include <string>

#include "IPDF_SysCallbacks.h"

class EngineStreamFiles : public IPDF_SysCallbacks {
public:
    EngineStreamFiles();

    const char16_t* GetExportFolder(const char16_t* prefix) override;
    void Reserved1() override {}
    void Reserved2() override {}
    // A new empty file of the folder, named after the prefix.
    const char16_t* GetExportFilePath(const char16_t* folder, const char16_t* prefix, int flags) override;

private:
    QTemporaryDir folder_;
    std::u16string folderText_;
    std::u16string fileText_;
};
