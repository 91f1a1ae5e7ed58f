#pragma once
// The main frame's slots of the application proxy: each finds the main frame first and does
// nothing (or answers false) when there is none.

#include "kernel_api/ostrel_server_app_proxy.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/menu_template.h"

#include <vector>

class FramePartsProxy : public OstrelServerAppProxy {
public:
    bool SetCartulaMode(bool on) override;
    void ShowHelpTopic(const QString& topic, int value) override;
    void CloseHelpTopic() override;
    void UpdateInstalledLibrariesMenu() override;
    bool AddMenuPopup(const QString& caption, const ui::MenuTemplate* menu, int anchor, unsigned mode,
                      const QString& key) override;
    bool AddMenuCommand(const QString& caption, unsigned id, int anchor, unsigned mode) override;
    QString GetWindowsProfileCurrentSectionName() override;
    ZRBitmapHandle GetDibDocumentImage(ui::CommandTarget* document) override;
    ui::CommandTarget* OpenImageDocument(const QString& path) override; // 113
    bool CreateImageViewFrame(ui::CommandTarget* document, const QString& title, ui::Window* owner,
                              int activate) override; // 114
    // Bit 0 of the flags docks the window beside the first fixed pane; bit 1 is the direction.
    ui::Window* CreateAppWindowPane(const QString& name, int kind, const QString& title, const QRect& rect,
                                    unsigned flags) override;               // 133
    bool IsToolWindowVisible(const QString& name, int kind) override;       // 134
    void ShowToolWindow(const QString& name, int kind, bool show) override; // 135
    void SetToolWindowTitle(const QString& name, int kind, const QString& title) override;
    void SetToolWindowIcon(const QString& name, int kind, ZRIconHandle icon) override;
    // The menu's entries take their state from the owner's command routing; the chosen command
    // is returned (flag 0x100) or sent to the owner.
    unsigned TrackPopupMenu(ui::MenuTemplate* menu, unsigned flags, int x, int y, ui::Window* owner,
                            const unsigned* bitmapIds, const unsigned* const* commandIdLists,
                            const ZRIconCommandPair* iconPairs, const QRect* excluded,
                            unsigned options) override;
    void ShowPopupToolbarForView(CZRView* view) override;
    StatusLineProxy* GetStatusLineProxy() override;
    int UpdateProfileComboBoxes(const QStringList& entries,
                                const std::vector<unsigned>& colours) override; // 154

    // Command images, add-on toolbars and the main bar's command sets, on the frame's bars.
    void SetCommandIcon(unsigned id, ZRIconHandle icon) override;                            // 90
    void SetCommandIconResource(unsigned id, unsigned iconId) override;                      // 91
    unsigned CreateAppToolBar(const QString& key, const QString& name, unsigned smallBitmap, // 101
                              unsigned largeBitmap, std::span<const unsigned> buttons, bool visible,
                              unsigned dockPosition) override;
    bool IsAppToolBarVisible(const QString& key, int, const QString& name) override;          // 102
    bool ShowAppToolBar(const QString& key, int, bool visible, const QString& name) override; // 103
    bool IsToolBarVisible(unsigned barId) override;                                           // 104
    bool ShowToolBar(unsigned barId, bool visible) override;                                  // 105
    unsigned CreateAppToolBarWithButtons(const QString& key, const QString& name,             // 116
                                         std::span<const unsigned> buttons, bool visible) override;
    bool SetCommandBitmaps(std::span<const unsigned> ids, ZRBitmapHandle small, // 117
                           ZRBitmapHandle large) override;
    bool AddCommandSetTab(const QString& caption, const QUuid& set, const QString& key, // 120
                          unsigned smallBitmap, unsigned largeBitmap, std::span<const unsigned> ids,
                          const QUuid& before, bool visible, bool standardButtons) override;

    // The form pane and the splitters of drawing frames.
    void RefreshSplitBars(ui::Window* window) override;  // 150
    void ShowFormPane(CBaseDockFormView* form) override; // 151
    void CloseFormPane() override;                       // 152
    void FitFormPane() override;                         // 153

    // The automatic toolbar's operations.
    void ExecuteAutoMenuCommand(unsigned button, CZRView* view) override;                          // 72
    void UpdateAutoMenuCommandUI(ui::CommandUpdate* update, CZRView* view) override;               // 73
    AutoToolBarProxy* GetAutoToolBarProxy() override;                                              // 74
    ui::MenuTemplate* CreateAutoToolBarMenu() override;                                            // 75
    void ResetAutoToolBarStickyButton() override;                                                  // 76
    unsigned FinishAutoToolBarStickyButton(CZRView* view) override;                                // 77
    bool AddAutoToolBarBitmap(int, unsigned bitmapId, int, int* imageIds, int count) override;     // 100
    bool AddAutoToolBarBitmapHandle(std::span<int> imageIds, ZRBitmapHandle bitmap, int) override; // 118
    int AddAutoToolBarIcon(ZRIconHandle icon) override;                                            // 119
};

// A menu's entries with the states the target's update handlers give them.
std::vector<platform::PopupMenuItem> PopupItemsOf(const std::vector<ui::MenuItem>& items,
                                                  ui::CommandTarget& target);

// The frame's slots as the application proxy's target for the frame parts.
FramePartsProxy& GetFramePartsProxy();
