#pragma once

#include "platform/core/command_line.h"

#include <QString>
#include <QStringList>

namespace platform {

// The framework's application object: the program's single instance, its command line, its show
// command and its registry profile under the current user's Software\<registry key>\<profile name>.
class WinApp {
public:
    // How the program was asked to show its main window.
    enum ShowCommand {
        Hide = 0,
        ShowNormal = 1,
        ShowMinimized = 2,
        ShowMaximized = 3,
        Minimize = 6,
        ShowMinNoActive = 7
    };

    explicit WinApp(QStringList arguments = {});
    virtual ~WinApp();
    WinApp(const WinApp&) = delete;
    WinApp& operator=(const WinApp&) = delete;

    // The application object of the process, null before one exists.
    static WinApp* Current();

    virtual bool InitInstance() { return true; }
    virtual int ExitInstance() { return 0; }

    void ParseCommandLine(CommandLineInfo& info) const;
    // The program's arguments, without its name.
    void SetArguments(const QStringList& arguments) { m_arguments = arguments; }
    const QStringList& Arguments() const { return m_arguments; }

    int ShowCommandOfStart() const { return m_showCommand; }
    void SetShowCommandOfStart(int command) { m_showCommand = command; }

    // Choosing the registry key re-points the current user's hive at that company's file.
    void SetRegistryKey(const QString& company);
    const QString& RegistryKey() const { return m_registryKey; }
    void SetProfileName(const QString& name) { m_profileName = name; }
    const QString& ProfileName() const { return m_profileName; }
    void SetAppName(const QString& name) { m_appName = name; }
    const QString& AppName() const { return m_appName; }

    // Software\<registry key>\<profile name>\<section>.
    QString ProfileKeyPath(const QString& section) const;
    int GetProfileInt(const QString& section, const QString& entry, int defaultValue) const;
    QString GetProfileString(const QString& section, const QString& entry,
                             const QString& defaultValue = {}) const;
    bool WriteProfileInt(const QString& section, const QString& entry, int value);
    bool WriteProfileString(const QString& section, const QString& entry, const QString& value);

private:
    QStringList m_arguments;
    int m_showCommand = ShowNormal;
    QString m_registryKey;
    QString m_profileName;
    QString m_appName;
};

} // namespace platform
