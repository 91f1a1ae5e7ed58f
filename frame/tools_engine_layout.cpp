// The window layout kept in "State.xml" of the profile item's folder: command-bar options,
// shortcuts, docking panes, the bars with their buttons, loaded before the main window first
// shows and saved at the close. The same exchange switches between the normal and the
// full-screen layout. A damaged file is moved aside and the default layout starts.
#include "frame/app_custom_tool_bar.h"
#include "frame/frame_host.h"
#include "frame/frame_ids.h"
#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "frame/palettes.h"
#include "frame/tool_windows.h"
#include "frame/window_placement.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/documents/container_errors.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/control_tree_exchange.h"
#include "platform/ui/docking.h"
#include "platform/ui/prop_exchange.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>

#include <algorithm>
#include <array>
#include <functional>

namespace {

const QString kLayoutFile = QStringLiteral("State.xml");
const QString kRoot = QStringLiteral("Settings");
const QString kNormalLayout = QStringLiteral("NormalLayout");
const QString kFullScreenLayout = QStringLiteral("FullScreenLayout");
const QString kStateEntry = QStringLiteral("State");
const QString kWorkbookMode = QStringLiteral("Workbook Mode");
const QString kMdiMaximized = QStringLiteral("MDI Maximized");

// The one bar besides the menu bar, the main bar and the system panel that full screen shows the
// first time: the full-screen toolbar.
constexpr unsigned kFullScreenBar = 1065;

void ExchangeOptions(ui::CommandBarsOptions& options, ui::PropExchange& section) {
    section.exchange(QStringLiteral("KeyboardCues"), options.keyboardCues, 0);
    section.exchange(QStringLiteral("AlwaysShowFullMenus"), options.alwaysShowFullMenus, true);
    section.exchange(QStringLiteral("TooltipStyle"), options.tooltipStyle, 0);
    section.exchange(QStringLiteral("IconsWithShadow"), options.iconsWithShadow, false);
}

// One shortcut as "command key modifiers"; nullopt when the text is not three whole numbers.
QString ShortcutText(const ui::Accelerator& a) {
    return QStringLiteral("%1 %2 %3").arg(a.command).arg(a.key).arg(static_cast<int>(a.modifiers.toInt()));
}
std::optional<ui::Accelerator> ParseShortcut(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (parts.size() != 3)
        return std::nullopt;
    bool ok[3] = {};
    const unsigned command = parts[0].toUInt(&ok[0]);
    const unsigned key = parts[1].toUInt(&ok[1]);
    const int modifiers = parts[2].toInt(&ok[2]);
    if (!ok[0] || !ok[1] || !ok[2] || command == 0 || key == 0)
        return std::nullopt;
    return ui::Accelerator{key, Qt::KeyboardModifiers::fromInt(modifiers), command};
}

// The shortcut table; a layout without one leaves the resources' table, and entries that do not
// read are left out.
void ExchangeShortcuts(ui::ShortcutManager& shortcuts, ui::PropExchange& section) {
    int count = static_cast<int>(shortcuts.accelerators().size());
    section.exchange(QStringLiteral("Count"), count, -1);
    if (section.isStoring()) {
        for (int i = 0; i < count; ++i) {
            QString text = ShortcutText(shortcuts.accelerators()[i]);
            section.exchange(QStringLiteral("Accel%1").arg(i), text, QString());
        }
        return;
    }
    if (count < 0)
        return;
    std::vector<ui::Accelerator> table;
    for (int i = 0; i < count; ++i) {
        QString text;
        section.exchange(QStringLiteral("Accel%1").arg(i), text, QString());
        if (const std::optional<ui::Accelerator> a = ParseShortcut(text))
            table.push_back(*a);
    }
    shortcuts.setAccelerators(std::move(table));
}

// The buttons of a bar as ids, 0 before each that begins a group.
QString ButtonsText(const ui::CommandBar& bar) {
    QStringList ids;
    for (int i = 0; i < bar.controlCount(); ++i) {
        if (bar.control(i)->beginGroup())
            ids << QStringLiteral("0");
        ids << QString::number(bar.control(i)->id());
    }
    return ids.join(QLatin1Char(' '));
}
std::optional<std::vector<unsigned>> ParseButtons(const QString& text) {
    std::vector<unsigned> ids;
    for (const QString& part : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        bool ok = false;
        ids.push_back(part.toUInt(&ok));
        if (!ok)
            return std::nullopt;
    }
    return ids;
}

// A toolbar of plain buttons and palettes (made again by their ids) whose buttons the layout
// keeps: its own, once the user changed them, and an add-on's always. The menu bar, the main bar
// and the panels keep their controls.
bool KeepsButtons(const ui::CommandBar& bar) {
    if (bar.kind() != ui::CommandBar::Kind::ToolBar || !dynamic_cast<const CZRToolBar*>(&bar))
        return false;
    for (int i = 0; i < bar.controlCount(); ++i)
        if (const ui::Control* c = bar.control(i);
            c->type() != ui::ControlType::Button && !IsPaletteId(c->id()))
            return false;
    if (dynamic_cast<const CZRAppCustomToolBar*>(&bar))
        return true;
    std::vector<unsigned> now;
    for (int i = 0; i < bar.controlCount(); ++i) {
        if (bar.control(i)->beginGroup())
            now.push_back(0);
        now.push_back(bar.control(i)->id());
    }
    return now != bar.initialControls();
}

// The main bar's tabs and options. A loaded one is read into a bar of its own first and then
// merged, so that the tabs keep the buttons the bar was made with.
void ExchangeMainBar(CZRTabToolBar& mainBar, ui::PropExchange& barSection) {
    const QString name = QStringLiteral("TabToolBar");
    if (barSection.isStoring()) {
        mainBar.DoPropExchange(*barSection.section(name));
        return;
    }
    if (!barSection.hasSection(name))
        return;
    CZRTabToolBar loaded(mainBar.owner(), mainBar.barId());
    loaded.DoPropExchange(*barSection.section(name));
    // A section without tabs would leave the bar without any: it keeps its own then.
    if (loaded.tabCount() > 0)
        mainBar.MergeToolBar(loaded);
}

// A toolbar, the main bar or the menu bar the user edited by hand keeps its controls whole: popups,
// captions, images and the main bar's tab of each too. An add-on's bar keeps the add-on's buttons
// instead.
bool KeepsControls(const ui::CommandBar& bar) {
    return (dynamic_cast<const CZRToolBar*>(&bar) && !dynamic_cast<const CZRAppCustomToolBar*>(&bar)) ||
           dynamic_cast<const CZRMenuBar*>(&bar) || dynamic_cast<const CZRTabToolBar*>(&bar);
}

// True when the section held the bar's controls.
bool ExchangeControls(ui::CommandBar& bar, ui::PropExchange& section) {
    if (!KeepsControls(bar))
        return false;
    if (section.isStoring()) {
        if (bar.isCustomized())
            ui::storeControls(bar, section);
        return bar.isCustomized();
    }
    if (!ui::loadControls(bar, section))
        return false;
    bar.setCustomized(true);
    return true;
}

// An add-on's bar keeps its buttons in every layout: they are the add-on's, not the user's.
void ExchangeBar(ui::CommandBar& bar, ui::PropExchange& section, bool withControls) {
    bool visible = bar.isBarVisible();
    section.exchange(QStringLiteral("Visible"), visible, visible);
    auto* appBar = dynamic_cast<CZRAppCustomToolBar*>(&bar);
    if (appBar) {
        QString title = bar.title();
        section.exchange(QStringLiteral("Title"), title, title);
        appBar->DoPropExchange(section);
        if (section.isLoading())
            bar.setTitle(title);
    }
    if ((withControls || appBar) && !ExchangeControls(bar, section)) {
        QString buttons;
        if (section.isStoring() && KeepsButtons(bar)) {
            buttons = ButtonsText(bar);
            section.exchange(QStringLiteral("Buttons"), buttons, QString());
        } else if (section.isLoading() && dynamic_cast<CZRToolBar*>(&bar)) {
            section.exchange(QStringLiteral("Buttons"), buttons, QString());
            if (const auto ids = ParseButtons(buttons); ids && !buttons.isEmpty())
                bar.setButtons(*ids);
        }
    }
    if (auto* mainBar = dynamic_cast<CZRTabToolBar*>(&bar))
        ExchangeMainBar(*mainBar, section);
    if (section.isLoading())
        bar.setBarVisible(visible);
}

const QString kMenuBarSection = QStringLiteral("MenuBar");

// The images the user gave controls, stored before the bars so that they load first.
void ExchangeUserImages(ui::CommandBars& bars, ui::PropExchange& section, bool withControls) {
    if (!withControls)
        return;
    const QString name = QStringLiteral("UserImages");
    if (section.isLoading()) {
        ui::loadUserIcons(bars.images(), *section.section(name));
        return;
    }
    std::vector<const ui::CommandBar*> kept;
    for (ui::CommandBar* bar : bars.bars())
        if (bar->isCustomized() && KeepsControls(*bar))
            kept.push_back(bar);
    if (const std::set<unsigned> ids = ui::userIconIds(kept); !ids.empty())
        ui::storeUserIcons(bars.images(), ids, *section.section(name));
}

QString BarSectionName(unsigned barId) {
    return QStringLiteral("Bar%1").arg(barId);
}

// A toolbar's side, row and order, or its floating window's corner, in the bar's "Place"
// section; none when the section has no place (a layout of an earlier version).
std::optional<ui::BarPlace> ExchangeBarPlace(ui::PropExchange& barSection,
                                             std::optional<ui::BarPlace> place) {
    if (barSection.isLoading() && !barSection.hasSection(QStringLiteral("Place")))
        return std::nullopt;
    if (barSection.isStoring() && !place)
        return std::nullopt;
    ui::BarPlace p = place.value_or(ui::BarPlace{});
    ui::PropExchange& s = *barSection.section(QStringLiteral("Place"));
    int side = int(p.area), x = p.at.x(), y = p.at.y();
    s.exchange(QStringLiteral("Side"), side, int(Qt::TopToolBarArea));
    s.exchange(QStringLiteral("Row"), p.row, 0);
    s.exchange(QStringLiteral("Index"), p.index, 0);
    s.exchange(QStringLiteral("Floating"), p.floating, false);
    s.exchange(QStringLiteral("X"), x, 0);
    s.exchange(QStringLiteral("Y"), y, 0);
    constexpr int kSides[] = {Qt::LeftToolBarArea, Qt::RightToolBarArea, Qt::TopToolBarArea,
                              Qt::BottomToolBarArea};
    if (std::find(std::begin(kSides), std::end(kSides), side) == std::end(kSides) || p.row < 0 || p.index < 0)
        return std::nullopt;
    p.area = Qt::ToolBarArea(side);
    // A window on a screen that is gone comes back onto one that is there.
    p.at =
        p.floating ? FitWindowRect(QRect(QPoint(x, y), QSize(100, 30)), ScreenAreas()).topLeft() : QPoint();
    return p;
}

// Each bar by its id; a bar the file does not name keeps its state. Add-on bars the file names
// are made again (the load removed them first).
void ExchangeBars(ui::CommandBars& bars, ui::PropExchange& section, bool withControls) {
    ExchangeUserImages(bars, section, withControls);
    if (withControls && bars.menuBar())
        ExchangeControls(*bars.menuBar(), *section.section(kMenuBarSection));
    if (section.isStoring()) {
        QStringList appBars, userBars;
        for (ui::CommandBar* bar : bars.bars()) {
            if (bar->barId() == 0)
                continue;
            ui::PropExchange& barSection = *section.section(BarSectionName(bar->barId()));
            if (dynamic_cast<CZRAppCustomToolBar*>(bar)) {
                appBars << QString::number(bar->barId());
            } else if (IsUserToolBar(*bar)) {
                userBars << QString::number(bar->barId());
                QString title = bar->title();
                barSection.exchange(QStringLiteral("Title"), title, QString());
            }
            ExchangeBar(*bar, barSection, withControls || IsUserToolBar(*bar));
            ExchangeBarPlace(barSection, bars.barPlace(bar));
        }
        for (const auto& [key, ids] : {std::pair{QStringLiteral("AppToolBars"), appBars},
                                       std::pair{QStringLiteral("UserToolBars"), userBars}})
            if (!ids.isEmpty()) {
                QString list = ids.join(QLatin1Char(' '));
                section.exchange(key, list, QString());
            }
        return;
    }
    QString list;
    section.exchange(QStringLiteral("AppToolBars"), list, QString());
    for (const QString& id : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const unsigned barId = id.toUInt();
        if (barId < kFirstAppToolBarId || barId > kLastAppToolBarId || bars.findBar(barId))
            continue;
        if (ui::CommandBar* made = bars.addToolBar(std::make_unique<CZRAppCustomToolBar>(&bars, barId)))
            made->enableDocking(kAppToolBarDocking);
    }
    // The user's own toolbars: made again with their titles; their buttons follow below.
    QString userList;
    section.exchange(QStringLiteral("UserToolBars"), userList, QString());
    for (const QString& id : userList.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const unsigned barId = id.toUInt();
        QString title;
        section.section(BarSectionName(barId))->exchange(QStringLiteral("Title"), title, QString());
        if (barId < kFirstUserToolBarId || barId >= kUserToolBarIdEnd || bars.findBar(barId) ||
            title.isEmpty())
            continue;
        if (ui::CommandBar* made = bars.addToolBar(title, barId)) {
            made->setCloseable(true);
            made->enableDocking(kUserToolBarDocking);
        }
    }
    std::vector<std::pair<ui::CommandBar*, ui::BarPlace>> places;
    for (ui::CommandBar* bar : bars.bars()) {
        if (bar->barId() == 0 || !section.hasSection(BarSectionName(bar->barId())))
            continue;
        ui::PropExchange& barSection = *section.section(BarSectionName(bar->barId()));
        ExchangeBar(*bar, barSection, withControls || IsUserToolBar(*bar));
        if (const auto place = ExchangeBarPlace(barSection, std::nullopt))
            places.emplace_back(bar, *place);
    }
    bars.placeBars(places);
}

// The layout of the other screen mode, as a storing exchange with its "FullScreenLayout" section;
// a loading one over the same content to apply it.
std::unique_ptr<ui::PropExchange> Reloaded(const ui::PropExchange& kept) {
    return ui::PropExchange::fromXml(kept.toXml(), kRoot);
}

// Sub-profiles under the profile item's section: the page tabs of drawing views, the 3D and
// annotation modules, expanded forms.
struct SubProfile {
    const char* name;
    std::function<void(const QString& section)> load;
    std::function<void(const QString& section)> save;
};

const std::array<SubProfile, 4>& SubProfiles() {
    static const std::array<SubProfile, 4> profiles = {{
        {"PagesTabCtrl", [](const QString&) {},
         [](const QString&) {}}, // the stand-in's tab views keep nothing
        {"3D",
         [](const QString& section) {
             if (const ZRKernelModule* module = GlobalContainer::Instance()._3DModule())
                 module->LoadProfile(section);
         },
         [](const QString& section) {
             if (const ZRKernelModule* module = GlobalContainer::Instance()._3DModule())
                 module->SaveProfile(section);
         }},
        {"ExpandedDialog", [](const QString&) {}, [](const QString&) {}}, // expanded forms keep nothing yet
        {"2D",
         [](const QString& section) {
             if (const ZRKernelModule* module = GlobalContainer::Instance().AnnotateModule())
                 module->LoadProfile(section);
         },
         [](const QString& section) {
             if (const ZRKernelModule* module = GlobalContainer::Instance().AnnotateModule())
                 module->SaveProfile(section);
         }},
    }};
    return profiles;
}

} // namespace

