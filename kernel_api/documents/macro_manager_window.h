#pragma once
// The session's macro manager: it records nothing yet, so saving is always allowed; its window
// names the active drawing with its icon.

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

    QString ShownTitle() const;
    bool ShowsIcon() const;

private:
    void Show();

    QPointer<QLabel> m_icon;
    QPointer<QLabel> m_title;
    CVek32Doc* m_document = nullptr;
    QIcon m_documentIcon;
};
