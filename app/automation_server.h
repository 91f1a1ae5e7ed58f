#pragma once
// The automation server: other programs of the same user drive the running program over the
// session D-Bus. One object, `ZRServer`, on the service "VEK32.SERVER" at "/ZRServer", offers
// the methods below in their dispatch order. Texts travel as strings (s), 16-bit numbers as n,
// 32-bit numbers as i, and a drawing as its object path ("/Drawings/<n>"; "/" for none).

#include <QDBusContext>
#include <QDBusObjectPath>
#include <QImage>
#include <QObject>
#include <QString>

#include <map>
#include <set>

namespace ui {
class Document;
}
class QDBusServiceWatcher;

class ZRServer : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "VEK32.SERVER")

public:
    static constexpr char kServiceName[] = "VEK32.SERVER";
    static constexpr char kObjectPath[] = "/ZRServer";

    // `automated`: the program was started for automation and lives while a caller is on the bus.
    explicit ZRServer(bool automated, QObject* parent = nullptr);
    ~ZRServer() override;

    // "<name>rest" and "<@name>rest" name a file of a library or of the program's profiles
    // folder; a path naming an existing file is taken as it stands.
    static QString ResolveLibraryReference(const QString& path);

public Q_SLOTS:
    Q_SCRIPTABLE QDBusObjectPath OpenFile(const QString& path);
    Q_SCRIPTABLE QDBusObjectPath FindFile(const QString& path);
    Q_SCRIPTABLE QDBusObjectPath GetActiveFile();
    Q_SCRIPTABLE short OpenLibraryConfiguration(const QString& file);
    Q_SCRIPTABLE short CloseLibraryConfiguration();
    Q_SCRIPTABLE short SaveLibraryConfiguration();
    Q_SCRIPTABLE short SaveLibraryConfigurationAs(const QString& file);
    Q_SCRIPTABLE short CreateLibrary(const QString& name, const QString& folder, const QString& text2,
                                     const QString& text3, const QString& text4);
    Q_SCRIPTABLE short CreateLibraryFile(const QString& name, const QString& file);
    Q_SCRIPTABLE short ShowApplication(short showCommand);
    Q_SCRIPTABLE short CloseFile(const QString& path);
    Q_SCRIPTABLE QDBusObjectPath OpenFileEx(const QString& path, short visible, short mode);
    Q_SCRIPTABLE QString GetFirstFile(short& position);
    Q_SCRIPTABLE QString GetNextFile(short after, short& position);
    Q_SCRIPTABLE void SetFocus();
    Q_SCRIPTABLE short GetPreview(const QString& file);
    Q_SCRIPTABLE short GetIcon(const QString& file);
    Q_SCRIPTABLE short ReleasePreview();
    Q_SCRIPTABLE short ReleaseIcon();
    Q_SCRIPTABLE short DrawPreview(int window, short left, short top, short right, short bottom,
                                   short unused);
    Q_SCRIPTABLE short DrawIcon(int window, short left, short top, short right, short bottom, short unused);
    Q_SCRIPTABLE QDBusObjectPath Import(short kind, const QString& file, int flags);
    Q_SCRIPTABLE short GetLibraryCount();
    Q_SCRIPTABLE QString GetLibraryName(short index);
    Q_SCRIPTABLE QString GetLibraryPath(short index);
    Q_SCRIPTABLE short SetLibraryPath(const QString& library, const QString& folder);
    Q_SCRIPTABLE short SetCurrentFolder(const QString& folder, int mask);
    Q_SCRIPTABLE short ExtractFileIcon(const QString& file, const QString& bitmap, short width, short height,
                                       int unused);
    Q_SCRIPTABLE QDBusObjectPath CreateNewFile();
    Q_SCRIPTABLE int GetVersion();
    Q_SCRIPTABLE int GetVersionType();
    Q_SCRIPTABLE int GetVersionInfo();
    Q_SCRIPTABLE int Quit();
    Q_SCRIPTABLE QString GetFirstFileEx();
    Q_SCRIPTABLE QString GetNextFileEx();
    Q_SCRIPTABLE int ProcessCommand(short command);
    Q_SCRIPTABLE int SetAutomaticLinkUpdate(int flag);

private:
    // False (and the call is answered with an error) for a caller of another user.
    bool Admit();
    QDBusObjectPath PathOf(ui::Document* document);
    QDBusObjectPath Open(const QString& path, bool visible, short mode);
    short DrawImage(const QImage& image, int window, short left, short top, short right, short bottom);
    void OnCallerGone(const QString& caller);

    bool m_automated;
    QDBusServiceWatcher* m_callers = nullptr;
    std::set<QString> m_knownCallers;
    std::map<const ui::Document*, int> m_paths;
    int m_nextPath = 1;
    // Shared by every caller, as the program has one server.
    QImage m_preview;
    QImage m_icon;
    const ui::Document* m_position = nullptr; // the next drawing of GetNextFileEx
    int m_positionIndex = -1;                 // its place, for when it closed meanwhile
};

// The session's server: registered on the bus at start-up, when there is a session bus.
void RegisterAutomationServer();
// Writes the bus's activation file for the service, so that callers can start the program.
void UpdateAutomationRegistration();
// The activation file's text for a program path.
QString AutomationServiceFile(const QString& program);
