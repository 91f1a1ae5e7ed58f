#pragma once
// The dialog that picks a workspace to open: one of the installed workspaces or any file.

#include <QDialog>
#include <QStringList>

class QButtonGroup;
class QLabel;
class QListWidget;
class QPushButton;

class COpenWsGroupDlg : public QDialog {
public:
    enum Control : int {
        RadioInstalled = 4158,
        RadioFile = 4159,
        InstalledList = 4160,
        PathText = 4161,
        Browse = 4162
    };

    explicit COpenWsGroupDlg(QWidget* parent = nullptr);
    // Runs the dialog; without installed workspaces only the file chooser. True on OK with a path.
    bool Run();

    int chosenIndex = -1;
    int source = 0; // 0 an installed workspace, 1 a file
    QString path;
    QStringList names;
    QStringList paths;

    // The handlers, as the controls call them.
    void OnRadio();
    void OnListSelection();
    void OnBrowse();

private:
    QString ChooseFile() const;
    void ShowPath();

    QButtonGroup* m_radios;
    QListWidget* m_list;
    QLabel* m_pathText;
    QPushButton* m_browse;
};
