/*
 * Answers requests about the main frame's parts by looking the part up at each call and passing
 * the request on; a missing frame or bar ends the call quietly, typically with null, false or 0. A
 * popup menu takes the longest path: its template becomes entries whose states the owner supplies,
 * images are added, the user chooses, and the choice is returned and in some cases also sent to
 * the owner. A press on the automatic toolbar goes through the bar to the view's current command.
 * Command icons, whether from handles, resources or cut strips, go to the image store of the
 * command bars, which menus can copy from.
 */
#include "frame/frame_parts_proxy.h"

#include "frame/app_custom_tool_bar.h"
#include "frame/auto_tool_bar.h"
#include "frame/image_documents.h"
#include "frame/main_frame.h"
#include "frame/popup_toolbar.h"
#include "frame/profile_combo_box.h"
#include "frame/status_line.h"
#include "frame/tool_windows.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_cmd_msg.h"
#include "kernel_api/documents/zr_view.h"
#include "library/clipart_view.h"
#include "library/dib_doc.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/messages.h"
#include "platform/ui/resource_icons.h"

#include <functional>

bool FramePartsProxy::SetCartulaMode(bool on) {
    CMainFrame* frame = GetMainFrame();
    return frame && frame->SetCartulaMode(on);
}

void FramePartsProxy::ShowHelpTopic(const QString& topic, int) {
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowHelpTopic(&topic);
}

// The frame takes the topic by pointer so that null can mean closing; an empty string given to
// ShowHelpTopic still arrives as a topic.
void FramePartsProxy::CloseHelpTopic() {
    if (CMainFrame* frame = GetMainFrame())
        frame->ShowHelpTopic(nullptr);
}

// Without a frame the name comes from OstrelServerAppProxy's own version, so the caller gets an
// answer either way.
QString FramePartsProxy::GetWindowsProfileCurrentSectionName() {
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->GetCurrentSectionName()
                 : OstrelServerAppProxy::GetWindowsProfileCurrentSectionName();
}

// The handle is the address of the image the document hands out, not a copy, so it must not be
// kept beyond the document. A null document, one of another type and one with no image all give
// null.
ZRBitmapHandle FramePartsProxy::GetDibDocumentImage(ui::CommandTarget* document) {
    const auto* image = dynamic_cast<const CDibDoc*>(document);
    return image && image->HasImage() ? &image->Image() : nullptr;
}

// The leading :: picks the free function; without it the name would find this method again and it
// would call itself without end.
ui::CommandTarget* FramePartsProxy::OpenImageDocument(const QString& path) {
    return ::OpenImageDocument(path);
}

// A document that is not a CDibDoc is passed on as null, since the cast and not the caller decides
// the type.
bool FramePartsProxy::CreateImageViewFrame(ui::CommandTarget* document, const QString& title,
                                           ui::Window* owner, int activate) {
    return ::CreateImageViewFrame(dynamic_cast<CDibDoc*>(document), title, owner, activate != 0);
}

ui::Window* FramePartsProxy::CreateAppWindowPane(const QString& name, int kind, const QString& title,
                                                 const QRect& rect, unsigned flags) {
    CMainFrame* frame = GetMainFrame();
    if (!frame)
        return nullptr;
    // Bit 1 of the flags asks for a place beside the tool windows' pane, bit 2 for the right side:
    // 3 gives both, 0 gives no neighbour and the left side. An empty rectangle is passed as null,
    // meaning that no place was asked for.
    ui::DockingPane* beside = flags & 1 ? ToolWindowDockPane(*frame) : nullptr;
    CClipartView* view =
        FindOrCreateToolWindow(name, kind, title, rect.isEmpty() ? nullptr : &rect, beside,
                               flags & 2 ? ui::DockDirection::Right : ui::DockDirection::Left);
    // The caller gets the window hosted inside the view, not the view that was found or made for
    // it.
    return view ? view->hostedWindow : nullptr;
}

bool FramePartsProxy::IsToolWindowVisible(const QString& name, int kind) {
    return ::IsToolWindowVisible(name, kind);
}

