/*
 * Draws the combo box's entries with a colour swatch and refills such boxes across a frame's
 * command bars. AddEntry keeps the colour as the item's data, and the painter asks Colour() for it
 * while drawing, so text and swatch cannot drift apart. UpdateProfileComboBoxes walks the bars and
 * their popups.
 */
#include "frame/profile_combo_box.h"

#include "frame/main_frame.h"
#include "kernel_api/drawing/colour_table.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/owner_draw_combo.h"

#include <QPainter>

#include <functional>

namespace {

// Pixels. Text starts 23 + 3 = 26 from the left edge, which leaves a gap of 6 after the 20 wide
// swatch.
constexpr int kWidth = 120;
constexpr int kSwatchWidth = 20;
constexpr int kTextLeft = 23;
constexpr int kTextIndent = 3;

} // namespace

CProfileComboBox::CProfileComboBox(ui::CommandBar* parent)
    : ui::ComboBoxControl(parent, kId, kWidth, true, [this] {
          auto* combo = new ui::OwnerDrawComboBox;
          combo->setItemPainter([this, combo](QPainter& painter, const QRect& rect, int entry) {
              // Without a colour the swatch is left out, but the text keeps its indent, so all
              // entries line up.
              if (const int colour = Colour(entry); colour != kNoColour)
                  painter.fillRect(QRect(rect.left(), rect.top(), kSwatchWidth, rect.height()),
                                   ColourOfValue(colour));
              const QRect text = rect.adjusted(kTextLeft + kTextIndent, 0, 0, 0);
              painter.drawText(text, Qt::AlignVCenter | Qt::TextSingleLine, combo->itemText(entry));
          });
          return combo;
      }) {}

void CProfileComboBox::AddEntry(const QString& text, int colour) {
    comboBox()->addItem(text, colour);
}

// Item data is invalid for an index out of range, such as -1 with nothing selected; that gives
// kNoColour.
int CProfileComboBox::Colour(int entry) const {
    const QVariant colour = comboBox()->itemData(entry);
    return colour.isValid() ? colour.toInt() : kNoColour;
}

int UpdateProfileComboBoxes(CMainFrame* frame, const QStringList& entries,
                            const std::vector<unsigned>& colours) {
    ui::CommandBars* bars = frame ? frame->commandBars() : nullptr;
    if (!bars)
        return 0;
    const std::vector<ui::CommandBar*> all = bars->bars();
    // A std::function, because the lambda calls itself for popups.
    std::function<void(ui::CommandBar&)> refill = [&](ui::CommandBar& bar) {
        for (int n = 0; n < bar.controlCount(); ++n) {
            ui::Control* control = bar.control(n);
            if (auto* box = dynamic_cast<CProfileComboBox*>(control)) {
                box->comboBox()->clear();
                // Entries beyond the end of colours get no swatch; surplus colours are ignored.
                for (qsizetype i = 0; i < entries.size(); ++i)
                    box->AddEntry(entries[i], i < qsizetype(colours.size()) ? int(colours[i])
                                                                            : CProfileComboBox::kNoColour);
            }
            if (ui::CommandBar* popup = control->popupBar())
                refill(*popup);
        }
    };
    for (ui::CommandBar* bar : all)
        refill(*bar);
    return int(all.size());
}
