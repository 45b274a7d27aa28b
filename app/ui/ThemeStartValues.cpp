/*
 * Copies three constant tables (colours, text sizes, metrics) into the slot table, each entry
 * going to the slot it names. Everything ends up as a raw 32-bit word, so a reader has to know
 * which kind a slot holds. Some of these slots, 607 and 196 among them, also have a palette rule,
 * so the fill has to come before DerivePalette or it would overwrite derived colours.
 */
#include "ui/ThemeStartValues.h"

#include <bit>
#include <utility>

namespace {

// Serves both colours and metrics, since either goes into the table as the word written here.
struct SlotValue {
    int slot;
    uint32_t value;
};

// Kept apart from SlotValue so that sizes can be written as points; they become words during the
// fill.
struct SlotSize {
    int slot;
    float points;
};

// Colours need all eight digits here: nothing adds the alpha as the palette's Opaque does, so a
// six-digit value would be fully transparent. 0x4CE3E3E3 is about 30% opaque (76 of 255).
constexpr SlotValue kFixedColors[] = {
    {48, 0xFFF2F2F2},
    {56, 0x4CE3E3E3},
    {57, 0xFFF26969},
    {58, 0xFFFC7373},
    {122, 0xFFF8F8FF},
    {123, 0xFFEEEEFF},
    {124, 0xFFF5F5F5},
    {125, 0xFFECEEFF},
    {141, 0xFFFFFFFF},
    {142, 0x4C000000},
    {195, 0xFFFF8888},
    {197, 0xFFFF8C2C},
    {198, 0xFFFF7501},
    {241, 0xFF888888},
    {324, 0xFFDDDDDD},
    {325, 0xFFDDDDDD},
    {372, 0xFFEBEBEE},
    {415, 0xFF5B73FF},
    {459, 0xFFDFDFDF},
    {485, 0xFF1F1F1F},
    {501, 0xFFEFEFEF},
    {534, 0xFFDFDFDF},
    {535, 0xFFD5D5D5},
    {536, 0x4CFFFFFF},
    {537, 0x4C5BFFFF},
    {538, 0xFFEFEFEF},
    {549, 0xFF0CCE51},
    {566, 0xFF888787},
    {568, 0x7AD4D4D4},
    {569, 0xFFD4D4D4},
    {570, 0xFFFFFFFF},
    {589, 0x197479FF},
    {607, 0xFFB5BEF7},
    {609, 0xFFA3E0E0},
    {610, 0xFFF4F7B5},
    {611, 0xFFF7B5E9},
    {612, 0xFFB5CAF7},
    {613, 0xFF2F2F2F},
    {614, 0x66FFFFFF},
    {615, 0xADFFFFFF},
    {616, 0x21FFFFFF},
    {617, 0x21FFFFFF},
    {618, 0x0FFFFFFF},
    {619, 0x26FFFFFF},
    {620, 0xFFFFFFFF},
    {621, 0xFFFFFFFF},
    {626, 0xFFE7EAFC},
    {627, 0xFFE7EAFC},
    {640, 0xFFFFF7E9},
    {641, 0xFFD95F08},
    // Slots that only the dark regime changes start with their light values.
    {136, 0xFFD4D4D4},
    {539, 0xFF848484},
    {541, 0xFFDDDDDD},
    {545, 0xFFEBEBEE},
    {546, 0xFF5B73FF},
    {196, 0xFFFFF2F2},
};

// Fractions such as 8.25 are the reason these slots hold floats and not integers like the metrics.
constexpr SlotSize kSizes[] = {
    {15, 10.5f},  {16, 7.5f},   {18, 10.5f},  {82, 9.0f},   {101, 9.0f},  {113, 9.0f},  {169, 10.5f},
    {170, 10.5f}, {185, 16.5f}, {186, 13.5f}, {187, 12.0f}, {188, 10.5f}, {189, 9.0f},  {352, 10.5f},
    {381, 7.5f},  {382, 9.0f},  {409, 10.5f}, {410, 7.5f},  {411, 7.5f},  {412, 7.5f},  {428, 9.0f},
    {429, 10.5f}, {466, 9.0f},  {467, 9.0f},  {468, 7.5f},  {489, 9.0f},  {490, 8.25f}, {498, 10.5f},
};

// Device-independent pixels: Qt's device pixel ratio scales them on the screen.
constexpr SlotValue kMetrics[] = {
    {5, 24},   {6, 20},   {7, 20},   {8, 8},     {9, 30},    {10, 20},   {11, 24},   {12, 16},   {13, 24},
    {14, 24},  {17, 0},   {19, 0},   {20, 4},    {133, 32},  {134, 16},  {135, 24},  {332, 46},  {334, 17},
    {335, 18}, {336, 52}, {337, 16}, {338, 206}, {339, 183}, {340, 161}, {341, 24},  {342, 8},   {343, 24},
    {351, 42}, {353, 24}, {354, 32}, {355, 52},  {356, 32},  {357, 120}, {358, 30},  {360, 2},   {361, 14},
    {362, 24}, {363, 24}, {424, 32}, {425, 32},  {426, 10},  {427, 4},   {441, 24},  {442, 32},  {443, 12},
    {444, 16}, {449, 32}, {469, 8},  {470, 4},   {471, 24},  {488, 24},  {491, 360}, {492, 280}, {493, 32},
    {499, 30}, {500, 30}, {502, 8},  {503, 4},   {504, 162}, {505, 82},  {516, 24},
};

}  // namespace

// Slots in none of the tables keep what they held, as nothing is cleared first.
void FillThemeStartValues(ThemeSlotTable& table) {
    // No slot stands in two of the tables, so the three loops could run in any order.
    for (const SlotValue& c : kFixedColors)
        table[c.slot] = c.value;
    // Stores the float's bits, not its rounded value: 10.5f becomes 0x41280000, where a plain
    // conversion would store 10 and lose the half point.
    for (const SlotSize& s : kSizes)
        table[s.slot] = std::bit_cast<uint32_t>(s.points);
    for (const SlotValue& m : kMetrics)
        table[m.slot] = m.value;
}

// The inverse of the size loop above: 0x41280000 gives 10.5 again.
float SlotAsFloat(uint32_t word) { return std::bit_cast<float>(word); }