void FramePartsProxy::ShowToolWindow(const QString& name, int kind, bool show) {
    ::ShowToolWindow(name, kind, show);
}

void FramePartsProxy::SetToolWindowTitle(const QString& name, int kind, const QString& title) {
    if (CClipartView* view = FindToolWindow(name, kind)) {
        view->SetTitle(title);
        // UpdatePaneTitle is given no text, so the view must already hold the new title when it
        // runs.
        view->UpdatePaneTitle();
    }
}

void FramePartsProxy::SetToolWindowIcon(const QString& name, int kind, ZRIconHandle icon) {
    // A null handle leaves the pane's icon as it is; it does not take the icon away, unlike in
    // SetCommandIcon.
    if (CClipartView* view = FindToolWindow(name, kind); view && icon)
        SetWindowPaneIcon(view, *icon);
}

namespace {
// This bit is tested in the flags of TrackPopupMenu, while the two below belong to its separate
// options argument; the values must not be mixed.
constexpr unsigned kReturnCommand = 0x100;
constexpr unsigned kContextMenuOption = 1, kCopyBarImagesOption = 2;
constexpr int kMenuImageWidth = 16;

// Walks the menu depth first and visits commands only; a popup counts just for what is inside it,
// and separators are passed over.
void ForEachCommand(const std::vector<ui::MenuItem>& items, const std::function<void(unsigned)>& visit) {
    for (const ui::MenuItem& item : items)
        if (item.kind == ui::MenuItem::Kind::Popup)
            ForEachCommand(item.items, visit);
        else if (item.kind == ui::MenuItem::Kind::Command)
            visit(item.id);
}

// A menu's own images: the bars' images of its commands when asked, then each bitmap cut into
// 16-pixel images for the ids of its list, then each icon for its command. A bitmap without a
// list would take the ids of its toolbar layout; the resource module keeps no such layouts.
ui::ImageManager MenuImages(const std::vector<ui::MenuItem>& items, ui::CommandBars* barsToCopy,
                            const unsigned* bitmapIds, const unsigned* const* commandIdLists,
                            const ZRIconCommandPair* iconPairs) {
    ui::ImageManager images;
    if (barsToCopy)
        ForEachCommand(items, [&](unsigned id) {
            if (barsToCopy->images().hasIcon(id))
                images.setIcon(id, barsToCopy->images().icon(id));
        });
    // The list of bitmap ids ends with a zero, and a null list skips the loop. The command lists
    // are indexed in step with it, so when given they need an entry, possibly null, for each
    // bitmap.
    for (std::size_t i = 0; bitmapIds && bitmapIds[i]; ++i) {
        const unsigned* ids = commandIdLists ? commandIdLists[i] : nullptr;
        const std::vector<QIcon> cut =
            ids ? SplitBitmap(LoadResourceBitmap(bitmapIds[i]), kMenuImageWidth) : std::vector<QIcon>{};
        // Stops at the end of the strip or at the zero ending the ids, whichever comes first: a
        // 48-pixel strip with the ids 701, 702, 0 sets two of its three images. With a null list
        // the strip is empty, and the size test in front keeps ids from being read.
        for (std::size_t k = 0; k < cut.size() && ids[k]; ++k)
            images.setIcon(ids[k], cut[k]);
    }
    // The zero that ends this list is looked for in the command, the second member, not in the
    // icon id. An icon that does not load is skipped, so an image set above for that command
    // stays.
    for (const ZRIconCommandPair* pair = iconPairs; pair && pair->second; ++pair)
        if (const QIcon icon = LoadResourceIcon(pair->first); !icon.isNull())
            images.setIcon(pair->second, icon);
    return images;
}

// Submenus are filled by recursion. Separators and popups carry the id 0 from PopupItemsOf and so
// get no image themselves.
void ApplyImages(std::vector<platform::PopupMenuItem>& entries, const ui::ImageManager& images) {
    for (platform::PopupMenuItem& entry : entries) {
        ApplyImages(entry.items, images);
        if (entry.id && images.hasIcon(entry.id))
            entry.icon = QVariant::fromValue(images.icon(entry.id));
    }
}

// The frame's context-menu flag, raised for the time of one menu.
class ContextMenuScope {
public:
    ContextMenuScope(CMainFrame& frame, bool raise) : m_frame(frame) {
        if (raise)
            m_frame.SetControlCreationOverride(true);
    }
    ~ContextMenuScope() { m_frame.SetControlCreationOverride(false); }
    // A copy would have a destructor of its own and lower the flag while the menu is still open.
    ContextMenuScope(const ContextMenuScope&) = delete;
    ContextMenuScope& operator=(const ContextMenuScope&) = delete;

private:
    CMainFrame& m_frame;
};

} // namespace

