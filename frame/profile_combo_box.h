#pragma once
// The profile combo box of the command bars (control 1118): entries the kernel supplies, each a
// text with a colour swatch, and an edit field for a profile text of one's own.

#include "platform/ui/bar_controls.h"

#include <QStringList>

#include <vector>

class CMainFrame;

class CProfileComboBox : public ui::ComboBoxControl {
public:
    static constexpr unsigned kId = 1118;
    static constexpr int kNoColour = -1;
    explicit CProfileComboBox(ui::CommandBar* parent);

    // Adds an entry; the colour is a colour value (an index into the colour table, or a colour
    // shifted left by 8 bits), or kNoColour.
    void AddEntry(const QString& text, int colour);
    int Colour(int entry) const;
};

// Refills every profile combo box of the frame's command bars; the number of command bars, 0
// without any.
int UpdateProfileComboBoxes(CMainFrame* frame, const QStringList& entries,
                            const std::vector<unsigned>& colours);
