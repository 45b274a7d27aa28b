/*
 * Picks a face name by testing the requested name for known names in a fixed order, falling back
 * to a choice by weight and serif flag. KaiTi and FangSong pass through a lookup whose answer is
 * kept per object; the other answers are fixed names.
 */
#include "core/fonts/chinese_font_preference.h"

#include "core/fonts/font_names.h"
#include "core/name_text.h"

namespace pdsdk {
namespace {

constexpr int kBoldWeightAbove = 550;
constexpr int kRomanFlag = 0x10;

}  // namespace

std::string ChineseFacePreference::Choose(std::string_view requested, int weight, int pitchAndFamily) {
    // Weight 700 with flags 0 gives SimHei; weight 700 with flag 0x10, or a weight of exactly 550,
    // gives SimSun.
    const std::string_view byWeight =
        weight > kBoldWeightAbove && !(pitchAndFamily & kRomanFlag) ? kFaceSimHei : kFaceSimSun;
    if (requested.empty())
        return std::string(byWeight);
    // Chinese names, in GBK or UTF-8, become the English names the rules test.
    const std::string face = MapChineseFamilyName(requested);
    if (Contains(face, "KaiTi"))
        return Remembered(kaiTi_, "KaiTi", "\xE6\xA5\xB7");  // 楷
    if (Contains(face, "FangSong"))
        return Remembered(fangSong_, "FangSong", "\xE4\xBB\xBF\xE5\xAE\x8B");  // 仿宋
    if (Contains(face, "SimSun"))
        return std::string(kFaceSimSun);
    if (Contains(face, "YaHei"))
        return std::string(kFaceYaHei);
    for (const std::string_view name : {"DengXian", "YouYuan", "SimHei"}) {
        if (Contains(face, name))
            return std::string(name);
    }
    return std::string(byWeight);
}

std::string ChineseFacePreference::Remembered(std::optional<std::string>& slot, std::string_view english,
                                              std::string_view chinese) {
    // Held while the finder runs, so the finder must not ask this object for a KaiTi or FangSong
    // face.
    std::lock_guard<std::mutex> guard(mutex_);
    if (!slot) {
        std::string installed = finder_ ? finder_(english, chinese) : std::string();
        // A miss is remembered as SimSun, so the finder is not asked again.
        slot = installed.empty() ? std::string(kFaceSimSun) : std::move(installed);
    }
    return *slot;
}

}  // namespace pdsdk
