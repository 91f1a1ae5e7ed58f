#pragma once
// The Windows... dialog: the MDI children in a list, with buttons that act on the selected ones.

#include <QDialog>

#include <array>
#include <vector>

class CMainFrame;
class QListWidget;
class QPushButton;
namespace ui {
class MdiChildWindow;
}

class CZRWindowList : public QDialog {
public:
    enum Button {
        Activate,
        Ok,
        Save,
        CloseWindow,
        Cascade,
        TileHorizontal,
        TileVertical,
        Minimize,
        ButtonCount
    };

    explicit CZRWindowList(CMainFrame* frame);

    // Enables the buttons for the selection; with the tab strip attached the arrangement buttons
    // are hidden, and Save needs a drawing among the selected windows.
    void UpdateButtons();
    QPushButton* GetButton(Button b) const { return m_buttons[b]; }
    QListWidget* List() const { return m_list; }
    std::vector<ui::MdiChildWindow*> Selected() const;

private:
    void OnButton(Button b);
    void Fill();

    CMainFrame* m_frame;
    QListWidget* m_list;
    std::array<QPushButton*, ButtonCount> m_buttons{};
    std::vector<ui::MdiChildWindow*> m_children;
};
