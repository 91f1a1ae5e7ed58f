#pragma once
// The panel's colour control and the small modeless dialog it opens: the kernel's standard
// colours above, the user's own colours below, a button for the system colour chooser. A pick
// applies at once; the dialog keeps its size, the list heights, "all colours" and the user's
// sixteen colours in the profile.

#include "panels/data_exchange.h"
#include "platform/ui/command_bars.h"

#include <QDialog>
#include <QListWidget>
#include <QPointer>

#include <array>

class QCheckBox;
class QPushButton;
class CColorPopupControl;

// A list of colour values, each item showing its colour and name.
class CColorListControl : public QListWidget {
public:
    static constexpr int kItemHeight = 18;
    explicit CColorListControl(QWidget* parent);
    void AddColour(const QString& text, int value);
    int ValueOf(int row) const;
    int SelectedValue(bool* found) const;
    void SetWidestName(int width) { m_widestName = width; }
    int WidestName() const { return m_widestName; }

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    int m_remembered = -1; // none until the list first loses the focus
    int m_widestName = 0;
};

class CColorSelectDialog : public QDialog {
public:
    // Control ids of the dialog's template.
    static constexpr int kStandardList = 1014, kUserList = 1015, kOtherColour = 1016, kShowAll = 1017;
    static constexpr int kUserColourCount = 16;
    static constexpr int kMinimumSide = 150, kMinimumListHeight = 10;

    CColorSelectDialog(CColorPopupControl& owner, int colour, QWidget* parent);

    int Colour() const { return m_colour; }
    CColorListControl* StandardList() const { return m_standard; }
    CColorListControl* UserList() const { return m_user; }
    QCheckBox* ShowAllBox() const { return m_showAll; }
    QPushButton* OtherColourButton() const { return m_other; }
    bool IsUserListShown() const { return m_userListShown; }
    const std::array<int, kUserColourCount>& UserColours() const { return m_userColours; }

    void FillStandardList();
    void FillUserList();
    void OnOK();
    void OnOtherColour();
    void OnShowAll();
    // The dialog lost the activation: it keeps its size and closes.
    void OnDeactivate();

protected:
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    void LoadProfile();
    bool OverSplitter(int y) const;
    void Picked(CColorListControl* list);

    CColorPopupControl& m_owner;
    CColorListControl* m_standard;
    CColorListControl* m_user;
    QCheckBox* m_showAll;
    QPushButton* m_other;
    std::array<int, kUserColourCount> m_userColours{}; // system colours (0x00BBGGRR), 0: none
    int m_colour;
    int m_standardCount = 16;
    bool m_busy = false;
    bool m_dragging = false;
    bool m_userListShown = true;
    bool m_filling = false;
    bool m_wasActive = false;
    QSize m_lastClient;
    int m_lastMouseY = 0;
};

class CColorPopupControl : public ui::Control, public IDataExchange {
public:
    explicit CColorPopupControl(ui::CommandBar* parent);
    ~CColorPopupControl() override;
    void Reset() override {}
    bool SetData(ZRDocument* document, const PanelData& data) override;
    PanelData GetData() override { return m_value; }
    int Value() const { return m_value; }

    // A click, and a double click, open the dialog under the control.
    void onExecute() override;
    bool onDoubleClick() override;
    CColorSelectDialog* Dialog() const { return m_dialog.data(); }
    // From the dialog: the colour chosen, or closed without one.
    void SetColor(int colour);
    void Close();

private:
    void ShowColour();
    void EndDialog();
    int m_value = 0;
    QPointer<CColorSelectDialog> m_dialog; // the bar's child while open
};
