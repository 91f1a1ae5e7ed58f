#pragma once
// The kernel's table of 256 named colours, and the colour values that refer to it. A colour value
// below the table's size is an index into it; any other value is a system colour (0x00BBGGRR)
// shifted left by 8 bits, so blue from 128 up makes the value negative: values are shifted as
// unsigned numbers both ways.

#include <QColor>
#include <QString>

#include <array>

class CColorTable {
public:
    static constexpr int kSize = 256;
    CColorTable();
    int GetSize() const { return kSize; }
    // The colour of an index; black outside the table.
    QRgb GetRGB(int index) const;
    QString GetColorName(int index) const;
    // The first index of exactly that colour, -1 when the table has none.
    int Find(QRgb rgb) const;

private:
    std::array<QRgb, kSize> m_colours;
};

const CColorTable& GetColorTable();

// What a colour value draws in.
QColor ColourOfValue(int value);
// The table's name of an index, else "R%d G%d B%d".
QString ColourValueName(int value);
// The value of a system colour (0x00BBGGRR). Black shifted would read as index 0, so black becomes
// the table's own black.
int ColourValueFromSystemColour(unsigned bgr);
unsigned SystemColourOf(QColor colour);
