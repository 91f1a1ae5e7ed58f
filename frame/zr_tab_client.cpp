/*
 * Runs the tab strip of the open drawings: its menu, the closing of a tab, its saved position and
 * the texts on the tabs. Menu choices that concern the main window go there as posted commands, so
 * they run after the menu code has returned. Closing from the menu activates the child and posts
 * the close command, while onCloseTab asks the child frame itself and then sends it the close
 * message.
 */
#include "frame/zr_tab_client.h"

#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_view.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_ids.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/resource_menus.h"
#include "platform/ui/view.h"

#include <QMdiArea>
#include <QTabBar>

namespace {

const QString kSection = QStringLiteral("TabClient");
const QString kPosition = QStringLiteral("Position");

CVek32Doc* DrawingOf(ui::MdiChildWindow* child) {
    // Null for a child without an active view or with a view of another class; itemText then takes
    // the base class's text and itemTooltip gives none.
    auto* view = child ? dynamic_cast<CZRView*>(child->activeView()) : nullptr;
    return view ? view->GetDocument() : nullptr;
}

// The strip's menu as the user sees it: the items of a tab only on a tab, the position checked.
std::vector<platform::PopupMenuItem> MenuItems(const std::vector<ui::MenuItem>& items, bool onTab,
                                               ui::TabPosition position) {
    const unsigned checked =
        position == ui::TabPosition::Top ? CZRTabClientWnd::kTop : CZRTabClientWnd::kBottom;
    std::vector<platform::PopupMenuItem> entries;
    for (const ui::MenuItem& item : items) {
        if (!onTab && (item.id == CZRTabClientWnd::kTabItem || item.id == CZRTabClientWnd::kCloseTab))
            continue;
        // An empty entry stands for a separator.
        if (item.kind == ui::MenuItem::Kind::Separator)
            entries.push_back({});
        else
            entries.push_back({item.id, item.text, true, item.id == checked});
    }
    return entries;
}

} // namespace

void CZRTabClientWnd::CheckCommandBarsTheme() {
    ui::TabClient::CheckCommandBarsTheme();
    // Many open drawings scroll along the strip rather than squeezing their names away.
    if (QTabBar* bar = tabBar())
        bar->setUsesScrollButtons(true);
}

void CZRTabClientWnd::onContextMenu(QPoint screenPoint) {
    const std::optional<ui::MenuTemplate> menu = LoadMenuResource(kMenuId);
    if (!menu || menu->items.empty() || !frame())
        return;
    QMdiArea* area = frame()->mdiArea();
    // The tab is fixed before the menu opens, in the coordinates of the MDI area; a negative value
    // means the click was beside the tabs.
    const int tab = tabAt(area->mapFromGlobal(screenPoint));
    const unsigned chosen = platform::CurrentUserInteraction().PopupMenu(
        {tabBar(), screenPoint.x(), screenPoint.y(), false,
         MenuItems(menu->items.front().items, tab >= 0, position())});
    ui::Window* main = ui::mainWindow();
    switch (chosen) {
    case kTop:
    case kBottom:
        setPosition(chosen == kTop ? ui::TabPosition::Top : ui::TabPosition::Bottom);
        refresh();
        break;
    case kTabbedMode:
        if (main)
            main->post(ui::msg::Command, frameid::TabbedWorkspace);
        break;
    case kCloseTab:
        if (tab < 0)
            break;
        // Commands are cancelled before the active child changes. The close command posted below
        // names no tab, so the clicked child has to be made the active one first.
        GetFrameHost().CancelAllCommands(nullptr);
        if (ui::MdiChildWindow* child = childAt(tab)) {
            frame()->activateChild(child);
            if (ui::View* view = child->activeView(); view && view->widget())
                view->widget()->setFocus();
            refresh();
        }
        if (main)
            main->post(ui::msg::Command, ui::cmdid::FileClose);
        break;
    case frameid::WindowList:
        if (main)
            main->post(ui::msg::Command, frameid::WindowList);
        break;
    default:
        break;
    }
}

void CZRTabClientWnd::onCloseTab(int index) {
    QTabBar* bar = tabBar();
    // A negative index means the current tab: with index -1 and tab 2 current, child 2 is closed.
    ui::MdiChildWindow* child = childAt(index >= 0 ? index : bar ? bar->currentIndex() : -1);
    if (!child)
        return;
    post(ui::msg::IdleUpdateCmdUi);
    // A false answer keeps the drawing open; a child of another class is not asked.
    if (auto* frame = dynamic_cast<CChildFrame*>(child); frame && !frame->OnCloseCommand())
        return;
    OstrelSafeSendMessage(child, ui::msg::Close);
}

void CZRTabClientWnd::LoadState() {
    // Of the stored values 1 alone means bottom; a missing entry reads as 0 and puts the strip at
    // the top.
    if (platform::WinApp* app = platform::WinApp::Current())
        setPosition(app->GetProfileInt(kSection, kPosition, 0) == 1 ? ui::TabPosition::Bottom
                                                                    : ui::TabPosition::Top);
}

void CZRTabClientWnd::SaveState() const {
    if (platform::WinApp* app = platform::WinApp::Current())
        app->WriteProfileInt(kSection, kPosition, position() == ui::TabPosition::Bottom ? 1 : 0);
}

QString CZRTabClientWnd::itemText(ui::MdiChildWindow* child) const {
    CVek32Doc* doc = DrawingOf(child);
    if (!doc)
        return ui::TabClient::itemText(child);
    // Replacing within the caption keeps what surrounds the title: "C:/a/plan:2" with the title
    // "C:/a/plan" and the short title "plan" becomes "plan:2". An empty title is left out, since
    // QString::replace would match it at each position.
    QString caption = child->text();
    if (StringsDiffer(doc->GetShortTitle(), doc->GetTitle()) && !doc->GetTitle().isEmpty())
        caption.replace(doc->GetTitle(), doc->GetShortTitle());
    return caption;
}

QString CZRTabClientWnd::itemTooltip(ui::MdiChildWindow* child) const {
    CVek32Doc* doc = DrawingOf(child);
    // The full caption is the tip just where the two titles differ; an empty tip otherwise.
    return doc && StringsDiffer(doc->GetShortTitle(), doc->GetTitle()) ? child->text() : QString();
}