// Turns menu items into entries for display, asking the target for the state of each command as it
// goes. The states are those of this moment and are not asked again while the menu is open. Popups
// are entered as enabled whatever their contents.
std::vector<platform::PopupMenuItem> PopupItemsOf(const std::vector<ui::MenuItem>& items,
                                                  ui::CommandTarget& target) {
    std::vector<platform::PopupMenuItem> entries;
    for (const ui::MenuItem& item : items) {
        switch (item.kind) {
        case ui::MenuItem::Kind::Separator:
            entries.push_back({});
            break;
        case ui::MenuItem::Kind::Popup:
            entries.push_back({0, item.text, true, false, PopupItemsOf(item.items, target)});
            break;
        case ui::MenuItem::Kind::Command: {
            // The update is marked as coming from a menu before it is routed, so that the handlers
            // can see it.
            ui::CommandUpdate update(item.id);
            update.inMenu = true;
            ui::routeUpdate(target, update);
            // A radio entry is marked like a checked one.
            const bool marked = update.check().value_or(0) != 0 || update.radio().value_or(false);
            entries.push_back({item.id, item.text, update.enabled(), marked});
            entries.back().isDefault = update.isDefault();
            break;
        }
        }
    }
    return entries;
}

// Shows the menu and returns the chosen id, or 0 when nothing was chosen or the menu could not be
// shown. With 0x100 in the flags the choice is returned and marked as used but not sent; with
// flags 0 and no images it is sent to the owner as a command and returned too, so such a caller
// must not run it again.
unsigned FramePartsProxy::TrackPopupMenu(ui::MenuTemplate* menu, unsigned flags, int x, int y,
                                         ui::Window* owner, const unsigned* bitmapIds,
                                         const unsigned* const* commandIdLists,
                                         const ZRIconCommandPair* iconPairs, const QRect*, unsigned options) {
    CMainFrame* frame = GetMainFrame();
    if (!frame || !menu)
        return 0;
    // Lives until the method returns, so the flag stays raised while the menu is open and is
    // lowered on each way out, early returns included.
    const ContextMenuScope contextMenu(*frame, options & kContextMenuOption);
    if (!owner)
        owner = frame;
    CZRContextMenu::Command send, post;
    // The menu's own commands are left with the frame only when the frame is the owner, since the
    // chosen id is sent to the owner.
    if (const auto* context = dynamic_cast<const CZRContextMenu*>(menu);
        owner == frame && context && context->GetSendCommand(&send, &post))
        frame->SetPendingMenuCommands(send, post);
    ui::CommandBars* bars = frame->commandBars();
    const bool withImages = bitmapIds || iconPairs;
    // A menu with images of its own can do without the command bars; that is why bars is tested
    // again before each later use.
    if (!withImages && !bars)
        return 0;
    // A menu of one popup shows that popup's entries.
    const std::vector<ui::MenuItem>& items =
        menu->items.size() == 1 && menu->items.front().kind == ui::MenuItem::Kind::Popup
            ? menu->items.front().items
            : menu->items;
    // The owner is asked for the states because it is also the one that receives the chosen
    // command.
    std::vector<platform::PopupMenuItem> entries = PopupItemsOf(items, *owner);
    if (withImages)
        ApplyImages(entries, MenuImages(items, options & kCopyBarImagesOption ? bars : nullptr, bitmapIds,
                                        commandIdLists, iconPairs));
    // The opened and closed messages bracket the PopupMenu call, which returns only with the
    // user's choice; a return added between them would leave the frame without the closing one.
    frame->send(ui::msg::BarsPopupOpened);
    const unsigned chosen = platform::CurrentUserInteraction().PopupMenu(
        {owner->widget() ? owner->widget() : frame->widget(), x, y, false, std::move(entries)});
    frame->send(ui::msg::BarsPopupClosed);
    if (chosen && (flags & kReturnCommand) && bars)
        bars->markCommandUsed(chosen);
    // A menu with images is tracked without notifications: its choice is only returned.
    if (chosen && !(flags & kReturnCommand) && !withImages)
        owner->send(ui::msg::Command, chosen);
    return chosen;
}

