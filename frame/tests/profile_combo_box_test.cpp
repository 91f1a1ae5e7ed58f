// The profile combo box draws each entry's colour swatch from the colour value.
#include "frame/profile_combo_box.h"
#include "kernel_api/drawing/colour_table.h"
#include "platform/ui/owner_draw_combo.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// A small value is looked up in the colour table. A shifted one has red in its lowest byte:
// 0x12345600 moved down 8 bits is 0x123456, so red is 0x56, green 0x34 and blue 0x12.
TEST(ProfileComboBox, SwatchesAreTableColoursOrColoursShiftedBy8Bits) {
    CProfileComboBox box(nullptr);
    EXPECT_TRUE(box.comboBox()->isEditable());
    const struct {
        int value;
        QColor swatch; // invalid: no swatch drawn
    } cases[] = {
        {3, QColor(GetColorTable().GetRGB(3))},
        {int(0x123456u << 8), QColor(0x56, 0x34, 0x12)},
        {CProfileComboBox::kNoColour, QColor()},
    };
    // The cast is unchecked and relies on the box creating an owner-drawn combo.
    auto* combo = static_cast<ui::OwnerDrawComboBox*>(box.comboBox());
    for (const auto& c : cases)
        box.AddEntry(QString::number(c.value), c.value);
    for (int entry = 0; entry < int(std::size(cases)); ++entry) {
        QImage image(100, 18, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        combo->list()->drawItem(painter, image.rect(), entry);
        painter.end();
        // One pixel inside the swatch is enough, and it stays white when no swatch is drawn.
        const QColor drawn = image.pixelColor(10, 9);
        EXPECT_EQ(drawn, cases[entry].swatch.isValid() ? cases[entry].swatch : QColor(Qt::white)) << entry;
    }
}

} // namespace
