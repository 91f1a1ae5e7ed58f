#pragma once
// The add-on manager dialog with its two tabs (native and managed add-ons), the dialog that adds
// an add-on from a folder of description files, and an add-on's properties.

#include <QDialog>

#include <memory>
#include <vector>

class CZRBaseApplication;
class QCheckBox;
class QLabel;
class QListWidget;
class QPushButton;
class QTabBar;
class QTreeWidget;

namespace addondlg {
inline constexpr unsigned kManagerTemplate = 1563, kAddTemplate = 1561, kPropertiesTemplate = 1562;
inline constexpr int kNativeList = 1267, kManagedList = 1268, kTabs = 1021;
inline constexpr int kStart = 1517, kDelete = 1134, kProperties = 1135, kAdd = 1221;
inline constexpr int kCandidates = 1157, kFolderText = 1223, kChooseFolder = 1658;
inline constexpr int kDescription = 1159, kDllPath = 1158, kBeforeAll = 1160, kAutoStart = 1161;
// The texts of the columns, the tabs, a started add-on, a failed start and deleting a running one.
inline constexpr unsigned kNameColumnText = 123, kPathColumnText = 714, kStateColumnText = 715;
inline constexpr unsigned kStartedText = 716, kStartFailedText = 710;
inline constexpr unsigned kNativeTabText = 30807, kManagedTabText = 30808, kStillRunningText = 1648;
inline constexpr int kHelpContext = 125800;
// The dialogs' titles and the labels of their buttons and check boxes.
inline constexpr unsigned kManagerTitle = 43300, kAddTitle = 43301, kPropertiesTitle = 43302;
inline constexpr unsigned kStartLabel = 43303, kDeleteLabel = 43304, kPropertiesLabel = 43305,
                          kAddLabel = 43306;
inline constexpr unsigned kFolderLabel = 43307, kBeforeAllLabel = 43308, kAutoStartLabel = 43309;
} // namespace addondlg

// Chooses one add-on from the description files ("*.zra") of a folder.
class CAddAddonDlg : public QDialog {
public:
    explicit CAddAddonDlg(QWidget* parent = nullptr);
    ~CAddAddonDlg() override;
    // Runs the dialog; the chosen record after OK, the caller's from then on.
    std::unique_ptr<CZRBaseApplication> Run();

    // The folder the dialog shows, kept for the rest of the run; the program folder at first.
    static QString& CurrentFolder();
    void FillList();
    void OnSelectionChanged();
    void OnOk();
    void OnChooseFolder();

    std::unique_ptr<CZRBaseApplication> m_chosen;

private:
    std::vector<std::unique_ptr<CZRBaseApplication>> m_candidates;
    QListWidget* m_list;
    QLabel* m_folder;
    QPushButton* m_ok;
};

// One add-on's description, library and start settings.
class CAddonProp : public QDialog {
public:
    CAddonProp(CZRBaseApplication& record, QWidget* parent = nullptr);
    // True after OK: the start setting is taken and written to the applications INI file.
    bool Run();
    void OnAutoStartClicked();
    void OnOk();

private:
    CZRBaseApplication& m_record;
    QCheckBox* m_beforeAll;
    QCheckBox* m_autoStart;
};

// The add-on manager.
class CZRAppDlg : public QDialog {
public:
    explicit CZRAppDlg(QWidget* parent = nullptr);
    // Runs the dialog, then starts the add-on whose start was asked for.
    void Run();

    // The tab shown when the dialog opens (0 native, 1 managed), kept for the rest of the run.
    static int& CurrentTab();
    QTreeWidget* List(int tab) const;
    void InsertApplicationItem(CZRBaseApplication& record, QTreeWidget* list, bool select);
    CZRBaseApplication* GetSelectedApplication(int* index = nullptr) const;
    void UpdateButtons();
    void OnTabChanged(int tab);
    void OnStart();
    void OnDelete();
    void OnProperties();
    void OnAdd();

protected:
    // The columns share the list's width once the dialog is laid out.
    void showEvent(QShowEvent* event) override;

private:
    void Fill();
    void ShowCurrentList();
    void SetColumns(QTreeWidget* list);
    void SetColumnWidths(QTreeWidget* list);

    QTabBar* m_tabs;
    QTreeWidget* m_lists[2];
    QPushButton* m_start;
    QPushButton* m_delete;
    QPushButton* m_properties;
    CZRBaseApplication* m_toStart = nullptr;
};
