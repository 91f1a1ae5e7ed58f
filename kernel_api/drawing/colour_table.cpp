/*
 * Keeps a 256-entry colour table and translates between colour values, system colours and QColor.
 * A colour value from 0 to 255 is a table index; any other carries the colour itself in its upper
 * three bytes, red lowest. The table is built once, on first use, and shared read-only.
 */
#include "kernel_api/drawing/colour_table.h"

#include <algorithm>

namespace {

struct NamedColour {
    QRgb rgb;
    const char* name;
};
constexpr NamedColour kStandardColours[] = {
    {0x000000, "Black"},      {0xFF0000, "Red"},      {0x00A000, "Green"},      {0x0000FF, "Blue"},
    {0xC0C000, "Yellow"},     {0xFF00FF, "Magenta"},  {0x00C0C0, "Cyan"},       {0x808080, "Grey"},
    {0xC0C0C0, "Light grey"}, {0x800000, "Dark red"}, {0x006000, "Dark green"}, {0x000080, "Dark blue"},
    {0x808000, "Olive"},      {0x800080, "Purple"},   {0x008080, "Teal"},       {0xFF8000, "Orange"},
};
constexpr int kStandardCount = int(std::size(kStandardColours));

// Past the standard colours: 24 hues, each in ten shades from pale to dark.
constexpr int kHues = 24, kShades = 10;
// Index 16 is hue 0 in its palest shade (saturation 60, value 255); index 255 gives 239, thus hue
// step 23 at 345 degrees and shade 9, the darkest. The mask drops the alpha that rgb() sets,
// because entries are stored and searched without it.
QRgb ShadeOf(int index) {
    const int hue = (index - kStandardCount) / kShades, shade = (index - kStandardCount) % kShades;
    constexpr int saturation[kShades] = {60, 110, 160, 210, 255, 255, 255, 255, 255, 255};
    constexpr int value[kShades] = {255, 255, 255, 255, 255, 215, 175, 135, 100, 70};
    return QColor::fromHsv(hue * (360 / kHues), saturation[shade], value[shade]).rgb() & 0xFFFFFF;
}

} // namespace

static_assert(kStandardCount + kHues * kShades == CColorTable::kSize);

CColorTable::CColorTable() {
    for (int i = 0; i < kSize; ++i)
        m_colours[i] = i < kStandardCount ? kStandardColours[i].rgb : ShadeOf(i);
}

QRgb CColorTable::GetRGB(int index) const {
    return index >= 0 && index < kSize ? m_colours[index] : 0;
}

QString CColorTable::GetColorName(int index) const {
    if (index >= 0 && index < kStandardCount)
        return QString::fromLatin1(kStandardColours[index].name);
    if (index >= 0 && index < kSize)
        return QStringLiteral("Colour %1").arg(index);
    return {};
}

// Where entries share a colour the lowest index wins; -1 means no entry has exactly this colour.
int CColorTable::Find(QRgb rgb) const {
    const auto found = std::find(m_colours.begin(), m_colours.end(), rgb & 0xFFFFFF);
    return found == m_colours.end() ? -1 : int(found - m_colours.begin());
}

const CColorTable& GetColorTable() {
    static const CColorTable table;
    return table;
}

QColor ColourOfValue(int value) {
    const CColorTable& table = GetColorTable();
    if (value >= 0 && value < table.GetSize())
        return QColor::fromRgb(table.GetRGB(value));
    // Blue of 128 or more makes the int negative; shifting it as unsigned keeps the sign from
    // spreading into the colour.
    const unsigned bgr = static_cast<unsigned>(value) >> 8;
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

// For example, 0x0080FF00 is no index and reads as "R255 G128 B0".
QString ColourValueName(int value) {
    const CColorTable& table = GetColorTable();
    if (value >= 0 && value < table.GetSize())
        return table.GetColorName(value);
    const unsigned bits = static_cast<unsigned>(value);
    return QStringLiteral("R%1 G%2 B%3")
        .arg((bits >> 8) & 0xFF)
        .arg((bits >> 16) & 0xFF)
        .arg((bits >> 24) & 0xFF);
}

int ColourValueFromSystemColour(unsigned bgr) {
    bgr &= 0xFFFFFF;
    // Black has no shifted form of its own, as 0 is a table index. Any other colour shifts to at
    // least 256 or to a negative number, so it can't be mistaken for an index.
    if (bgr == 0)
        return GetColorTable().Find(0);
    return static_cast<int>(bgr << 8);
}

// Red goes in the lowest byte, the reverse of QRgb: red 255, green 128, blue 0 gives 0x0080FF.
// Alpha is dropped.
unsigned SystemColourOf(QColor colour) {
    return unsigned(colour.red()) | unsigned(colour.green()) << 8 | unsigned(colour.blue()) << 16;
}
