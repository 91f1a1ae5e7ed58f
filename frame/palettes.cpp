/*
 * Builds the palette buttons of the toolbars and adjusts their popups when opened or torn off. An
 * id is looked up first among a few fixed palettes, then in an index built once from a flat,
 * zero-terminated table of groups. Both kinds go through one maker that sets caption, tear-off
 * data and width but leaves the buttons to be made on demand. The opening and tear-off handlers
 * later recognise the palette by what the maker stored: the tear-off id, the spacer or the first
 * button.
 */
#include "frame/palettes.h"

#include "frame/zr_command_bars.h"
#include "kernel_api/messages.h"
#include "platform/core/texts.h"

#include <algorithm>
#include <map>

namespace {

constexpr unsigned kSkippedHead = 1255;

// Head, members, 0.
constexpr unsigned kPaletteGroupTable[] = {
    41469, 1027,  1093, 1265, 1201, 1036, 1039, 0,    9014, 1076, 1020, 1234, 1084, 1083, 1224, 0,
    9015,  1006,  1028, 1030, 1009, 0,    9018, 1259, 1407, 1408, 1260, 1542, 1261, 1262, 1844, 1845,
    1846,  1847,  1666, 0,    9019, 1300, 1696, 0,    9020, 1314, 1400, 1366, 0,    9021, 1308, 1468,
    1472,  0,     9022, 1334, 1375, 1379, 0,    9023, 1318, 1363, 1397, 0,    9024, 1310, 1328, 1373,
    0,     9025,  1354, 1426, 1487, 1499, 1501, 1503, 1485, 1402, 0,    9026, 1404, 1431, 1475, 1393,
    0,     41519, 1564, 1561, 1562, 1563, 1570, 1572, 0,    9027, 1803, 1761, 1377, 1382, 1611, 0,
    9028,  1752,  1490, 1506, 1514, 1508, 1510, 1512, 1915, 1516, 1218, 0,    9029, 1767, 1779, 1781,
    1777,  1927,  1929, 1979, 1981, 1604, 1595, 0,    9030, 1783, 1785, 1986, 1994, 1596, 0,    9031,
    1938,  1940,  1942, 1944, 1946, 1410, 0,    9035, 1641, 1644, 1640, 1643, 1642, 1651, 0,    9036,
    1646,  1647,  1648, 1649, 1652, 1653, 0,    9037, 1658, 1654, 1655, 1656, 0,    9038, 1827, 1828,
    1829,  0,     9039, 1830, 1831, 1832, 1833, 0,    9040, 1838, 1839, 1840, 1841, 0,
};

struct FixedPalette {
    unsigned id;
    std::vector<unsigned> buttons;
    bool spacer;    // ends with the spacer
    bool fullWidth; // lays its buttons out in one row
};
const std::vector<FixedPalette>& FixedPalettes() {
    static const std::vector<FixedPalette> palettes = {
        {1122, {1236, 1043, 1993, 1706, 1237, 1239}, true, true},
        {1339, {1365, 1324, 1323, 1325, 1342, 1396}, true, true},
        {1340,
         {1275, 1276, 1273, 1813, 1997, 1270, 1968, 1274, 1969, 1794, 1271, 1272, 1970, 1277, 1278, 1811},
         false,
         true},
        {kGridPalette,
         {1352, 1348, 1353, 1338, 1350, 1346, 1351, 1347, 1336, 1349, 1337, 1338},
         false,
         false},
    };
    return palettes;
}

// The grid palette's first button, and its buttons once torn off.
constexpr unsigned kGridPaletteFirst = 1352;
// The same ten commands as in the popup, without its repeated one and in another order.
constexpr unsigned kGridPaletteBar[] = {1346, 1347, 1348, 1349, 1350, 1351, 1352, 1353, 1336, 1337};
// A width beyond any real row, so that the buttons do not wrap.
constexpr int kTearOffWidth = 400, kOneRowWidth = 10000;
constexpr int kGridTearOffButtons = 5, kGridRowButtons = 4;

QString PaletteCaption(unsigned id) {
    return GetStrWithoutCommandLetters(CommandCaption(id));
}

// Each new button's tooltip is stripped of its command letters.
void AddButtons(ui::CommandBar& bar, std::span<const unsigned> ids) {
    for (unsigned id : ids) {
        ui::Control* button = bar.addControl(ui::ControlType::Button, id);
        button->setTooltip(GetStrWithoutCommandLetters(button->tooltip()));
    }
}

// The control carries id, while captionId names the text; they differ when a group is reached
// through one of its members.
std::unique_ptr<ui::Control> MakePalette(ui::CommandBar* toolBar, ui::ControlType type, unsigned id,
                                         unsigned captionId, std::span<const unsigned> buttons, bool spacer,
                                         bool oneRow) {
    auto palette = std::make_unique<CZRControlButton>(toolBar, type, id);
    ui::CommandBar& popup = *palette->popupBar();
    // Most palettes are never opened: their buttons are made when needed.
    std::vector<unsigned> ids(buttons.begin(), buttons.end());
    // The spacer is appended as the last id, which is how the filling function below recognises it
    // by index.
    if (spacer)
        ids.push_back(kPaletteSpacer);
    // The function keeps its own copy of ids, since it runs when the popup is filled and must not
    // rely on the caller's span. Each call makes the one button at the given index.
    FillPopupOnDemand(popup, ids, [ids, spacer](ui::CommandBar& bar, int index) {
        if (spacer && index + 1 == int(ids.size()))
            bar.addControl(ui::ControlType::Button, kPaletteSpacer)->setCaption({});
        else
            AddButtons(bar, std::span(ids).subspan(index, 1));
    });
    // Without a text of its own the palette is called by its first command, whose button takes
    // the command's caption.
    QString caption = PaletteCaption(captionId);
    if (caption.isEmpty() && !buttons.empty())
        caption = PaletteCaption(buttons.front());
    popup.setTitle(caption);
    // The id stored here is what OnPalettePopupOpened compares to find the grid palette.
    popup.setTearOff({caption, id, kTearOffWidth});
    if (oneRow)
        popup.setBarWidth(kOneRowWidth);
    return palette;
}

// Icon size plus the frame: 16 + 7 = 23 for a bar without an owner.
int ButtonWidth(const ui::CommandBar& bar) {
    constexpr int kButtonFrame = 7;
    return (bar.owner() ? bar.owner()->iconSize() : 16) + kButtonFrame;
}

} // namespace

