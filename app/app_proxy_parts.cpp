#include "app/app_proxy_parts.h"

#include "app/vek32_app.h"
#include "frame/main_frame.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/resource_icons.h"

#include <QIcon>

ui::DocTemplate* AppProxyParts::GetDocTemplate() const {
    return m_application.GetDocTemplate();
}

const std::vector<ui::Accelerator>* AppProxyParts::GetMainFrameAccelTable() {
    return m_application.GetMainFrameAccelTable();
}

int AppProxyParts::GetHelpContext() {
    return m_application.HelpContext();
}

bool AppProxyParts::RunTextBrowser(int browser, const QString& argument, const QString&) {
    return m_application.RunTextBrowser(browser, argument);
}

int AppProxyParts::SetTextBrowsersEditMode(int value) {
    return m_application.SetTextBrowsersEditMode(value);
}

bool AppProxyParts::RunTextBrowserByHotKey(unsigned key, const QString& argument, const QString& text,
                                           int keyFlags) {
    return m_application.RunTextBrowserByHotKey(key, keyFlags, argument, text);
}

int AppProxyParts::GetTextBrowserMenuTexts(QStringList* texts) {
    if (!texts)
        return 0;
    return m_application.GetTextBrowserMenuTexts(*texts);
}

int AppProxyParts::SetHelpContext(int context, const QString* helpFile) {
    return m_application.SetHelpContext(context, helpFile ? *helpFile : QString());
}

void AppProxyParts::SetCommandState(unsigned id, bool enabled, bool checked) {
    m_application.SetCommandState(id, enabled, checked);
}

void AppProxyParts::ResetCommandState(unsigned id) {
    m_application.ResetCommandState(id);
}

bool AppProxyParts::GetCommandState(unsigned id, bool* enabled, bool* checked) {
    bool on = false, ticked = false;
    const bool known = m_application.GetCommandState(id, on, ticked);
    if (enabled)
        *enabled = on;
    if (checked)
        *checked = ticked;
    return known;
}

void AppProxyParts::OnAppCommand(unsigned id) {
    m_application.OnAppCommand(id);
}

void AppProxyParts::OnUpdateAppCommand(ui::CommandUpdate* update) {
    if (update)
        m_application.OnUpdateAppCommand(*update);
}

unsigned AppProxyParts::AddAppCommand(IApplicationCommand* command, unsigned iconId, ZRIconHandle small,
                                      ZRIconHandle) {
    const unsigned id = m_application.AddAppCommand(command, true);
    CMainFrame* frame = m_application.MainFrame();
    if (id == 0 || !frame || !frame->commandBars())
        return id;
    const QIcon icon = small ? *small : LoadResourceIcon(iconId);
    if (!icon.isNull())
        frame->commandBars()->images().setIcon(id, icon);
    return id;
}

IApplicationCommand* AppProxyParts::GetAppCommand(unsigned id) {
    return m_application.GetAppCommand(id);
}

unsigned AppProxyParts::FindManagedAppCommand(const QUuid& addOn, int number) {
    return m_application.FindManagedAppCommand(addOn, number);
}

bool AppProxyParts::IsToolCreated(const QString& key) {
    return m_application.IsToolCreated(key);
}

void AppProxyParts::SetToolCreated(const QString& key) {
    m_application.SetToolCreated(key);
}
