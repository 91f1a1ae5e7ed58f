#pragma once
// The automatic toolbar: the options of the running kernel command as buttons. The kernel fills
// it through AutoToolBarProxy; the bar makes its controls at idle, keeps a sticky option pressed
// (its cursor and prompt in the view) until the command releases it, and offers a button's
// sub-options when the button is held.

#include "kernel_api/automenu.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/menu_template.h"

#include <QIcon>

#include <memory>
#include <optional>
#include <vector>

class CZRView;
class CZRAutoMenuControlPopup;

class AutoToolBar : public ui::CommandBar, public AutoToolBarProxy {
public:
    static constexpr unsigned kBarId = 1; // frameid::AutoMenuBar
    static constexpr std::size_t kMaxButtons = 40;
    static constexpr int kFirstListImage = 47500;
    static constexpr int kFirstResourceIcon = 46000;
    static constexpr unsigned kPlaceholderId = 2000;
    static constexpr int kPlaceholders = 5;
    static constexpr int kDefaultStickyCursor = 1005;
    static constexpr unsigned kHoldTimer = 7;
    static constexpr int kHoldMs = 200;

    explicit AutoToolBar(ui::CommandBars* owner);
    ~AutoToolBar() override;

    int GetStickyCursor() override { return m_stickyCursor; }
    int GetPromptTextId(int commandId) override;
    void SetButtonImage(int icon, int commandId) override;
    void SetButtonResourceImage(int iconId, int commandId) override;
    void SetAutomenuMode(unsigned char mode) override { m_automenuMode = mode; }
    void RemoveAllButtons() override;
    int AddButton(TAutomenuButton* button) override;
    int CreateButton(int a, int b, int c, int d, int e) override;
    void Invalidate() override;
    void Update() override { Invalidate(); }
    int GetStickyKey() override { return m_stickyKey; }
    int FindButton(int commandId) override;
    void SetButtonCheckStyle(int index, int style, int) override;
    int GetButtonCount() override { return static_cast<int>(m_buttons.size()); }
    TAutomenuButton* GetButton(int index) override;
    int GetButtonState(int index) override;
    int GetButtonIcon(int index) override;
    int GetButtonId(int index) override;
    int GetButtonStyle(int index) override;
    QString GetButtonHint(int index) override;
    int GetButtonCommand(int index) override;

    // The bar's own image list (its entries are 47500 and up); false without the bar's window.
    bool CreateImageList();
    // The strip's 16-pixel images: 47500 + list index each, 0 for one not added.
    bool AddBitmapImages(const QPixmap& strip, int* imageIds, int count);
    // 47500 + list index, -1 when it cannot be added.
    int AddIconImage(const QIcon& icon);

    const TAutomenuState* FindButtonState(int commandId) const;
    // The button's own style for the command, none when no button knows it.
    std::optional<int> FindButtonStyle(int commandId) const;
    QString GetButtonText(int commandId) const;
    QString GetButtonTooltip(int commandId) const;
    // Every option as a menu, null without buttons.
    std::unique_ptr<ui::MenuTemplate> CreateMenu() const;

    // The user chose the option: its key for the running command, or none (no such option, or a
    // sticky one, which the command hears of through the view's command).
    std::optional<int> Press(int commandId, CZRView* view);
    void ResetSticky();
    // The sticky option's key, which stays set until Reset; 0 when none is pressed.
    int FinishSticky(CZRView* view);

    bool IsAutomenuMode() const { return m_automenuMode != 0; }
    int PressedIndex() const { return m_pressed; }
    bool IsRebuildPending() const { return m_rebuildPending; }
    // The idle rebuild: controls, images and states from the buttons.
    void OnIdleUpdate();

    ui::LResult defaultHandling(const ui::Message& m) override;

private:
    bool Full() const { return m_buttons.size() >= kMaxButtons; }
    TAutomenuButton* ButtonAt(int index) const;
    void RebuildControls();
    void UpdateStates();
    void ShowPlaceholders();
    void SetPressedMark(int index);
    void RemovePressedMark();
    // The view gets back the cursor it had before the sticky option, the prompt its text.
    void ReleaseSticky(CZRView* view);
    QString KeyText(const TAutomenuState& state) const;
    std::vector<ui::MenuItem> MenuItemsOf(const TAutomenuButton& button) const;
    ui::MenuItem MenuItemOf(const TAutomenuState& state) const;
    QIcon ImageOf(int icon) const;

    std::vector<std::unique_ptr<TAutomenuButton>> m_buttons;
    std::vector<QIcon> m_images;
    bool m_imageList = false;
    int m_pressed = -1;
    QString m_savedText;
    CZRView* m_stickyView = nullptr;
    int m_stickyCursor = 0;
    int m_savedCursor = 0;
    int m_stickyKey = 0;
    unsigned char m_automenuMode = 1;
    bool m_placeholderShown = false;
    bool m_rebuildPending = true;
};

// A button with sub-options: a short click runs it; held 200 ms (timer 7 of its bar), it opens
// its options. One press-and-hold is under way at a time.
class CZRAutoMenuControlPopup : public ui::Control {
public:
    CZRAutoMenuControlPopup(AutoToolBar* bar, unsigned id);
    ~CZRAutoMenuControlPopup() override;

    void OnClick();
    void OnLButtonUp();
    // The hold ends without running anything (its bar is rebuilt).
    void Cancel();
    // Timer 7: the hold is long enough, the options open.
    static void OnHoldTimer(AutoToolBar* bar);
    static CZRAutoMenuControlPopup* Current() { return s_current; }
    bool IsPressed() const { return m_pressed; }
    // Without a live window (tests), where the options would open.
    bool IsPopupOpenRequested() const { return m_popupRequested; }

private:
    AutoToolBar* m_bar;
    bool m_pressed = false;
    bool m_popupRequested = false;
    static CZRAutoMenuControlPopup* s_current;
};

// The icon with the press-and-hold mark in its bottom-right corner.
QIcon WithHoldMark(const QIcon& icon);
