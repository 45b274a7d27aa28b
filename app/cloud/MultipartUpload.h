// A multipart/form-data POST whose last part is a local file, streamed from disk in
// 65536-byte chunks with its whole length announced first. The conversion, translation and
// workspace-session uploads send their forms this way.
#pragma once

#include <QString>

#include <string>
#include <utility>
#include <vector>

class IPDF_Progress;

namespace cloud {

class ErrorOutputs;
class HttpRequest;

struct MultipartForm {
    std::string boundary;
    std::vector<std::pair<std::string, std::string>> fields;  // name and value, UTF-8, in order
    std::string fileName;                                     // the "file" part's file name, UTF-8
    std::string fileContentType;
};

// The form's bytes before and after the file's bytes.
std::string MultipartHead(const MultipartForm& form);
std::string MultipartClosing(const MultipartForm& form);

// The opened request gets "Accept: application/json" and the form's content type, and sends
// the form with the file. After each chunk read the progress object is asked IsCancelled
// (true stops the upload with kind 13 and an empty text) and, once it is sent, told the share
// of the file sent (0 to 100). True when the status can be read.
bool SendMultipartFile(HttpRequest& request, const MultipartForm& form, const QString& filePath,
                       IPDF_Progress* progress, ErrorOutputs& errors);

// Kind 1 unless the file can be read and is not empty.
bool IsReadableNonEmptyFile(const QString& filePath);

}  // namespace cloud
