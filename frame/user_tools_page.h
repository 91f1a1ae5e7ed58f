#pragma once
// The user tools dialog: the user's commands in a list, with the controls to add, edit, delete,
// run, export and import them. Every change acts on the tools engine's collection at once.

#include <QDialog>
#include <QIcon>

class CZRUserCommand;
class CZRUserCommands;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class CZRUserToolsPage : public QDialog {
public:
    static constexpr unsigned kTemplate = 1299;
    static constexpr int kCommandList = 43078, kAdd = 43079, kDelete = 43080, kEdit = 43083, kImport = 43084,
                         kPrompt = 43085, kTooltip = 43086, kExport = 43087, kRun = 43090, kIcon = 3476,
                         kBrowseIcon = 2301, kPreview = 1214;

    explicit CZRUserToolsPage(CZRUserCommands* commands, QWidget* parent = nullptr);

    CZRUserCommands* Commands() const { return m_commands; }
    QListWidget* List() const { return m_list; }
    // The command of the selected line, null without one.
    CZRUserCommand* SelectedCommand() const;
    // The icon the preview shows, null when none.
    const QIcon& PreviewIcon() const { return m_preview; }

    // The buttons' handlers.
    void OnAdd();
    void OnEdit();
    void OnDelete();
    void OnRun();
    void OnExport();
    void OnImport();
    void OnBrowseIcon();

private:
    void FillList();
    void ShowSelected();
    void RefreshPreview(bool redraw);
    void UpdateControls();
    void OnPromptEdited(const QString& text);
    void OnTooltipEdited(const QString& text);
    void OnIconText(const QString& text);

    CZRUserCommands* m_commands;
    QListWidget* m_list;
    QLineEdit* m_prompt;
    QLineEdit* m_tooltip;
    QComboBox* m_icon;
    QLabel* m_previewLabel;
    QPushButton* m_addButton;
    QPushButton* m_deleteButton;
    QIcon m_preview;
    bool m_showing = false; // the fields are being filled from the command, not edited
};