void FramePartsProxy::ShowPopupToolbarForView(CZRView* view) {
    ::ShowPopupToolbarForView(view);
}

StatusLineProxy* FramePartsProxy::GetStatusLineProxy() {
    return GetMainStatusLine();
}

int FramePartsProxy::UpdateProfileComboBoxes(const QStringList& entries,
                                             const std::vector<unsigned>& colours) {
    return ::UpdateProfileComboBoxes(GetMainFrame(), entries, colours);
}

void FramePartsProxy::UpdateInstalledLibrariesMenu() {
    if (CMainFrame* frame = GetMainFrame())
        frame->UpdateInstalledLibrariesMenu();
}

bool FramePartsProxy::AddMenuPopup(const QString& caption, const ui::MenuTemplate* menu, int anchor,
                                   unsigned mode, const QString& key) {
    CMainFrame* frame = GetMainFrame();
    return frame && frame->AddMenuPopup(caption, menu, anchor, mode, key);
}

bool FramePartsProxy::AddMenuCommand(const QString& caption, unsigned id, int anchor, unsigned mode) {
    CMainFrame* frame = GetMainFrame();
    return frame && frame->AddMenuCommand(caption, id, anchor, mode);
}

// The proxy is made at the first call and shared by all callers after that.
FramePartsProxy& GetFramePartsProxy() {
    static FramePartsProxy proxy;
    return proxy;
}

// ---- The automatic toolbar

void FramePartsProxy::ExecuteAutoMenuCommand(unsigned button, CZRView* view) {
    AutoToolBar* bar = GetAutoToolBar();
    if (!bar || !view)
        return;
    view->setFocus();
    // Press turns the button into the key the command understands; no key ends the matter here.
    // The command is fetched after the press, so it is the one current by then.
    const std::optional<int> key = bar->Press(static_cast<int>(button), view);
    ZRCmdMsg* command = view->GetCommand();
    if (!key || !command)
        return;
    // The press is recorded in the document before the command acts on it, together with the
    // button's style, or 0 when the button has none.
    if (CVek32Doc* document = view->GetDocument())
        document->PushAction(4, button,
                             static_cast<std::uint64_t>(bar->FindButtonStyle(int(button)).value_or(0)), 0, 0);
    command->OnAutoMenuButton(*key, 1, 0, view, 1);
    // Comes last because the command may end here; the pointer fetched above must not be used
    // after it.
    view->TestTerminateCommand(true, true);
}

void FramePartsProxy::UpdateAutoMenuCommandUI(ui::CommandUpdate* update, CZRView* view) {
    AutoToolBar* bar = GetAutoToolBar();
    if (!bar || !update)
        return;
    // While a command runs in the view without taking command input, the entry is disabled
    // whatever the button's own state.
    if (view && view->GetCommand() && !view->IsCommandInput()) {
        update->enable(false);
        return;
    }
    const int id = static_cast<int>(update->id());
    const TAutomenuState* state = bar->FindButtonState(id);
    if (!state)
        return;
    // Style and state flags are joined into one word, so a bit set in either counts in the tests
    // below.
    const int word = bar->FindButtonStyle(id).value_or(0) | state->flags;
    // A checked option stays usable in the menu, as on the bar: only a pressed check-style one is not.
    if (bar->IsAutomenuMode()) {
        // Pressed alone gives a checked, usable entry; pressed with the check style gives a
        // checked, disabled one; the check style alone gives an unchecked, usable one.
        update->setCheck((word & kButtonPressedMark) ? 1 : 0);
        update->enable(!((word & kButtonPressedMark) && (word & kButtonCheckStyle)));
    } else {
        // Outside that mode the check style itself shows as the mark, and a sticky button is the
        // disabled one.
        update->setCheck((word & kButtonCheckStyle) ? 1 : 0);
        update->enable(!(word & TAutomenuState::kSticky));
    }
}

