/*
 * Holds the process-wide application pointer and moves profile values to and from the current
 * user's hive. The profile methods build their key path from the registry key and profile name at
 * each call, so both must be set before the first access. A stored value is an int or a string,
 * and the getters convert whichever they find.
 */
#include "platform/core/win_app.h"

#include "platform/core/registry.h"

namespace platform {

namespace {
WinApp* g_current = nullptr;
}

WinApp::WinApp(QStringList arguments) : m_arguments(std::move(arguments)) {
    g_current = this;
}

WinApp::~WinApp() {
    // A later instance may have taken over the pointer, and destroying the older one must not
    // clear it.
    if (g_current == this)
        g_current = nullptr;
}

WinApp* WinApp::Current() {
    return g_current;
}

void WinApp::ParseCommandLine(CommandLineInfo& info) const {
    platform::ParseCommandLine(m_arguments, info);
}

void WinApp::SetRegistryKey(const QString& company) {
    m_registryKey = company;
    SetCurrentUserCompany(company);
}

QString WinApp::ProfileKeyPath(const QString& section) const {
    // The three-argument arg() substitutes in one pass, so a "%1" inside a name is left alone.
    return QString("Software\\%1\\%2\\%3").arg(m_registryKey, m_profileName, section);
}

int WinApp::GetProfileInt(const QString& section, const QString& entry, int defaultValue) const {
    const auto value = CurrentUserHive().Value(ProfileKeyPath(section), entry);
    if (!value)
        return defaultValue;
    if (const int* number = std::get_if<int>(&*value))
        return *number;
    bool ok = false;
    // The whole text must parse: "12" gives 12, "12a" gives the default.
    const int number = std::get<QString>(*value).toInt(&ok);
    return ok ? number : defaultValue;
}

QString WinApp::GetProfileString(const QString& section, const QString& entry,
                                 const QString& defaultValue) const {
    const auto value = CurrentUserHive().Value(ProfileKeyPath(section), entry);
    if (!value)
        return defaultValue;
    if (const QString* text = std::get_if<QString>(&*value))
        return *text;
    return QString::number(std::get<int>(*value));
}

bool WinApp::WriteProfileInt(const QString& section, const QString& entry, int value) {
    return CurrentUserHive().SetValue(ProfileKeyPath(section), entry, value);
}

bool WinApp::WriteProfileString(const QString& section, const QString& entry, const QString& value) {
    return CurrentUserHive().SetValue(ProfileKeyPath(section), entry, value);
}

} // namespace platform