QString CFrameToolsEngine::LayoutFilePath() const {
    // In the item's data folder of the current profile, so the layout travels with the profile.
    const QString folder = OstrelProfileManager::GetProfileSectionAppDataPath(
        OstrelProfileManager::GetProfileSectionName(OstrelProfileManager::GetDefaultProfileName()),
        GetRegistryName(), true);
    return folder.isEmpty() ? QString() : folder + QLatin1Char('/') + kLayoutFile;
}

void CFrameToolsEngine::RemoveAppToolBars() {
    CMainFrame* frame = Frame();
    if (!frame || !frame->commandBars())
        return;
    std::vector<CZRAppCustomToolBar*> bars = AppToolBars(*frame->commandBars());
    for (auto it = bars.rbegin(); it != bars.rend(); ++it)
        frame->commandBars()->removeBar(*it);
}

void CFrameToolsEngine::RestoreAppToolBarsVisibility() {
    CMainFrame* frame = Frame();
    if (!frame || !frame->commandBars())
        return;
    for (CZRAppCustomToolBar* bar : AppToolBars(*frame->commandBars())) {
        if (!bar->m_bUsed)
            bar->setBarVisible(false);
        else if (bar->m_nSavedVisible != -1)
            bar->setBarVisible(bar->m_nSavedVisible != 0);
    }
}