AutoToolBarProxy* FramePartsProxy::GetAutoToolBarProxy() {
    return GetAutoToolBar();
}

// Ownership passes to the caller, who must delete the menu; null when there is no bar.
ui::MenuTemplate* FramePartsProxy::CreateAutoToolBarMenu() {
    AutoToolBar* bar = GetAutoToolBar();
    return bar ? bar->CreateMenu().release() : nullptr;
}

void FramePartsProxy::ResetAutoToolBarStickyButton() {
    if (AutoToolBar* bar = GetAutoToolBar())
        bar->ResetSticky();
}

unsigned FramePartsProxy::FinishAutoToolBarStickyButton(CZRView* view) {
    AutoToolBar* bar = GetAutoToolBar();
    return bar ? static_cast<unsigned>(bar->FinishSticky(view)) : 0;
}

bool FramePartsProxy::AddAutoToolBarBitmap(int, unsigned bitmapId, int, int* imageIds, int count) {
    AutoToolBar* bar = GetAutoToolBar();
    if (!bar || !imageIds)
        return false;
    const QPixmap strip = LoadResourceBitmap(bitmapId);
    return !strip.isNull() && bar->AddBitmapImages(strip, imageIds, count);
}

bool FramePartsProxy::AddAutoToolBarBitmapHandle(std::span<int> imageIds, ZRBitmapHandle bitmap, int) {
    AutoToolBar* bar = GetAutoToolBar();
    if (!bar || !bitmap || bitmap->isNull())
        return false;
    // The pixmap is converted from the image, so the bar does not hold on to the caller's bitmap.
    return bar->AddBitmapImages(QPixmap::fromImage(*bitmap), imageIds.data(),
                                static_cast<int>(imageIds.size()));
}

int FramePartsProxy::AddAutoToolBarIcon(ZRIconHandle icon) {
    AutoToolBar* bar = GetAutoToolBar();
    return bar && icon ? bar->AddIconImage(*icon) : -1;
}

// ---- Command images, add-on toolbars, command sets

namespace {
ui::CommandBars* FrameBars() {
    CMainFrame* frame = GetMainFrame();
    return frame ? frame->commandBars() : nullptr;
}
// The last bar with that id.
ui::CommandBar* LastBar(ui::CommandBars& bars, unsigned barId) {
    ui::CommandBar* found = nullptr;
    // The loop runs on after a match so that a later bar wins: with the ids 1000, 1002, 1002,
    // asking for 1002 gives the third bar.
    for (ui::CommandBar* bar : bars.bars())
        if (bar->barId() == barId)
            found = bar;
    return found;
}
// A missing handle and an empty image both become a null pixmap, which leaves callers one case to
// test.
QPixmap PixmapOf(ZRBitmapHandle bitmap) {
    return bitmap && !bitmap->isNull() ? QPixmap::fromImage(*bitmap) : QPixmap();
}
} // namespace

// A null or empty icon is a request to remove the command's image, not a failure.
void FramePartsProxy::SetCommandIcon(unsigned id, ZRIconHandle icon) {
    ui::CommandBars* bars = FrameBars();
    if (!bars)
        return;
    if (icon && !icon->isNull())
        bars->images().setIcon(id, *icon);
    else
        bars->images().removeIcon(id);
}

// An icon resource that does not load leaves the command's present image alone.
void FramePartsProxy::SetCommandIconResource(unsigned id, unsigned iconId) {
    if (ui::CommandBars* bars = FrameBars())
        if (const QIcon icon = LoadResourceIcon(iconId); !icon.isNull())
            bars->images().setIcon(id, icon);
}

