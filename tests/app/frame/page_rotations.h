// The rotation of each page of a file as the engine reads it: what a save or a copy wrote.
#pragma once

#include <QString>

#include <filesystem>
#include <vector>

#include "IPDF_Document.h"
#include "IPDF_Page.h"
#include "pdsdk.h"
#include "support/engine_handles.h"

// {-1} when the file does not open (with that password).
inline std::vector<int> Rotations(const std::filesystem::path& path, const char* password = nullptr) {
    const pelcaro_test::DocumentPtr document(PDSDK_NewDocument());
    const std::u16string wide = QString::fromStdString(path.string()).toStdU16String();
    int result = document->LoadFromFileW(wide.c_str(), 0);
    if (result == kLoadPassword && password) {
        document->SetPassword(password);
        result = document->LoadFromFileW(wide.c_str(), 0);
    }
    std::vector<int> rotations;
    if (result == kLoadSuccess) {
        for (int i = 0; i < document->GetPageCount(); ++i) {
            const pelcaro_test::Released<IPDF_Page> page(document->LoadPage(i));
            rotations.push_back(page ? page->GetRotation() : -1);
        }
    } else {
        rotations.push_back(-1);
    }
    return rotations;
}

inline std::vector<int> Rotations(const QString& path, const char* password = nullptr) {
    return Rotations(std::filesystem::path(path.toStdString()), password);
}