namespace {
// Tool windows give their panes up while the layout's panes load; add-on windows get theirs back.
void ExchangePanes(CMainFrame& frame, ui::PropExchange& section) {
    if (section.isStoring()) {
        frame.GetDockingPaneManager().doPropExchange(&section);
        return;
    }
    ReleaseToolWindowsForLayout(frame);
    GlobalContainer::Instance().m_bRestoringLayout = true;
    frame.GetDockingPaneManager().doPropExchange(&section);
    GlobalContainer::Instance().m_bRestoringLayout = false;
    RestoreToolWindowsAfterLayout(frame);
}
} // namespace

void CFrameToolsEngine::ExchangeLayout(ui::PropExchange& layout, bool withControls) {
    CMainFrame* frame = Frame();
    if (!frame || !frame->commandBars())
        return;
    ui::CommandBars& bars = *frame->commandBars();
    if (layout.isLoading())
        RemoveAppToolBars();
    ExchangeOptions(bars.options(), *layout.section(QStringLiteral("Options")));
    ExchangeShortcuts(bars.shortcuts(), *layout.section(QStringLiteral("Shortcuts")));
    ExchangePanes(*frame, *layout.section(QStringLiteral("DockingPane")));
    ExchangeBars(bars, *layout.section(QStringLiteral("CommandBars")), withControls);
    // The automatic toolbar: whether it shows, never its buttons (they are the running command's).
    if (m_autoMenuBars)
        ExchangeBars(*m_autoMenuBars, *layout.section(QStringLiteral("Automenu")), false);
    else
        layout.section(QStringLiteral("Automenu"));
    GetFrameHost().ExchangeApplicationLayout(*layout.section(QStringLiteral("Application")));
    if (layout.isStoring())
        return;
    ApplicationManager::Proxy()->CreateTools();
    RestoreAppToolBarsVisibility();
    frame->UpdateInstalledLibrariesMenu();
    const bool pdm = GetOptions().GetInt(opt::PdmMode) != 0 &&
                     (ZRCartulaAPI::Instance().IsOn() || Tessel().IsIntegrationOn());
    ShowCartulaMenuCommands(frame->GetMenuBar(), pdm);
}