// A zero outside a group is skipped as well, so repeated terminators make no empty groups. For
// example 9019, 1300, 1696, 0 gives head 9019 with two members.
std::vector<PaletteGroup> ReadPaletteGroups(std::span<const unsigned> table) {
    std::vector<PaletteGroup> groups;
    PaletteGroup* open = nullptr;
    for (unsigned id : table) {
        if (!open) {
            if (id == kSkippedHead || id == 0)
                continue;
            // The pointer into the vector stays valid because the vector grows only while no group
            // is open.
            open = &groups.emplace_back(PaletteGroup{id, {}});
        } else if (id == 0) {
            open = nullptr;
        } else {
            open->members.push_back(id);
        }
    }
    return groups;
}

const PaletteGroup* FindPaletteGroup(unsigned id) {
    static const std::vector<PaletteGroup> groups = ReadPaletteGroups(kPaletteGroupTable);
    // Holds pointers into groups, which is therefore built first and must not change afterwards.
    // emplace keeps the first entry, so an id listed in two groups belongs to the earlier one.
    static const std::map<unsigned, const PaletteGroup*> byId = [] {
        std::map<unsigned, const PaletteGroup*> ids;
        for (const PaletteGroup& group : groups) {
            ids.emplace(group.head, &group);
            for (unsigned member : group.members)
                ids.emplace(member, &group);
        }
        return ids;
    }();
    const auto it = byId.find(id);
    return it == byId.end() ? nullptr : it->second;
}

// Must consult the same two sources as CreatePalette, or a layout could not make a palette again
// from its id.
bool IsPaletteId(unsigned id) {
    return FindPaletteGroup(id) ||
           std::ranges::any_of(FixedPalettes(), [id](const FixedPalette& p) { return p.id == id; });
}

// Fixed palettes take precedence over groups. Id 1076 is in the group headed by 9014, so its split
// button has id 1076 but the caption of 9014.
std::unique_ptr<ui::Control> CreatePalette(ui::CommandBar* toolBar, unsigned id) {
    for (const FixedPalette& fixed : FixedPalettes())
        if (fixed.id == id)
            return MakePalette(toolBar, ui::ControlType::Popup, id, id, fixed.buttons, fixed.spacer,
                               fixed.fullWidth);
    if (const PaletteGroup* group = FindPaletteGroup(id))
        return MakePalette(toolBar, ui::ControlType::SplitButtonPopup, id, group->head, group->members, true,
                           true);
    return nullptr;
}

void OnPalettePopupOpened(ui::CommandBar& popup) {
    const ui::CommandBar::TearOff* tearOff = popup.tearOff();
    if (!tearOff || tearOff->barId != kGridPalette)
        return;
    // Five buttons across once torn off, four in the popup: with 23 pixels a button that is 115
    // and 92.
    popup.setTearOffWidth(kGridTearOffButtons * ButtonWidth(popup));
    popup.setBarWidth(kGridRowButtons * ButtonWidth(popup));
}

void OnPaletteTornOff(ui::CommandBar& bar) {
    // The grid palette is made without a spacer, so a bar that has one needs no further change.
    if (ui::Control* spacer = bar.findControl(kPaletteSpacer)) {
        bar.removeControl(bar.indexOf(spacer));
        return;
    }
    // The grid palette is known here by its first button, 1352; other bars without a spacer are
    // left as they are.
    if (bar.controlCount() == 0 || bar.control(0)->id() != kGridPaletteFirst)
        return;
    bar.removeAllControls();
    AddButtons(bar, kGridPaletteBar);
    // Ten buttons with 16 pixel icons give a width of 160.
    bar.setBarWidth(bar.controlCount() * (bar.owner() ? bar.owner()->iconSize() : 16));
}
