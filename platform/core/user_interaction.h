#pragma once

#include <QString>
#include <QVariant>

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace platform {

enum class MessageButtons { Ok, OkCancel, AbortRetryIgnore, YesNoCancel, YesNo, RetryCancel };
enum class MessageIcon { None, Error, Question, Warning, Information };

// The answers, numbered as callers compare them.
enum class DialogResult : int {
    None = 0,
    Ok = 1,
    Cancel = 2,
    Abort = 3,
    Retry = 4,
    Ignore = 5,
    Yes = 6,
    No = 7
};

struct MessageBoxRequest {
    QObject* owner = nullptr; // the owning window's widget; none for a box of its own
    QString text;
    QString caption;
    MessageButtons buttons = MessageButtons::Ok;
    MessageIcon icon = MessageIcon::None;
    int defaultButton = 0; // index into the buttons, 0 = first
};

// A file chooser for opening or saving one file, or choosing a folder.
struct FileChooserRequest {
    QObject* owner = nullptr;
    QString caption;
    QString proposed; // the folder or file to start from
    QString filter;   // "Drawings (*.grb)"
    bool save = false;
    bool folder = false; // a folder is chosen instead of a file
};

// An entry of a popup menu: id 0 is a separator, unless it has items (a submenu).
struct PopupMenuItem {
    unsigned id = 0;
    QString text;
    bool enabled = true;
    bool checked = false;
    std::vector<PopupMenuItem> items;
    QVariant icon;          // a QIcon, or none (this library links no GUI module)
    bool isDefault = false; // what a double click does: drawn bold
};

struct PopupMenuRequest {
    QObject* owner = nullptr; // the widget the menu belongs to
    int x = 0;                // screen position of the menu's corner
    int y = 0;
    bool rightAligned = false; // the corner is the menu's top right
    std::vector<PopupMenuItem> items;
};

// The system's colour chooser: colours are 0xRRGGBB; the sixteen custom colours go in and come
// back as the user left them.
struct ColorChooserRequest {
    QObject* owner = nullptr;
    unsigned initial = 0;
    std::array<unsigned, 16> customColors{};
};

// A modal dialog: the window object (a QDialog) the caller made and filled; the service runs it.
struct DialogRequest {
    QObject* dialog = nullptr;
    unsigned templateId = 0;
    // The caller is still waited for, but the other windows keep their input (the customize
    // sheet edits the main window's bars while it runs); the caller guards what that allows.
    bool othersStayReachable = false;
};

// Everything that blocks to ask the user goes through this service, so that tests and batch runs
// answer without a person.
class UserInteraction {
public:
    virtual ~UserInteraction() = default;
    virtual DialogResult MessageBox(const MessageBoxRequest& request) = 0;
    // The chosen file, empty when the user cancels.
    virtual QString ChooseFile(const FileChooserRequest& request) = 0;
    // The command chosen from the menu, 0 when none. Without a person nothing is chosen.
    virtual unsigned PopupMenu(const PopupMenuRequest&) { return 0; }
    // Ok or Cancel as the dialog ended. Without a person a dialog is cancelled.
    virtual DialogResult RunDialog(const DialogRequest&) { return DialogResult::Cancel; }
    // The chosen colour, none when the user cancels (so does a service without a person).
    virtual std::optional<unsigned> ChooseColor(ColorChooserRequest&) { return std::nullopt; }
    // The system's sound for the kind of message; without a person, none.
    virtual void Beep(MessageIcon) {}
};

// The service in use; a batch service until the program installs another.
UserInteraction& CurrentUserInteraction();
// Installs `service` and returns the previous one.
std::unique_ptr<UserInteraction> InstallUserInteraction(std::unique_ptr<UserInteraction> service);

// The caption of the program's message boxes: the name the application gave itself, else its
// title text, else the executable's name.
QString ProgramTitle();

// Shorthand for the common box; an empty caption is the program's title.
DialogResult ShowMessageBox(const QString& text, const QString& caption,
                            MessageButtons buttons = MessageButtons::Ok, MessageIcon icon = MessageIcon::None,
                            QObject* owner = nullptr);

std::vector<DialogResult> ButtonsOf(MessageButtons buttons);
// The button pressed by Enter: the default index, or the first button when it is out of range.
DialogResult DefaultAnswer(const MessageBoxRequest& request);
QString AnswerName(DialogResult answer);

// Answers every question with its default button and writes one line per question to stderr:
//   message box: caption="..." text="..." answer=OK
class BatchUserInteraction : public UserInteraction {
public:
    DialogResult MessageBox(const MessageBoxRequest& request) override;
    // Chooses nothing and writes one line:  file chooser: caption="..." proposed="..." answer=Cancel
    QString ChooseFile(const FileChooserRequest& request) override;
    static QString Describe(const MessageBoxRequest& request, DialogResult answer);
};

// For tests: answers from a queue (the default button once it runs dry) and records every question.
// Popup menus take queued choices (none once it runs dry); dialogs go to the dialog handler, which
// may fill the dialog's controls as a person would (Cancel without one).
class ScriptedUserInteraction : public UserInteraction {
public:
    using DialogHandler = std::function<DialogResult(const DialogRequest&)>;

    void QueueAnswer(DialogResult answer) { m_answers.push_back(answer); }
    DialogResult MessageBox(const MessageBoxRequest& request) override;
    const std::vector<MessageBoxRequest>& Asked() const { return m_asked; }
    // File choosers answer from their own queue, cancelling once it runs dry.
    void QueueFile(const QString& path) { m_files.push_back(path); }
    QString ChooseFile(const FileChooserRequest& request) override;
    const std::vector<FileChooserRequest>& AskedFiles() const { return m_askedFiles; }

    void QueuePopupChoice(unsigned command) { m_choices.push_back(command); }
    unsigned PopupMenu(const PopupMenuRequest& request) override;
    const std::vector<PopupMenuRequest>& Popups() const { return m_popups; }

    // Colour choosers answer from their own queue (a colour, or none for Cancel), cancelling once it
    // runs dry; a queued custom-colour list replaces the request's.
    struct ColorAnswer {
        std::optional<unsigned> color;
        std::optional<std::array<unsigned, 16>> customColors;
    };
    void QueueColor(ColorAnswer answer) { m_colors.push_back(std::move(answer)); }
    std::optional<unsigned> ChooseColor(ColorChooserRequest& request) override;
    const std::vector<ColorChooserRequest>& AskedColors() const { return m_askedColors; }

    void Beep(MessageIcon icon) override { m_beeps.push_back(icon); }
    const std::vector<MessageIcon>& Beeps() const { return m_beeps; }

    void SetDialogHandler(DialogHandler handler) { m_dialogHandler = std::move(handler); }
    DialogResult RunDialog(const DialogRequest& request) override;
    const std::vector<unsigned>& Dialogs() const { return m_dialogs; }

private:
    std::vector<DialogResult> m_answers;
    std::vector<MessageBoxRequest> m_asked;
    std::vector<QString> m_files;
    std::vector<FileChooserRequest> m_askedFiles;
    std::vector<unsigned> m_choices;
    std::vector<PopupMenuRequest> m_popups;
    DialogHandler m_dialogHandler;
    std::vector<unsigned> m_dialogs;
    std::vector<ColorAnswer> m_colors;
    std::vector<ColorChooserRequest> m_askedColors;
    std::vector<MessageIcon> m_beeps;
};

// Installs a service for a scope and puts the previous one back.
class ScopedUserInteraction {
public:
    explicit ScopedUserInteraction(std::unique_ptr<UserInteraction> service)
        : m_service(service.get()), m_previous(InstallUserInteraction(std::move(service))) {}
    ~ScopedUserInteraction() { InstallUserInteraction(std::move(m_previous)); }
    ScopedUserInteraction(const ScopedUserInteraction&) = delete;
    ScopedUserInteraction& operator=(const ScopedUserInteraction&) = delete;
    UserInteraction& Service() const { return *m_service; }

private:
    UserInteraction* m_service;
    std::unique_ptr<UserInteraction> m_previous;
};

} // namespace platform