int CFrameToolsEngine::LoadState() {
    platform::WinApp* app = platform::WinApp::Current();
    CMainFrame* frame = Frame();
    if (!app || !frame)
        return 1;
    const QString section = GetCurrentSectionName();
    LoadLayoutFile();
    frame->AttachTabbedWorkspace(
        app->GetProfileInt(section, kWorkbookMode, frame->GetTabClient().isAttached()) != 0);
    const bool maximized = app->GetProfileInt(section, kMdiMaximized, 1) != 0;
    GlobalContainer::Instance().SetMdiMaximized(maximized);
    if (QMdiSubWindow* child = frame->mdiArea() ? frame->mdiArea()->activeSubWindow() : nullptr)
        maximized ? child->showMaximized() : child->showNormal();
    GetHiddenErrorCont().ReadProfile(
        app->ProfileKeyPath(section + QLatin1Char('\\') + QString::fromLatin1(kHiddenErrorsSection)));
    for (const SubProfile& profile : SubProfiles())
        profile.load(section + QLatin1Char('\\') + QString::fromLatin1(profile.name));
    return 0;
}

void CFrameToolsEngine::LoadLayoutFile() {
    platform::WinApp* app = platform::WinApp::Current();
    const QString path = LayoutFilePath();
    if (app->GetProfileInt(GetCurrentSectionName(), kStateEntry, 0) == 0 || !QFileInfo::exists(path))
        return;
    // The whole file is read and checked before any of it applies.
    QString error;
    const std::unique_ptr<ui::PropExchange> file = ui::PropExchange::fromFile(path, kRoot, &error);
    if (!file) {
        const QString aside = path + QStringLiteral(".bad-") +
                              QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-hhmmss"));
        QFile::rename(path, aside);
        app->WriteProfileInt(GetCurrentSectionName(), kStateEntry, 0);
        platform::ShowMessageBox(QStringLiteral("The window layout \"%1\" is damaged (%2). It was kept as "
                                                "\"%3\"; the default layout is used.")
                                     .arg(path, error, QFileInfo(aside).fileName()),
                                 QString(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return;
    }
    ExchangeLayout(*file->section(kNormalLayout), true);
    m_otherLayout.reset();
    if (file->hasSection(kFullScreenLayout)) {
        m_otherLayout = ui::PropExchange::forStoring(kRoot);
        m_otherLayout->copySection(*file->section(kFullScreenLayout));
    }
}

void CFrameToolsEngine::SaveState() {
    platform::WinApp* app = platform::WinApp::Current();
    CMainFrame* frame = Frame();
    if (!app || !frame)
        return;
    const QString section = GetCurrentSectionName();
    const QMdiSubWindow* child = frame->mdiArea() ? frame->mdiArea()->activeSubWindow() : nullptr;
    app->WriteProfileInt(section, kMdiMaximized,
                         (child ? child->isMaximized() : GlobalContainer::Instance().MdiMaximized()) ? 1 : 0);
    app->WriteProfileInt(section, kWorkbookMode, frame->GetTabClient().isAttached() ? 1 : 0);

    const std::unique_ptr<ui::PropExchange> file = ui::PropExchange::forStoring(kRoot);
    // The file's normal layout is always the normal mode's.
    const bool fullScreen = m_fullScreen;
    if (fullScreen)
        ToggleFullScreen();
    ExchangeLayout(*file->section(kNormalLayout), true);
    if (m_otherLayout && m_otherLayout->hasSection(kFullScreenLayout))
        file->copySection(*m_otherLayout->section(kFullScreenLayout));
    const QString path = LayoutFilePath();
    // Written whole beside the old file and put in its place: a failed save keeps the old one.
    const bool saved = !path.isEmpty() && QDir().mkpath(QFileInfo(path).path()) && file->saveToFile(path);
    if (fullScreen)
        ToggleFullScreen();
    app->WriteProfileInt(section, kStateEntry, saved ? 1 : 0);
    GetHiddenErrorCont().WriteProfile(
        app->ProfileKeyPath(section + QLatin1Char('\\') + QString::fromLatin1(kHiddenErrorsSection)));
    for (const SubProfile& profile : SubProfiles())
        profile.save(section + QLatin1Char('\\') + QString::fromLatin1(profile.name));
}

void CFrameToolsEngine::ToggleFullScreen() {
    CMainFrame* frame = Frame();
    QMainWindow* window = frame ? frame->mainWidget() : nullptr;
    if (!window || !frame->commandBars())
        return;
    m_fullScreen = !m_fullScreen;
    // The layout of the mode being left is kept; the other one, when there is one, applies.
    std::unique_ptr<ui::PropExchange> leaving = ui::PropExchange::forStoring(kRoot);
    ExchangeLayout(*leaving->section(kFullScreenLayout), false);
    const std::unique_ptr<ui::PropExchange> entering = m_otherLayout ? Reloaded(*m_otherLayout) : nullptr;
    ui::PropExchange* layout = entering ? entering->section(kFullScreenLayout) : nullptr;
    if (layout && layout->hasSection(QStringLiteral("CommandBars"))) {
        ExchangeLayout(*layout, false);
    } else {
        ui::CommandBars& bars = *frame->commandBars();
        for (ui::CommandBar* bar : bars.bars())
            bar->setBarVisible(bar == bars.menuBar() || bar->barId() == frameid::MainBar ||
                               bar->barId() == frameid::SystemPanelBar || bar->barId() == kFullScreenBar);
        for (ui::DockingPane* pane : frame->GetDockingPaneManager().panes())
            frame->GetDockingPaneManager().closePane(pane);
    }
    m_otherLayout = std::move(leaving);
    if (m_fullScreen) {
        m_windowedRect = window->normalGeometry().isValid() ? window->normalGeometry() : window->geometry();
        window->showFullScreen();
        // Without a window manager to honour the request, the window covers its screen itself.
        if (const QScreen* screen = window->screen())
            window->setGeometry(screen->geometry());
        if (m_statusLine.isWindow())
            m_statusLine.show(false);
    } else {
        window->showNormal();
        if (m_windowedRect.isValid())
            window->setGeometry(m_windowedRect);
        if (m_statusLine.isWindow())
            m_statusLine.show(true);
    }
}

void CFrameToolsEngine::UpdateFullScreen(ui::CommandUpdate& update) const {
    update.setCheck(m_fullScreen ? 1 : 0);
}
