// Which installed face answers a request for a Simplified-Chinese (GB2312) face that is not
// installed itself: the face rules of the font mapper, with KaiTi and FangSong looked up
// among the installed faces once and remembered.
#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

namespace pdsdk {

class ChineseFacePreference {
public:
    // The installed face whose name contains the English or the Chinese (UTF-8) name given;
    // empty when none is installed.
    using InstalledFaceFinder = std::function<std::string(std::string_view english, std::string_view chinese)>;

    explicit ChineseFacePreference(InstalledFaceFinder finder) : finder_(std::move(finder)) {}

    // The face to ask for: requested is the face name as bytes (GBK or UTF-8), weight 100 to
    // 900, pitchAndFamily the Windows flags (0x10: roman, a face with serifs).
    std::string Choose(std::string_view requested, int weight, int pitchAndFamily);

private:
    std::string Remembered(std::optional<std::string>& slot, std::string_view english, std::string_view chinese);

    InstalledFaceFinder finder_;
    std::mutex mutex_;
    std::optional<std::string> kaiTi_;
    std::optional<std::string> fangSong_;
};

// The face names of the rules, as fontconfig knows them.
inline constexpr std::string_view kFaceSimSun = "SimSun";
inline constexpr std::string_view kFaceSimHei = "SimHei";
inline constexpr std::string_view kFaceYaHei = "\xE5\xBE\xAE\xE8\xBD\xAF\xE9\x9B\x85\xE9\xBB\x91";  // 微软雅黑

}  // namespace pdsdk