unsigned FramePartsProxy::CreateAppToolBar(const QString& key, const QString& name, unsigned smallBitmap,
                                           unsigned largeBitmap, std::span<const unsigned> buttons,
                                           bool visible, unsigned dockPosition) {
    ui::CommandBars* bars = FrameBars();
    return bars ? ::CreateAppToolBar(*bars, key, name, smallBitmap, largeBitmap, buttons, visible,
                                     dockPosition)
                : 0;
}

unsigned FramePartsProxy::CreateAppToolBarWithButtons(const QString& key, const QString& name,
                                                      std::span<const unsigned> buttons, bool visible) {
    ui::CommandBars* bars = FrameBars();
    return bars ? ::CreateAppToolBarWithButtons(*bars, key, name, buttons, visible) : 0;
}

bool FramePartsProxy::IsAppToolBarVisible(const QString& key, int, const QString& name) {
    ui::CommandBars* bars = FrameBars();
    const CZRAppCustomToolBar* bar = bars ? FindAppToolBar(*bars, key, name) : nullptr;
    return bar && bar->isBarVisible();
}

// The result tells whether the bar was found, not whether it is now visible; hiding a bar that
// exists also returns true.
bool FramePartsProxy::ShowAppToolBar(const QString& key, int, bool visible, const QString& name) {
    ui::CommandBars* bars = FrameBars();
    CZRAppCustomToolBar* bar = bars ? FindAppToolBar(*bars, key, name) : nullptr;
    if (bar)
        bar->setBarVisible(visible);
    return bar != nullptr;
}

bool FramePartsProxy::IsToolBarVisible(unsigned barId) {
    ui::CommandBars* bars = FrameBars();
    const ui::CommandBar* bar = bars ? LastBar(*bars, barId) : nullptr;
    return bar && bar->isBarVisible();
}

bool FramePartsProxy::ShowToolBar(unsigned barId, bool visible) {
    ui::CommandBars* bars = FrameBars();
    ui::CommandBar* bar = bars ? LastBar(*bars, barId) : nullptr;
    if (bar)
        bar->setBarVisible(visible);
    return bar != nullptr;
}

bool FramePartsProxy::SetCommandBitmaps(std::span<const unsigned> ids, ZRBitmapHandle small,
                                        ZRBitmapHandle large) {
    ui::CommandBars* bars = FrameBars();
    const QPixmap strip = PixmapOf(small);
    // The small strip is required; the large one may be null and is passed on as it is.
    return bars && !strip.isNull() && SetCommandBitmapImages(bars->images(), ids, strip, PixmapOf(large));
}

bool FramePartsProxy::AddCommandSetTab(const QString& caption, const QUuid& set, const QString& key,
                                       unsigned smallBitmap, unsigned largeBitmap,
                                       std::span<const unsigned> ids, const QUuid& before, bool visible,
                                       bool standardButtons) {
    ui::CommandBars* bars = FrameBars();
    CZRTabToolBar* mainBar = bars ? GetMainBar(bars) : nullptr;
    if (!mainBar)
        return false;
    // A negative index means that the set has no tab yet. A tab that already has buttons is left
    // wholly alone and counts as success, so adding the same set twice does no harm.
    const int existing = mainBar->FindCommandSet(set);
    if (existing >= 0 && mainBar->HasCommandSetButtons(existing))
        return true;
    // The images come before the tab, so a small bitmap that cannot be used returns false with the
    // tabs unchanged. A bitmap id of 0 adds the set without images.
    if (smallBitmap != 0) {
        const QPixmap small = LoadResourceBitmap(smallBitmap);
        const QPixmap large = largeBitmap ? LoadResourceBitmap(largeBitmap) : QPixmap();
        if (small.isNull() || !SetCommandBitmapImages(bars->images(), ids, small, large))
            return false;
    }
    // A tab that exists without buttons is only filled: its caption, key, place and visibility
    // stay, as those arguments serve a new tab alone.
    if (existing >= 0)
        mainBar->FillCommandSet(existing, {ids.begin(), ids.end()}, standardButtons);
    else
        mainBar->InsertCommandSet(caption, {ids.begin(), ids.end()}, set, key,
                                  before.isNull() ? nullptr : &before, visible, standardButtons);
    return true;
}
