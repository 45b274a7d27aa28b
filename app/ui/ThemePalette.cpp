#include "ui/ThemePalette.h"

#include <array>
#include <optional>

#include "ui/ThemeColor.h"

namespace {

// One way of computing a colour. Plain colours are given as RRGGBB (opaque) or AARRGGBB.
struct Expr {
    enum Kind : uint8_t {
        None,
        Const,
        Blend,
        BlendSlot,
        Accent,
        Hover,
        AccentAlpha,
        Copy,
        OnAccent,
        AccentFill,
        AccentFillHover,
        AccentInk
    };
    Kind kind = None;
    uint32_t value = 0;  // colour, blend base or alpha
    float factor = 0.0f;
    int slot = 0;
};

// A colour slot's rule: its value in default light, in tinted light (None: as in default
// light) and in dark (None: as in tinted light).
struct Rule {
    int slot;
    Expr light;
    Expr tinted;
    Expr dark;
};

constexpr uint32_t kWhiteText = 0xFFFFFFFFu;
constexpr uint32_t kDarkText = 0xFF1B1C20u;
constexpr uint32_t kBlack = 0xFF000000u;
// The text of primary buttons in light, the darker of the two themes' white texts on the accent.
constexpr uint32_t kPrimaryButtonText = 0xFFF9F9F9u;
// Secondary text (hints, sizes, dates, help lines): readable on the window, the panels and the
// controls' white or dark fields, and the accent-washed fill of a chosen card.
constexpr uint32_t kSecondaryLight = 0x606060;
constexpr uint32_t kSecondaryDark = 0xB0B5BA;
// How much of the accent a chosen row or chip mixes into the background under accent text.
constexpr float kAccentWash = 0.20f;

// White when it reads on the fill, else the dark text.
uint32_t ReadableOn(uint32_t fill) { return theme_color::ReadableOver(kWhiteText, kDarkText, fill); }

constexpr uint32_t Opaque(uint32_t c) { return c > 0xFFFFFFu ? c : (0xFF000000u | c); }
constexpr Expr C(uint32_t c) { return {Expr::Const, Opaque(c)}; }
constexpr Expr T(uint32_t base, float f) { return {Expr::Blend, Opaque(base), f}; }
constexpr Expr TS(int slot, float f) { return {Expr::BlendSlot, 0, f, slot}; }
constexpr Expr kSame{};

// A background, line or fill: a light grey, tinted by its own grey, dark by a dark grey.
constexpr Rule Bg(int s, uint32_t light, float tint, uint32_t dark, float darkTint) {
    return {s, C(light), T(light, tint), T(dark, darkTint)};
}
// The same with a tinted base other than the default grey.
constexpr Rule BgT(int s, uint32_t light, uint32_t tintBase, float tint, uint32_t dark, float darkTint) {
    return {s, C(light), T(tintBase, tint), T(dark, darkTint)};
}
// Text and other colours that do not follow the accent: one value in light, one in dark.
constexpr Rule Txt(int s, uint32_t light, uint32_t dark) { return {s, C(light), kSame, C(dark)}; }
// Secondary text: the same readable grey everywhere.
constexpr Rule Secondary(int s) { return Txt(s, kSecondaryLight, kSecondaryDark); }
constexpr Rule Acc(int s) { return {s, {Expr::Accent}, kSame, kSame}; }
constexpr Rule Hov(int s) { return {s, {Expr::Hover}, kSame, kSame}; }
constexpr Rule AccA(int s, uint32_t alpha) { return {s, {Expr::AccentAlpha, alpha}, kSame, kSame}; }
// The accent darkened until white text reads on it: the fill of primary buttons and chosen tabs.
constexpr Rule AccFill(int s) { return {s, {Expr::AccentFill}, kSame, kSame}; }
constexpr Rule CopyOf(int s, int source) { return {s, {Expr::Copy, 0, 0.0f, source}, kSame, kSame}; }
constexpr Rule FromSlot(int s, int source, float f, float darkF) {
    return {s, TS(source, f), kSame, TS(source, darkF)};
}
// Tinted in light, the tinted value kept in dark.
constexpr Rule KeepTint(int s, uint32_t light, float tint) { return {s, C(light), T(light, tint), kSame}; }
// Unchanged in both light regimes; only dark replaces it.
constexpr Rule DarkOnly(int s, uint32_t light, Expr dark) { return {s, C(light), kSame, dark}; }

constexpr Rule kRules[] = {
    Bg(21, 0xF5F5F5, 0.08f, 0x202124, 0.18f),
    Txt(22, 0x339191A2, 0x33E8EAED),
    Bg(23, 0xEFEFEF, 0.16f, 0x3C4043, 0.16f),
    Acc(24),
    Hov(25),
    BgT(26, 0xF5F5F5, 0xFFFFFF, 0.08f, 0x202124, 0.16f),
    Bg(27, 0xF5F5F5, 0.08f, 0x202124, 0.18f),
    BgT(28, 0xE6E6E6, 0xEDEDED, 0.05f, 0x202124, 0.08f),
    Bg(29, 0xCFCFCF, 0.18f, 0x5F6368, 0.35f),
    Bg(30, 0xA7A7A7, 0.20f, 0x80868B, 0.40f),
    Bg(31, 0xEBEBEB, 0.07f, 0x292A2D, 0.14f),
    CopyOf(32, 31),
    Bg(33, 0xC9CBD3, 0.20f, 0x4F525B, 0.26f),
    // An unchosen radio button: an empty field in a ring that stands out from the window.
    Bg(34, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    Bg(35, 0x7C7F88, 0.20f, 0x8E939A, 0.20f),
    Bg(36, 0x5F626B, 0.20f, 0xA8ADB3, 0.20f),
    // A checked radio button or check box: the readable accent in light, the accent in dark.
    {37, {Expr::AccentFill}, kSame, {Expr::Accent}},
    CopyOf(38, 31),
    Bg(39, 0xB4B7C0, 0.20f, 0x5F6368, 0.30f),
    Bg(40, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Acc(41),
    Txt(42, 0x3D3D40, 0xE8EAED),
    Txt(43, 0xA7AAB2, 0x7A7E85),
    {44, {Expr::AccentFill}, kSame, {Expr::Accent}},
    Bg(45, 0xD6D8DE, 0.08f, 0x41444C, 0.10f),
    Bg(46, 0xE9EAEF, 0.03f, 0x2E3037, 0.04f),
    Txt(47, 0xFFFFFF, 0xFFFFFF),
    KeepTint(49, 0xF2F2F2, 0.06f),
    Bg(50, 0xE4E4E4, 0.10f, 0x3C4043, 0.24f),
    AccFill(51),
    {52, {Expr::AccentFillHover}, kSame, kSame},
    // A disabled primary button: the accent washed out in light, a plain grey in dark, where the
    // washed accent would read as a lit button.
    DarkOnly(53, 0x4C7479FF, T(0x3C4043, 0.10f)),
    Bg(54, 0xF2F2F2, 0.06f, 0x292A2D, 0.10f),
    Bg(55, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Txt(59, kPrimaryButtonText, 0xFFFFFF),
    Txt(60, kPrimaryButtonText, 0xFFFFFF),
    Txt(61, 0xF9F9F9, 0x7A7E85),
    Txt(62, 0x3D3D40, 0xE8EAED),
    Txt(63, 0x3D3D40, 0xE8EAED),
    Txt(64, 0xA7AAB2, 0x7A7E85),
    Bg(65, 0xF4F4F4, 0.08f, 0x3C4043, 0.18f),
    Bg(66, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    CopyOf(67, 31),
    Bg(68, 0xC9CBD3, 0.20f, 0x4F525B, 0.26f),
    Bg(69, 0xC9CBD3, 0.45f, 0x4F525B, 0.52f),
    Bg(70, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    Bg(71, 0xE9EAEF, 0.03f, 0x2E3037, 0.04f),
    Txt(72, 0x3D3D40, 0xE8EAED),
    Bg(73, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    Bg(74, 0xC9CBD3, 0.20f, 0x4F525B, 0.26f),
    Bg(75, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    FromSlot(76, 75, 0.12f, 0.16f),
    Acc(77),
    Txt(78, 0x3D3D40, 0xE8EAED),
    Txt(79, 0x3D3D40, 0xE8EAED),
    // Text on the accent of a chosen row: white, or dark where white would not stand out
    // from a light accent on the dark palette.
    DarkOnly(80, 0xFFFFFF, {Expr::OnAccent}),
    Txt(81, 0xA7AAB2, 0x7A7E85),
    CopyOf(83, 31),
    CopyOf(85, 31),
    CopyOf(88, 200),
    Acc(89),
    CopyOf(90, 208),
    FromSlot(91, 83, 0.08f, 0.12f),
    FromSlot(92, 83, 0.12f, 0.16f),
    CopyOf(93, 31),
    Bg(94, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    Bg(95, 0xC9CBD3, 0.20f, 0x4F525B, 0.26f),
    Bg(96, 0xC9CBD3, 0.45f, 0x4F525B, 0.52f),
    Txt(97, 0x3D3D40, 0xE8EAED),
    Txt(98, 0x3D3D40, 0xE8EAED),
    {99, {Expr::Copy, 0, 0.0f, 205}, kSame, T(0xFFFFFF, 0.70f)},
    {100, {Expr::Accent}, kSame, T(0xFFFFFF, 0.80f)},
    Bg(102, 0xC9CBD3, 0.20f, 0x4F525B, 0.26f),
    Bg(103, 0xC9CBD3, 0.45f, 0x4F525B, 0.52f),
    Acc(104),
    Bg(105, 0xD6D8DE, 0.08f, 0x41444C, 0.10f),
    Bg(106, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    Bg(107, 0xE9EAEF, 0.03f, 0x2E3037, 0.04f),
    Bg(108, 0xF0F1F5, 0.04f, 0x34363D, 0.05f),
    FromSlot(109, 106, 0.30f, 0.30f),
    Txt(110, 0x3D3D40, 0xE8EAED),
    Txt(111, 0xA7AAB2, 0x7A7E85),
    Txt(112, 0x6B6E76, 0xB0B5BA),
    CopyOf(120, 31),
    KeepTint(121, 0xF0F1F5, 0.04f),
    AccA(126, 0x80),
    Bg(127, 0xEBEBEB, 0.07f, 0x292A2D, 0.12f),
    Bg(128, 0xF5F5F5, 0.10f, 0x3C4043, 0.20f),
    Acc(129),
    Bg(130, 0xD1D1D1, 0.12f, 0x3C4043, 0.30f),
    Secondary(131),
    Txt(132, 0x3D3D3D, 0xE8EAED),
    DarkOnly(136, 0xD4D4D4, T(0x3C4043, 0.30f)),
    Bg(137, 0xF2F2F2, 0.06f, 0x292A2D, 0.10f),
    Bg(138, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Acc(139),
    Acc(140),
    Acc(143),
    Bg(144, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(145, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Bg(146, 0xF2F2F2, 0.06f, 0x292A2D, 0.10f),
    Bg(147, 0xC9CBD3, 0.45f, 0x4F525B, 0.52f),
    Acc(148),
    Acc(149),
    Bg(150, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(151, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    CopyOf(152, 208),
    Bg(153, 0xEBEBEB, 0.07f, 0x292A2D, 0.14f),
    Bg(154, 0xD1D1D1, 0.12f, 0x3C4043, 0.22f),
    Bg(155, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    Bg(156, 0xF5F5F5, 0.10f, 0x3C4043, 0.20f),
    Acc(157),
    Acc(158),
    Txt(159, 0x3D3D3D, 0xE8EAED),
    Secondary(160),
    Txt(161, 0x5B5B5B, 0x9AA0A6),
    {162, C(0x4CDFE3FC), kSame, T(0x292A2D, 0.10f)},
    Bg(163, 0xC9CBD3, 0.20f, 0x4F525B, 0.26f),
    Bg(164, 0xC9CBD3, 0.45f, 0x4F525B, 0.52f),
    Bg(165, 0xF2F2F2, 0.06f, 0x292A2D, 0.10f),
    Bg(166, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Acc(167),
    Txt(168, 0xFFFFFF, 0xFFFFFF),
    // The underline of a tab under the pointer is a faint accent, the chosen tab's the full
    // one: a hovered tab never reads as a second chosen tab.
    AccA(190, 0x4D),
    Acc(191),
    Bg(192, 0xDBDBDB, 0.12f, 0x3C4043, 0.22f),
    Acc(194),
    // The field a wrong password is reported in: a pale red in light, a dark red in dark, where
    // the secondary text on it still reads.
    DarkOnly(196, 0xFFF2F2, C(0x402A2E)),
    Txt(199, 0x242424, 0xE8EAED),
    Txt(200, 0x3D3D3D, 0xE8EAED),
    Txt(201, 0xD93D3D3D, 0xCCE8EAED),
    Txt(202, 0xC43D3D3D, 0xCCE8EAED),
    Txt(203, 0x7F3D3D3D, 0x7FE8EAED),
    Txt(204, 0x4D4D4D, 0xE8EAED),
    // The accent as text on the window, the panels and the accent-washed chips and rows under
    // it: darker in light, lighter in dark, as far as it takes to read.
    {205, {Expr::AccentInk, 0, 0.0f, 31}, kSame, kSame},
    Txt(206, 0x595959, 0x9AA0A6),
    Txt(207, 0x5B5B5B, 0x9AA0A6),
    Secondary(208),
    Acc(209),
    AccA(210, 0x38),
    KeepTint(211, 0xFFFFFF, 0.03f),
    {212, T(0xF5F5F5, 0.22f), TS(26, 0.22f), T(0x3C4043, 0.25f)},
    Bg(213, 0xDFE2E7, 0.10f, 0x3C4043, 0.30f),
    AccA(214, 0x80),
    AccFill(215),
    AccA(216, 0x33),
    AccA(217, 0x26),
    AccA(218, 0x99),
    Bg(219, 0xF5F5F5, 0.08f, 0x202124, 0.10f),
    Bg(220, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    Bg(221, 0xE4E4E4, 0.10f, 0x3C4043, 0.24f),
    Bg(222, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    Bg(223, 0xC9CBD3, 0.30f, 0x4F525B, 0.40f),
    Bg(224, 0xF5F5F5, 0.10f, 0x3C4043, 0.20f),
    Bg(225, 0xFFFFFF, 0.03f, 0x292A2D, 0.08f),
    Bg(226, 0xE4E4E4, 0.10f, 0x3C4043, 0.24f),
    AccA(227, 0x80),
    Bg(228, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    AccA(229, 0x33),
    Bg(230, 0xF5F5F5, 0.10f, 0x3C4043, 0.20f),
    {231, {Expr::AccentAlpha, 0x26}, kSame, {Expr::AccentAlpha, 0x33}},
    FromSlot(232, 233, 0.08f, 0.14f),
    Bg(233, 0xF5F5F5, 0.08f, 0x202124, 0.18f),
    FromSlot(234, 233, 0.08f, 0.14f),
    Bg(235, 0xF5F5F5, 0.08f, 0x202124, 0.18f),
    Bg(236, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Bg(237, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    AccA(238, 0x80),
    Bg(239, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    AccA(240, 0x33),
    AccA(326, 0x33),
    AccA(327, 0x33),
    FromSlot(344, 26, 0.03f, 0.04f),
    FromSlot(345, 26, 0.14f, 0.14f),
    FromSlot(346, 26, 0.22f, 0.22f),
    Txt(347, 0x3D3D3D, 0xE8EAED),
    Bg(364, 0xE1E1E1, 0.10f, 0x3C4043, 0.22f),
    BgT(365, 0xEBEBEB, 0xF2F2F2, 0.10f, 0x202124, 0.12f),
    BgT(366, 0xEBEBEB, 0xF0F0F0, 0.10f, 0x202124, 0.10f),
    BgT(367, 0xEBEBEB, 0xF0F0F0, 0.10f, 0x202124, 0.10f),
    Bg(368, 0xD1D1D1, 0.12f, 0x3C4043, 0.22f),
    Acc(369),
    Bg(370, 0xE1E1E1, 0.10f, 0x3C4043, 0.22f),
    Bg(371, 0xD1D1D1, 0.16f, 0x3C4043, 0.30f),
    Bg(373, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    Bg(374, 0xF5F5F5, 0.10f, 0x3C4043, 0.20f),
    Bg(375, 0xE3E3E3, 0.14f, 0x3C4043, 0.28f),
    Bg(376, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    // A comment card's byline and text: readable on the card in each of its states.
    Txt(379, 0x5B5B5B, 0xBDC1C6),
    // An attachment's size and date: readable on its row when chosen too.
    Txt(413, 0x555555, 0xD0D3D8),
    Txt(414, 0x555555, 0xD0D3D8),
    Txt(380, 0x3D3D3D, 0xE8EAED),
    KeepTint(377, 0xE3E3E3, 0.10f),
    KeepTint(378, 0xD1D1D1, 0.12f),
    Bg(386, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(387, 0xA7A7A7, 0.30f, 0x80868B, 0.40f),
    Acc(389),
    Acc(390),
    BgT(391, 0xEBEBEB, 0xF0F0F0, 0.10f, 0x202124, 0.10f),
    Bg(392, 0xE1E1E1, 0.10f, 0x3C4043, 0.22f),
    Acc(393),
    Bg(394, 0xF2F2F2, 0.06f, 0x292A2D, 0.10f),
    Acc(395),
    Bg(396, 0xE9EAEF, 0.03f, 0x2E3037, 0.04f),
    BgT(397, 0xEBEBEB, 0xF0F0F0, 0.10f, 0x202124, 0.10f),
    Bg(398, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    BgT(399, 0xEBEBEB, 0xF0F0F0, 0.10f, 0x202124, 0.10f),
    CopyOf(400, 200),
    Acc(401),
    CopyOf(402, 208),
    Bg(403, 0xEBEBEB, 0.07f, 0x202124, 0.10f),
    Bg(404, 0xE1E1E1, 0.10f, 0x3C4043, 0.22f),
    Bg(405, 0xD1D1D1, 0.14f, 0x3C4043, 0.30f),
    Bg(416, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(417, 0xF5F5F5, 0.08f, 0x202124, 0.18f),
    Bg(418, 0xE1E1E1, 0.10f, 0x3C4043, 0.22f),
    Acc(419),
    Txt(420, 0x3D3D3D, 0xE8EAED),
    Txt(421, 0x3D3D3D, 0xF1F3F4),
    Txt(422, 0xFFFFFF, 0xFFFFFF),
    Txt(423, 0xB6B6B6, 0x7A7E85),
    Bg(430, 0xF5F5F5, 0.08f, 0x292A2D, 0.10f),
    Bg(431, 0xD6D6DB, 0.16f, 0x3C4043, 0.24f),
    Bg(432, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Bg(433, 0xEBEBEB, 0.07f, 0x292A2D, 0.14f),
    Bg(434, 0xF5F5F5, 0.08f, 0x292A2D, 0.10f),
    Bg(435, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Bg(436, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(437, 0xC9CBD3, 0.45f, 0x4F525B, 0.52f),
    Bg(438, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    Txt(439, 0x3D3D3D, 0xE8EAED),
    Acc(440),
    Bg(450, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(451, 0xF4F4F4, 0.08f, 0x3C4043, 0.18f),
    Bg(452, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    Bg(453, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    Bg(454, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(455, 0xE4E4E4, 0.10f, 0x3C4043, 0.24f),
    Bg(456, 0xF2F2F2, 0.06f, 0x292A2D, 0.10f),
    Bg(457, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Txt(458, 0x3D3D40, 0xE8EAED),
    CopyOf(460, 207),
    CopyOf(461, 207),
    CopyOf(462, 200),
    Bg(463, 0xC9CBD3, 0.20f, 0x4F525B, 0.26f),
    AccFill(464),
    Bg(465, 0xF5F5F5, 0.10f, 0x3C4043, 0.20f),
    CopyOf(472, 31),
    CopyOf(473, 31),
    Bg(475, 0xD1D1D1, 0.12f, 0x3C4043, 0.22f),
    Bg(476, 0xDBDBDB, 0.12f, 0x3C4043, 0.22f),
    Txt(477, 0x3D3D3D, 0xE8EAED),
    Secondary(478),
    Txt(479, 0x3D3D3D, 0xE8EAED),
    Txt(480, 0x3D3D3D, 0xE8EAED),
    Secondary(481),
    Secondary(482),
    Secondary(483),
    Secondary(484),
    Secondary(486),
    Bg(487, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Acc(494),
    Acc(495),
    Bg(496, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    Bg(497, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(506, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(507, 0xC9CBD3, 0.45f, 0x4F525B, 0.52f),
    Bg(508, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    Bg(509, 0xF5F5F5, 0.10f, 0x3C4043, 0.20f),
    Txt(510, 0x3D3D40, 0xE8EAED),
    Secondary(511),
    Acc(512),
    Bg(513, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    Bg(514, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Acc(515),
    AccA(520, 0xCC),
    Bg(521, 0x818181, 0.10f, 0x80868B, 0.10f),
    Bg(522, 0xFBFBFB, 0.03f, 0x292A2D, 0.10f),
    Bg(523, 0xF6F6F6, 0.03f, 0x292A2D, 0.08f),
    Acc(524),
    CopyOf(525, 200),
    CopyOf(526, 205),
    BgT(527, 0xEBEBEB, 0xF0F0F0, 0.10f, 0x202124, 0.10f),
    FromSlot(528, 527, 0.18f, 0.18f),
    Acc(529),
    KeepTint(532, 0xFFFFFF, 0.03f),
    KeepTint(533, 0xF5F5F5, 0.10f),
    DarkOnly(539, 0x848484, C(0x9AA0A6)),
    CopyOf(540, 31),
    DarkOnly(541, 0xDDDDDD, T(0x3C4043, 0.30f)),
    Bg(544, 0xF4F4F4, 0.08f, 0x3C4043, 0.18f),
    DarkOnly(545, 0xEBEBEE, T(0x4F525B, 0.26f)),
    DarkOnly(546, 0x5B73FF, {Expr::Accent}),
    Bg(547, 0xF6F6F6, 0.03f, 0x292A2D, 0.08f),
    Acc(548),
    CopyOf(550, 31),
    Bg(551, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(552, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    Bg(553, 0xF6F6F6, 0.03f, 0x292A2D, 0.08f),
    Bg(554, 0xFFFFFF, 0.06f, 0x3D3F48, 0.07f),
    Acc(555),
    Bg(556, 0xF4F4F4, 0.08f, 0x3C4043, 0.18f),
    Bg(557, 0xC9CBD3, 0.45f, 0x4F525B, 0.52f),
    Acc(558),
    Bg(559, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Bg(560, 0xD1D1D1, 0.12f, 0x3C4043, 0.30f),
    Acc(561),
    Hov(562),
    CopyOf(563, 200),
    KeepTint(564, 0xFFFFFF, 0.03f),
    Bg(565, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(567, 0xE3E3E3, 0.10f, 0x3C4043, 0.18f),
    Bg(571, 0xE9EAEF, 0.03f, 0x2E3037, 0.04f),
    Bg(572, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Acc(573),
    Bg(574, 0xF2F2F2, 0.06f, 0x292A2D, 0.10f),
    FromSlot(575, 574, 0.18f, 0.18f),
    Secondary(576),
    Acc(577),
    Acc(578),
    Bg(580, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    Bg(581, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Acc(582),
    Bg(583, 0xC9CBD3, 0.20f, 0x4F525B, 0.26f),
    Bg(584, 0xE9EAEF, 0.03f, 0x2E3037, 0.04f),
    Bg(585, 0xF4F4F4, 0.08f, 0x202124, 0.10f),
    Bg(586, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(587, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    FromSlot(588, 587, 0.10f, 0.18f),
    Bg(590, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Acc(591),
    Acc(592),
    Acc(593),
    Acc(594),
    Bg(595, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    Acc(596),
    Acc(597),
    Txt(598, 0xFFFFFF, 0xFFFFFF),
    Acc(599),
    Acc(600),
    Acc(601),
    Hov(602),
    Txt(603, 0xFFFFFF, 0xFFFFFF),
    Txt(604, 0xFFFFFF, 0xFFFFFF),
    Txt(605, 0xCC3D3D3D, 0xCCE8EAED),
    Txt(606, 0x99000000, 0x99E8EAED),
    // The pop-up note: its five colours (607, then 609 to 612), the field its text is written
    // in (the control background, so that field and edit read as one), the bottom bar and the
    // text-size box: border, fill and text, each plain then hovered.
    Txt(607, 0xFFF4C4, 0x4A4431),
    CopyOf(608, 106),
    Txt(609, 0xDDF3D3, 0x33463A),
    Txt(610, 0xD8E9FC, 0x2F3F52),
    Txt(611, 0xFBDDE7, 0x4D3440),
    Txt(612, 0xE8DEFA, 0x3F3852),
    Txt(613, 0xFAFAFA, 0x2B2C2F),
    Txt(616, 0xD7D7D7, 0x5F6368),
    Txt(617, 0xA7A7A7, 0x80868B),
    Txt(618, 0xFFFFFF, 0x3C4043),
    Txt(619, 0xF0F0F0, 0x4A4D55),
    Txt(620, 0x3D3D3D, 0xE8EAED),
    Txt(621, 0x242424, 0xFFFFFF),
    Acc(622),
    Hov(623),
    Acc(624),
    Hov(625),
    Txt(628, 0x3D3D3D, 0x3C4043),
    Txt(629, 0xE8E8E8, 0xE8EAED),
    Bg(630, 0xFFFFFF, 0.03f, 0x292A2D, 0.10f),
    Bg(631, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Bg(632, 0xE4E4E4, 0.10f, 0x3C4043, 0.24f),
    Txt(633, 0x3D3D3D, 0xE8EAED),
    Secondary(634),
    Bg(635, 0xF5F5F5, 0.10f, 0x3C4043, 0.20f),
    Bg(636, 0xF4F4F4, 0.08f, 0x3C4043, 0.18f),
    Bg(637, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
    Acc(638),
    Bg(639, 0xD7D7D7, 0.12f, 0x3C4043, 0.30f),
};

// The rule of every slot that has one, looked up by slot number.
const std::array<const Rule*, kThemeSlotCount>& RuleIndex() {
    static const auto index = [] {
        std::array<const Rule*, kThemeSlotCount> table{};
        for (const Rule& rule : kRules)
            table[rule.slot] = &rule;
        return table;
    }();
    return index;
}

class Deriver {
public:
    Deriver(ThemeSlotTable& table, uint32_t accent, ThemeRegime regime)
        : table_(table), accent_(accent | 0xFF000000u), regime_(regime) {}

    void Run() {
        for (const Rule& rule : kRules)
            Resolve(rule.slot);
    }

private:
    // Derives a slot once per run; a slot without a rule keeps its start-up value.
    uint32_t Resolve(int slot) {
        const Rule* rule = RuleIndex()[slot];
        if (!rule || done_[slot])
            return table_[slot];
        done_[slot] = true;
        table_[slot] = Evaluate(ExprFor(*rule));
        return table_[slot];
    }

    const Expr& ExprFor(const Rule& rule) const {
        if (regime_ == ThemeRegime::Dark && rule.dark.kind != Expr::None)
            return rule.dark;
        if (regime_ != ThemeRegime::DefaultLight && rule.tinted.kind != Expr::None)
            return rule.tinted;
        return rule.light;
    }

    uint32_t Evaluate(const Expr& e) {
        switch (e.kind) {
        case Expr::Const: return e.value;
        case Expr::Blend: return theme_color::Blend(e.value, accent_, e.factor);
        case Expr::BlendSlot: return theme_color::Blend(Resolve(e.slot), accent_, e.factor);
        case Expr::Accent: return accent_;
        case Expr::Hover: return theme_color::HoverOf(accent_);
        case Expr::AccentAlpha: return theme_color::WithAlpha(accent_, e.value);
        case Expr::Copy: return Resolve(e.slot);
        case Expr::OnAccent: return ReadableOn(accent_);
        case Expr::AccentFill: return AccentFill();
        case Expr::AccentFillHover: return theme_color::HoverOf(AccentFill());
        case Expr::AccentInk:
            return theme_color::TowardsContrast(accent_, regime_ == ThemeRegime::Dark ? kWhiteText : kBlack,
                                                theme_color::Blend(Resolve(e.slot), accent_, kAccentWash),
                                                theme_color::kTextContrast);
        case Expr::None: break;
        }
        return 0xFF000000u;
    }

    uint32_t AccentFill() const {
        return theme_color::TowardsContrast(accent_, kBlack, kPrimaryButtonText, theme_color::kTextContrast);
    }

    ThemeSlotTable& table_;
    uint32_t accent_;
    ThemeRegime regime_;
    std::array<bool, kThemeSlotCount> done_{};
};

}  // namespace

void DerivePalette(ThemeSlotTable& table, uint32_t accent, ThemeRegime regime) {
    Deriver deriver(table, accent, regime);
    deriver.Run();
}
