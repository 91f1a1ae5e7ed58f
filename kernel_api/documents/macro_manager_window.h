#pragma once
// The session's macro manager: it runs the macros of the macro folders (their commands one after
// another) and lets the user pick one; it records nothing, so saving is always allowed. Its
// window names the active drawing with its icon.

#include "kernel_api/macro_manager.h"

#include <QIcon>
#include <QPointer>

class QLabel;

class CZRMacroManager : public IMacroManager {
public:
    CZRMacroManager();
    ~CZRMacroManager() override;

    bool CanSave() override { return true; }
    ui::WindowHandle CreateMacroWindow(ui::WindowHandle parent, int) override;
    void OnActiveDocumentChanged(CVek32Doc* current, CVek32Doc*) override;
    void SetDocumentIcon(CVek32Doc* document, const QIcon& icon) override;
    // Sends the macro's commands to the main window in order; 0, after saying why, when there is
    // no such macro or its file does not read, and while a macro runs (a macro never starts one).
    int RunMacro(CVek32Doc* document, const QString& name, int, int) override;
    // The macros of the folders in a list; the chosen name, empty when the user cancelled.
    QString ChooseMacro(int, ui::WindowHandle parent) override;

    static constexpr unsigned kChooseTemplate = 30712;

    QString ShownTitle() const;
    bool ShowsIcon() const;

private:
    void Show();

    QPointer<QLabel> m_icon;
    QPointer<QLabel> m_title;
    CVek32Doc* m_document = nullptr;
    QIcon m_documentIcon;
    bool m_running = false;
};
