#pragma once
// The 6-DOF device page of the Customize sheet: per view mode, how the device's six axes act and
// what each of its buttons does (a command or a key); the three modes go to a "k3c" file and
// back. The sheet tells the page to apply its mappings as the device's presets when it closes.

#include "kernel_api/documents/spaceball.h"
#include "platform/ui/window.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

#include <array>
#include <vector>

class QCheckBox;
class QComboBox;
class QListWidget;
class QSlider;

class CZRSpaceballConfigDlg : public ui::Window {
public:
    static constexpr unsigned kTemplate = 20870;
    // Stores what the page took; the base has nothing to store.
    virtual void ApplySettings() {}
};

class CZRSpaceballConfigDlgImpl : public CZRSpaceballConfigDlg {
public:
    static constexpr int kMaxButtons = 15;
    static constexpr int kModeList = 2479, kReset = 1005, kSave = 2299, kLoad = 1150, kOverallScale = 2501;
    static constexpr int kApplyToAll = 2653;
    static constexpr unsigned kSaveFailed = 30347, kLoadFailed = 30348, kFileFilter = 30357;
    static constexpr int kIconClear = 4171, kIconCommand = 4202, kIconKey = 394;

    struct AxisRow {
        int list, check, slider;
    };
    struct ButtonRow {
        int label, edit, clear, key, command;
    };
    static const std::array<AxisRow, CZRSpaceballMapping::kAxes> kAxisRows;
    static const std::array<ButtonRow, kMaxButtons> kButtonRows;

    // A read-only edit that shows a button's assignment.
    class CBtnEdit : public QLineEdit {
    public:
        CBtnEdit() { setReadOnly(true); }
    };

    // An owner-drawn push button with an image of the page's list and a checked flag.
    class CIconButton : public QPushButton {
    public:
        static constexpr int kTipRoom = 69;
        CIconButton(const QIcon& image, const QString& text);
        void SetChecked(bool checked);

    protected:
        void paintEvent(QPaintEvent*) override;
        bool event(QEvent* e) override;

    private:
        QIcon m_image;
        bool m_checked = false;
    };

    // Waits for one key: the last key pressed before the first release.
    class KeyDialog : public QDialog {
    public:
        static constexpr unsigned kTemplate = 20921;
        explicit KeyDialog(QPoint at, QWidget* parent = nullptr);
        int virtualKey = 0;
        qint64 keyData = 0; // bit 24: an extended key
        bool applyToAll = false;

    protected:
        bool event(QEvent* e) override;

    private:
        QCheckBox* m_applyToAll;
    };

    // Chooses one command of the page's list.
    class CommandDialog : public QDialog {
    public:
        static constexpr unsigned kTemplate = 485;
        static constexpr int kList = 1000;
        CommandDialog(const std::vector<unsigned>& commands, unsigned current, QPoint at,
                      QWidget* parent = nullptr);
        unsigned command = 0;
        bool applyToAll = false;
        void accept() override;
        QListWidget* List() const { return m_list; }

    private:
        QListWidget* m_list;
        QCheckBox* m_applyToAll;
    };

    CZRSpaceballConfigDlgImpl(std::vector<unsigned> commands, ui::WindowHandle frame);
    ~CZRSpaceballConfigDlgImpl() override;

    // Makes the page's window in `parent` and opens it: the device locked to it, its mappings shown.
    QWidget* Create(QWidget* parent);
    void ApplySettings() override;
    // The page's values into the mapping of the shown mode (or of the previous one while the mode
    // switches).
    void TakePage();

    int ShownMode() const { return m_mode; }
    int ButtonCount() const { return m_buttonCount; }
    bool IsLoaded() const { return m_loaded; }
    const CZRSpaceballMapping& Mapping(int mode) const { return m_mappings[mode]; }
    SpaceballAssignment Assignment(int row) const;
    QWidget* Control(int id) const;
    CBtnEdit* RowEdit(int row) const;

    void SelectMode(int mode);
    void SetButtonAssignment(int row, SpaceballAssignment assignment);
    void ClearRow(int row);
    void OnCommandButton(int row);
    void OnKeyButton(int row);
    void OnReset();
    void OnSave();
    void OnLoad();
    // Writes the three modes whole; false when the file could not be written.
    bool SaveFile(const QString& path);
    // Takes all three modes of the file or none; false when it is not a 6-DOF file it can read.
    bool LoadFile(const QString& path);

    static QString ModeName(int mode);

protected:
    ui::LResult defaultHandling(const ui::Message& m) override;
    void onWidgetDestroyed() override;

private:
    void ResetValues();
    void ShowMapping();
    void ToControls();
    void FromControls();
    void CopyToAllModes(int row);
    QString AssignmentText(SpaceballAssignment assignment) const;
    QPoint BesideRow(int row) const;

    std::vector<unsigned> m_commands;
    ui::WindowHandle m_frame;
    int m_mode = 0;
    std::array<int, CZRSpaceballMapping::kAxes> m_choice{};
    std::array<bool, CZRSpaceballMapping::kAxes> m_flag{};
    std::array<int, CZRSpaceballMapping::kAxes> m_percent{};
    int m_overallPercent = 0;
    bool m_enabled = true;
    std::vector<SpaceballAssignment> m_assignments;
    int m_buttonCount = 0;
    std::array<CZRSpaceballMapping, kSpaceballModes> m_mappings;
    bool m_loaded = false;
    bool m_modeSwitch = false;
    int m_previousMode = 0;
};

// The page when a device is attached for the frame's window, else null; the sheet owns it.
CZRSpaceballConfigDlgImpl* CreateSpaceballConfigPage(const std::vector<unsigned>& commands,
                                                     ui::WindowHandle frame);

// A command's description for the command dialog and the row edits: its caption without the
// command letters; empty when the program has none.
QString SpaceballCommandDescription(unsigned id);
