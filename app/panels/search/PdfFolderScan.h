// The PDF files of a folder and of every folder below it.
#pragma once

#include <atomic>
#include <filesystem>
#include <vector>

// Every file whose name ends in ".pdf" in any case, folder by folder in name order, each
// folder's files before its subfolders. A folder is entered and a file listed once however
// many links lead to it, so a link back to a folder above loops nowhere. Folders that cannot be
// read are passed over. The walk ends early when the flag is set.
std::vector<std::filesystem::path> PdfFilesUnder(const std::filesystem::path& folder, const std::atomic<bool>& stop);

// Whether the name ends in ".pdf", in any case.
bool HasPdfExtension(const std::filesystem::path& file);
