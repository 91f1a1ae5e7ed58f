#pragma once
// The application's own answers to the kernel's application proxy: the slots of the
// application-parts group that the application core itself keeps.

#include "kernel_api/ostrel_server_app_proxy.h"

class CVek32App;

class AppProxyParts : public OstrelServerAppProxy {
public:
    explicit AppProxyParts(CVek32App& application) : m_application(application) {}

    ui::DocTemplate* GetDocTemplate() const override;
    // The application's icon list.
    int GetIconCount() override;
    ZRIconHandle GetIcon(int index) override;
    void AddResourceIcon(unsigned id) override;
    int AddIcon(ZRIconHandle icon) override;
    // A drawing's own icon in the list, by the path of its file (the kernel names no storages).
    int GetDocumentIconIndex(const QString& path) override;
    void ReplaceDocumentIcon(const QString& path, ZRIconHandle icon) override;
    int GetHelpContext() override;
    bool RunTextBrowser(int browser, const QString& argument, const QString& unused) override;
    int SetTextBrowsersEditMode(int value) override;
    bool RunTextBrowserByHotKey(unsigned key, const QString& argument, const QString& text,
                                int keyFlags) override;
    int GetTextBrowserMenuTexts(QStringList* texts) override;
    int SetHelpContext(int context, const QString* helpFile) override;
    // The help topic of the current help context.
    bool ShowHelp() override;
    const std::vector<ui::Accelerator>* GetMainFrameAccelTable() override;
    void SetCommandState(unsigned id, bool enabled, bool checked) override;
    void ResetCommandState(unsigned id) override;
    bool GetCommandState(unsigned id, bool* enabled, bool* checked) override;
    void OnAppCommand(unsigned id) override;
    void OnUpdateAppCommand(ui::CommandUpdate* update) override;
    unsigned AddAppCommand(IApplicationCommand* command, unsigned iconId, ZRIconHandle small,
                           ZRIconHandle large) override;
    IApplicationCommand* GetAppCommand(unsigned id) override;
    unsigned FindManagedAppCommand(const QUuid& addOn, int number) override;
    bool IsToolCreated(const QString& key) override;
    void SetToolCreated(const QString& key) override;
    // The drawing's annotation list (proxy 126): 1 read, 0 none, -1 refused.
    int ReadAnnotationIndex(ZRAnnotationList* list, const QString& path) override;
    // Library items dropped on a drawing view: one drawing is inserted at the drop point,
    // libraries and groups open library windows.
    int OnDropLibraryData(const QMimeData* data, int effect, QPoint point, ui::Window* view) override;

private:
    CVek32App& m_application;
};
