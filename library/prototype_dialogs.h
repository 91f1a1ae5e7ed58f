#pragma once
// The two dialogs over the prototype folders: a tab per folder over the list of its prototypes.
// One makes a new drawing from the chosen prototype, the other picks where the active drawing
// is saved as a prototype.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

class QLineEdit;
class QListWidget;
class QTabBar;

// The prototype folders under `root` (a folder with a final separator): the root, the lines of
// its "order.txt" appended to it as they stand, then its sub-folders not listed yet (names
// compared without regard to case).
std::vector<QString> PrototypeFolders(const QString& root);
// A tab's label: the folder's last name without its last extension.
QString PrototypeFolderLabel(const QString& folder);
// The prototypes of a folder: the names of its ".grb" files without the extension.
QStringList PrototypeNames(const QString& folder);
// folder + separator + name + ".grb"; the folder is trimmed of white space at both ends.
QString PrototypeFilePath(const QString& folder, const QString& name);

// The tab either dialog showed last, for the rest of the run.
extern int g_nLastPrototypeTab;

class CNewFromBase : public QDialog {
public:
    enum Control : int { TabControl = 1021, PrototypeList = 1022 };

    explicit CNewFromBase(QWidget* parent);
    ~CNewFromBase() override;

    QTabBar* Tabs() const { return m_tabs; }
    QListWidget* List() const { return m_list; }
    QString TabFolder(int tab) const;

    // Rebuilds the tabs from the prototype folders and shows the one shown last.
    void FillTabs();
    // Selects the tab and lists its folder; with selectDefault the remembered prototype (else the
    // kernel's default one, else the first) is selected.
    void ShowTab(int index, bool selectDefault);
    int GetSelectedIndex() const;

protected:
    virtual void OnSelectionChanged() {}
    virtual void OnTabChanged() {}

private:
    struct TabItem {
        QString folder;
        bool loaded = false;
        QStringList names;
    };
    void SaveState();

    QTabBar* m_tabs;
    QListWidget* m_list;
    std::vector<TabItem> m_items;
    bool m_filling = false;
};

class CNewFromDlg : public CNewFromBase {
public:
    // `create` makes the drawing from a prototype path; false when it could not.
    CNewFromDlg(QWidget* parent, std::function<bool(const QString&)> create);
    // The dialog result (1 OK).
    int Run();
    // Makes the drawing from the selected prototype (the first when none is); true when made.
    bool CreateFromSelection();

    void accept() override;

private:
    void OnSelectionChanged() override;
    std::function<bool(const QString&)> m_create;
};

class CSaveAsPrototypeDlg : public CNewFromBase {
public:
    enum Control : int { NameField = 1112 };

    explicit CSaveAsPrototypeDlg(QWidget* parent);
    int Run();
    QLineEdit* NameEdit() const { return m_name; }
    // Takes the name and makes the target path; false (the dialog stays) without a name. An
    // existing prototype the user would not overwrite leaves the target path empty.
    bool ValidateTarget();

    void accept() override;

    QString m_strName;
    QString m_strTargetPath;

private:
    void OnSelectionChanged() override;
    void OnTabChanged() override;
    QLineEdit* m_name;
};
