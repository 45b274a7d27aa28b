#include "signed_file.h"

#include <algorithm>
#include <regex>

#include "engine/save/saved_pdf.h"
#include "support/test_env.h"
#include "support/tool_run.h"

namespace signer_test {

namespace {

std::string FromHex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// The length of the DER element at the start of der (0 when it is no definite-length element).
size_t DerLength(const std::string& der) {
    if (der.size() < 2)
        return 0;
    const auto byte = [&der](size_t i) { return static_cast<uint8_t>(der[i]); };
    if (byte(1) < 0x80)
        return 2 + byte(1);
    const size_t count = byte(1) & 0x7F;
    if (count == 0 || count > 4 || der.size() < 2 + count)
        return 0;
    size_t length = 0;
    for (size_t i = 0; i < count; ++i)
        length = (length << 8) | byte(2 + i);
    return 2 + count + length;
}

}  // namespace

std::vector<ByteRange> ByteRanges(const std::string& file) {
    static const std::regex kRange(R"(/ByteRange\s*\[\s*(\d+)\s+(\d+)\s+(\d+)\s+(\d+)\s*\])");
    std::vector<ByteRange> ranges;
    for (auto it = std::sregex_iterator(file.begin(), file.end(), kRange); it != std::sregex_iterator(); ++it)
        ranges.push_back({std::stoull((*it)[1]), std::stoull((*it)[2]), std::stoull((*it)[3]), std::stoull((*it)[4])});
    return ranges;
}

std::string SignedBytes(const std::string& file, const ByteRange& range) {
    return file.substr(range.start, range.firstLength) + file.substr(range.secondStart, range.secondLength);
}

std::string SignatureDer(const std::string& file, const ByteRange& range) {
    const size_t begin = range.start + range.firstLength + 1;
    const std::string der = FromHex(file.substr(begin, range.secondStart - 1 - begin));
    return der.substr(0, DerLength(der));
}

std::string PdfSigReport(const std::filesystem::path& path, const std::string& password) {
    std::vector<std::string> command = {"pdfsig"};
    if (!password.empty())
        command.insert(command.end(), {"-upw", password});
    command.push_back(path.string());
    return pelcaro_test::ToolOutputWithErrors(command);
}

int ValidSignatures(const std::string& report) {
    int count = 0;
    for (size_t at = report.find("Signature is Valid."); at != std::string::npos;
         at = report.find("Signature is Valid.", at + 1))
        ++count;
    return count;
}

int CmsVerify(const std::string& signedBytes, const std::string& der) {
    const auto folder = pelcaro_test::NewTempFolder("cms");
    pelcaro_test::WriteFile(folder / "data.bin", signedBytes);
    pelcaro_test::WriteFile(folder / "signature.der", der);
    return pelcaro_test::RunTool({"openssl", "cms", "-verify", "-binary", "-inform", "DER", "-noverify", "-in",
                                  (folder / "signature.der").string(), "-content", (folder / "data.bin").string(),
                                  "-out", "/dev/null"});
}

std::string Asn1Parse(const std::string& der) {
    const auto folder = pelcaro_test::NewTempFolder("asn1");
    pelcaro_test::WriteFile(folder / "signature.der", der);
    std::string output;
    pelcaro_test::RunTool({"openssl", "asn1parse", "-inform", "DER", "-in", (folder / "signature.der").string()},
                          &output);
    return output;
}

}  // namespace signer_test
