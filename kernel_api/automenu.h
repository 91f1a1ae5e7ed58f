#pragma once
// The kernel's automenu: the options of the running command as buttons of the automatic toolbar,
// each with its state (key, flags, text), and the interface through which the kernel fills and
// reads the bar.

#include <QString>

#include <vector>

class AutoToolBarProxy;

// What a button does for a command id.
struct TAutomenuState {
    static constexpr int kCursorMask = 0xFFFF;
    static constexpr int kSticky = 0x40000;
    static constexpr int kNotInMenus = 0x100000;
    static constexpr int kSpecialKeyText = 0x200000;

    int kind = 1;   // 0: a separator
    int key = 0;    // the code handed to the running command
    int flags = 0;  // cursor id in bits 0-15 (0: 1005), and the bits above
    int textId = 0; // 0: `text`; else text textId + 10000
    QString text;
    int commandId = 0; // the id of the button's control and menu item
};

// Button style bits.
inline constexpr int kButtonCheckStyle = 0x10000;
inline constexpr int kButtonPressedMark = 0x80000;

class TAutomenuButton {
public:
    virtual ~TAutomenuButton() = default;

    virtual bool Equals(const TAutomenuButton& other) const = 0;                            // 0
    virtual const TAutomenuState* GetSubState(int index) const = 0;                         // 1
    virtual int GetState() const = 0;                                                       // 2
    virtual int GetIcon() const = 0;                                                        // 3
    virtual int GetID() const = 0;                                                          // 4
    virtual int GetStyle() const = 0;                                                       // 5
    virtual void SetStyle(int style) = 0;                                                   // 6
    virtual QString GetHint() const = 0;                                                    // 7
    virtual QString GetHintText() const = 0;                                                // 8
    virtual int GetCommand() const = 0;                                                     // 9
    virtual int Count() const = 0;                                                          // 10
    virtual void RecodeMap(AutoToolBarProxy* bar) = 0;                                      // 11
    virtual const TAutomenuState* GetBtnDefinePtr(AutoToolBarProxy* bar, int id) const = 0; // 12
    virtual int GetSubCount() const = 0;                                                    // 13
    virtual QString GetSubCaption() const = 0;                                              // 14
};

// A button of one state: the command id, its icon, the key, the flags and the text.
class TSingleButton : public TAutomenuButton {
public:
    TSingleButton(int command, int icon, int key, int flags, int textId, QString text = {});

    bool Equals(const TAutomenuButton& other) const override;
    const TAutomenuState* GetSubState(int) const override { return nullptr; }
    int GetState() const override { return m_style; }
    int GetIcon() const override { return m_icon; }
    int GetID() const override { return m_state.commandId; }
    int GetStyle() const override { return m_style; }
    void SetStyle(int style) override { m_style = style; }
    QString GetHint() const override { return m_state.text; }
    QString GetHintText() const override { return m_state.text; }
    int GetCommand() const override { return m_state.commandId; }
    int Count() const override { return 1; }
    void RecodeMap(AutoToolBarProxy*) override {}
    const TAutomenuState* GetBtnDefinePtr(AutoToolBarProxy* bar, int id) const override;
    int GetSubCount() const override { return 0; }
    QString GetSubCaption() const override { return {}; }

    const TAutomenuState& State() const { return m_state; }

private:
    TAutomenuState m_state;
    int m_icon;
    int m_style = 0;
};

// A button whose options open from it: a short click runs the button, holding it offers the
// sub-options under their caption.
class TOptionsButton : public TSingleButton {
public:
    TOptionsButton(int command, int icon, int key, int flags, int textId, QString text, QString caption,
                   std::vector<TAutomenuState> options);

    const TAutomenuState* GetSubState(int index) const override;
    const TAutomenuState* GetBtnDefinePtr(AutoToolBarProxy* bar, int id) const override;
    int GetSubCount() const override { return static_cast<int>(m_options.size()); }
    QString GetSubCaption() const override { return m_caption; }

private:
    QString m_caption;
    std::vector<TAutomenuState> m_options;
};

// The kernel's interface of the automatic toolbar (operations in slot order).
class AutoToolBarProxy {
public:
    virtual ~AutoToolBarProxy() = default;

    virtual int GetStickyCursor() = 0;                                  // 0
    virtual int GetPromptTextId(int commandId) = 0;                     // 1
    virtual void SetButtonImage(int icon, int commandId) = 0;           // 2
    virtual void SetButtonResourceImage(int iconId, int commandId) = 0; // 3
    virtual void SetAutomenuMode(unsigned char mode) = 0;               // 4
    virtual void RemoveAllButtons() = 0;                                // 5
    // The bar takes the button; -1 (and the button deleted) when it is full.
    virtual int AddButton(TAutomenuButton* button) = 0;              // 6
    virtual int CreateButton(int a, int b, int c, int d, int e) = 0; // 7
    virtual void Invalidate() = 0;                                   // 8
    virtual void Update() = 0;                                       // 9
    virtual int GetStickyKey() = 0;                                  // 10
    virtual int FindButton(int commandId) = 0;                       // 11
    virtual void SetButtonCheckStyle(int index, int style, int) = 0; // 12
    virtual int GetButtonCount() = 0;                                // 13
    virtual TAutomenuButton* GetButton(int index) = 0;               // 14
    virtual int GetButtonState(int index) = 0;                       // 15
    virtual int GetButtonIcon(int index) = 0;                        // 16
    virtual int GetButtonId(int index) = 0;                          // 17
    virtual int GetButtonStyle(int index) = 0;                       // 18
    virtual QString GetButtonHint(int index) = 0;                    // 19
    virtual int GetButtonCommand(int index) = 0;                     // 20
};
