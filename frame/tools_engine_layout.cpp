// The window layout kept in "State.xml" of the profile item's folder: command-bar options,
// docking panes and which bars show, loaded before the main window first shows and saved at the
// close. A damaged file is moved aside and the default layout starts.
#include "frame/frame_host.h"
#include "frame/frame_tools_engine.h"
#include "frame/main_frame.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/docking.h"
#include "platform/ui/prop_exchange.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString kLayoutFile = QStringLiteral("State.xml");
const QString kRoot = QStringLiteral("Settings");
const QString kNormalLayout = QStringLiteral("NormalLayout");
const QString kStateEntry = QStringLiteral("State");

void ExchangeOptions(ui::CommandBarsOptions& options, ui::PropExchange& section) {
    section.exchange(QStringLiteral("KeyboardCues"), options.keyboardCues, 0);
    section.exchange(QStringLiteral("AlwaysShowFullMenus"), options.alwaysShowFullMenus, true);
    section.exchange(QStringLiteral("TooltipStyle"), options.tooltipStyle, 0);
    section.exchange(QStringLiteral("IconsWithShadow"), options.iconsWithShadow, false);
}

// Each bar by its id: whether it shows. A bar the file does not name keeps its state.
void ExchangeBars(ui::CommandBars& bars, ui::PropExchange& section) {
    for (ui::CommandBar* bar : bars.bars()) {
        if (bar->barId() == 0)
            continue;
        const QString name = QStringLiteral("Bar%1").arg(bar->barId());
        if (section.isLoading() && !section.hasSection(name))
            continue;
        bool visible = bar->isBarVisible();
        section.section(name)->exchange(QStringLiteral("Visible"), visible, visible);
        if (section.isLoading())
            bar->setBarVisible(visible);
    }
}

} // namespace

QString CFrameToolsEngine::LayoutFilePath() const {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app)
        return {};
    // Beside the profile, in a folder per profile item section.
    const QString profile = QFileInfo(platform::CurrentUserHivePath(app->RegistryKey())).path();
    QString section = GetCurrentSectionName();
    section.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return profile + QLatin1Char('/') + section + QLatin1Char('/') + kLayoutFile;
}

void CFrameToolsEngine::ExchangeLayout(ui::PropExchange& layout, bool withControls) {
    CMainFrame* frame = Frame();
    if (!frame || !frame->commandBars())
        return;
    ui::CommandBars& bars = *frame->commandBars();
    ExchangeOptions(bars.options(), *layout.section(QStringLiteral("Options")));
    layout.section(QStringLiteral("Shortcuts")); // the shortcuts are the resources' for now
    frame->GetDockingPaneManager().doPropExchange(layout.section(QStringLiteral("DockingPane")));
    ExchangeBars(bars, *layout.section(QStringLiteral("CommandBars")));
    (void)withControls; // the bars' controls are the menus' and the panel's own
    // The automatic toolbar: whether it shows.
    if (m_autoMenuBars)
        ExchangeBars(*m_autoMenuBars, *layout.section(QStringLiteral("Automenu")));
    else
        layout.section(QStringLiteral("Automenu"));
    GetFrameHost().ExchangeApplicationLayout(*layout.section(QStringLiteral("Application")));
}

int CFrameToolsEngine::LoadState() {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app || !Frame())
        return 1;
    const QString path = LayoutFilePath();
    if (app->GetProfileInt(GetCurrentSectionName(), kStateEntry, 0) == 0 || !QFileInfo::exists(path))
        return 0;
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
        return 0;
    }
    ExchangeLayout(*file->section(kNormalLayout), true);
    return 0;
}

void CFrameToolsEngine::SaveState() {
    platform::WinApp* app = platform::WinApp::Current();
    if (!app || !Frame())
        return;
    const std::unique_ptr<ui::PropExchange> file = ui::PropExchange::forStoring(kRoot);
    ExchangeLayout(*file->section(kNormalLayout), true);
    const QString path = LayoutFilePath();
    // Written whole beside the old file and put in its place: a failed save keeps the old one.
    const bool saved = !path.isEmpty() && QDir().mkpath(QFileInfo(path).path()) && file->saveToFile(path);
    app->WriteProfileInt(GetCurrentSectionName(), kStateEntry, saved ? 1 : 0);
}
