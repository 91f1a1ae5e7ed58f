#include "kernel_api/documents/selectable_object.h"

#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/program_icons.h"

#include <array>

namespace {

constexpr int kAnyKind = 0;

struct OfferedCommand {
    int kind; // the element kind that offers it, kAnyKind for every element
    unsigned command;
    bool alwaysShow;
};

// What a selected element offers, in the bar's order: delete always shows; a line and a circle
// also offer to draw another of their kind.
constexpr std::array<OfferedCommand, 5> kOffered = {{
    {kAnyKind, drawcmd::DeleteSelection, true},
    {kAnyKind, drawcmd::Properties, false},
    {CVek32Doc::kIsALine, drawcmd::Line, false},
    {CVek32Doc::kIsACircle, drawcmd::Circle, false},
    {kAnyKind, drawcmd::SketchOptions, false},
}};

} // namespace

int SelectableObject::GetType() const {
    return m_document.IsA(m_id);
}

int SelectableObject::GetIconIndex() const {
    // By element kind, from CVek32Doc::kIsALine on; the last is a fragment.
    static constexpr std::array<int, 6> kIcons = {programicon::Line, programicon::Circle,
                                                  programicon::Arc,  programicon::Polyline,
                                                  programicon::Text, programicon::Fragment};
    const int kind = GetType();
    return kind >= CVek32Doc::kIsALine && kind < CVek32Doc::kIsALine + int(kIcons.size())
               ? kIcons[std::size_t(kind - CVek32Doc::kIsALine)]
               : -1;
}

void SelectableObject::AddPopupToolbarItems(CZRView*, CPopupToolbarItems& items) const {
    const int kind = GetType();
    if (kind == 0)
        return;
    for (const OfferedCommand& offered : kOffered)
        if (offered.kind == kAnyKind || offered.kind == kind)
            items.items.push_back({offered.command, offered.alwaysShow});
}
