#pragma once
// The main-bar modes page of the Customize sheet: the user's and the program's tabs of the main
// bar, to add, delete, rename, reorder, show or hide, give shortcuts to and tear off.

#include "frame/customize_sheet.h"

#include <QDialog>

#include <optional>

class CZRTabToolBar;
class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class MainbarModesDialog : public CZRCustomizePage {
public:
    static constexpr unsigned kTemplate = 21295;
    static constexpr int kList = 1033, kPrompts = 3571, kStandardFont = 3572;
    static constexpr int kNew = 1211, kDelete = 4, kRename = 2892, kToolbar = 5;
    static constexpr int kMoveUp = 1223, kMoveDown = 1224, kAssign = 1225, kRemoveShortcut = 1226;
    static constexpr unsigned kWithStandardButtons = 41752;

    // The main bar of the main window's tools engine; none leaves the page empty.
    explicit MainbarModesDialog(QWidget* parent = nullptr);
    CZRTabToolBar* MainBar() const { return m_mainBar; }
    QListWidget* List() const { return m_list; }

    void OnNewMode();
    void OnDeleteMode();
    void OnRenameMode();
    void OnMakeToolbar();
    void OnMove(int step);
    void OnAssignShortcut();
    void OnRemoveShortcut();
    void UpdateButtons();

    // A line: the caption, then spaces that put the shortcut at two thirds of the width.
    static QString LineText(const QString& menuText, int width, int captionWidth, int spaceWidth);

protected:
    void showEvent(QShowEvent* e) override;

private:
    // The name the user gives a mode (the old one shown first); none when cancelled, empty or
    // already the caption of another tab than `except`.
    std::optional<QString> AskModeName(const QString& old, int except);
    QString TextOfTab(int item) const;
    void SetLine(int row, int item);
    int Selected() const;
    void RedrawBars() const;

    CZRTabToolBar* m_mainBar;
    QListWidget* m_list;
    QCheckBox* m_prompts;
    QCheckBox* m_standardFont;
};

// Asks for a mode's name (and, titled by another text, a toolbar's).
class MainbarModeNameDialog : public QDialog {
public:
    static constexpr unsigned kTemplate = 21296;
    static constexpr int kName = 3533;
    MainbarModeNameDialog(const QString& name, QWidget* parent = nullptr, unsigned title = kTemplate);
    void accept() override;
    QString m_name;

private:
    QLineEdit* m_edit;
};

// Captures a mode's shortcut: the first key stroke with its modifiers, as accelerator flags
// (4 Shift, 8 Ctrl, 16 Alt, 1 a virtual key) and a virtual-key code.
class MainbarModeShortcut : public QDialog {
public:
    static constexpr unsigned kTemplate = 21299;
    static constexpr int kKeys = 106;
    MainbarModeShortcut(int modifiers, int key, QWidget* parent = nullptr);
    int m_modifiers;
    int m_key;

    // The key-capture field: shows the keys as the bars' shortcut manager names them.
    class KeyAssign;
};
