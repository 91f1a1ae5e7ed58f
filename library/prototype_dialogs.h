#pragma once
// The two dialogs over the prototype folders: a tab per folder over the list of its prototypes.
// One makes a new drawing from the chosen prototype; the other picks where the active drawing
// is saved as a prototype, and makes and deletes prototype folders and prototypes.

#include "library/prototype_folders.h"
#include "library/thumbnail_queue.h"
#include "platform/ui/window.h"

#include <QDialog>
#include <QIcon>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QLineEdit;
class QListWidget;
class QPushButton;
class QTabBar;

// The tab either dialog showed last, for the rest of the run.
extern int g_nLastPrototypeTab;

// The icon of a prototype without a picture of its own: the drawing template's icon, else the
// plain drawing icon (an edition that keeps the template id has no icon of its own).
QIcon PrototypeDrawingIcon();

// One tab's folder and, once read, its prototypes.
struct TabItem {
    struct ListItem {
        QString name;   // the file name without extension
        int image = -1; // in the dialog's image lists; -1: none of its own
    };
    bool loaded = false;
    QString folder;
    std::vector<ListItem> items;
};

// The prototype list: large icons (1), small icons (0) or a list (2); its context menu switches.
class CNFBListCtrl : public ui::Window {
public:
    enum ViewStyle : int { SmallIcons = 0, LargeIcons = 1, List = 2 };

    explicit CNFBListCtrl(QWidget* parent);
    QListWidget* list() const;
    int viewStyle() const { return m_viewStyle; }
    void SetViewStyle(int style);
    void ShowContextMenu(const QPoint& screenPoint);

private:
    int m_viewStyle = LargeIcons;
};

class CNewFromBase : public QDialog {
public:
    enum Control : int { TabControl = 1021, PrototypeList = 1022 };

    explicit CNewFromBase(QWidget* parent);
    ~CNewFromBase() override;

    QTabBar* Tabs() const { return m_tabs; }
    QListWidget* List() const;
    CNFBListCtrl& ListCtrl() const { return *m_listCtrl; }
    QString TabFolder(int tab) const;
    const TabItem* Tab(int tab) const;
    // The picture of each image index: 0 the drawing icon, then the prototypes' own.
    const std::vector<QIcon>& Images() const { return m_images; }

    // Rebuilds the tabs from the prototype folders and shows the one shown last.
    void FillTabs();
    // Selects the tab and lists its folder (read once); with selectDefault the remembered
    // prototype (else the kernel's default one, else the first) is selected.
    void ShowTab(int index, bool selectDefault);
    int GetSelectedIndex() const;
    // The profile section of the view style.
    static QString StateSection();

protected:
    // The view style, the image lists and the tabs.
    void Init();
    void SaveState();
    void done(int result) override;
    virtual void OnSelectionChanged() {}
    virtual void OnTabChanged() {}
    // Tabs are removed and added by the save dialog's folder commands.
    int AppendTab(const QString& label, const QString& folder);
    void RemoveTab(int index);
    // The prototype's row and record.
    void RemovePrototype(int tab, int row);

private:
    void OnImages(const std::vector<ThumbnailQueue::Answer>& answers);
    void RequestImages(TabItem& item);

    QTabBar* m_tabs;
    std::unique_ptr<CNFBListCtrl> m_listCtrl;
    std::vector<TabItem> m_items;
    std::vector<QIcon> m_images;
    std::unique_ptr<ThumbnailQueue> m_thumbnails;
    bool m_filling = false;
    bool m_saved = false;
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
    QPushButton* OkButton() const { return m_ok; }

private:
    void OnSelectionChanged() override;
    std::function<bool(const QString&)> m_create;
    QPushButton* m_ok;
};

class CSaveAsPrototypeDlg : public CNewFromBase {
public:
    enum Control : int { NewFolder = 1111, NameField = 1112, DeleteFolder = 1113, DeletePrototype = 1114 };

    explicit CSaveAsPrototypeDlg(QWidget* parent);
    int Run();
    QLineEdit* NameEdit() const { return m_name; }
    QPushButton* Button(Control id) const;
    // Takes the name and makes the target path; false (the dialog stays) without a plain name. An
    // existing prototype the user would not overwrite leaves the target path empty.
    bool ValidateTarget();
    void OnNewFolder();
    void OnDeleteFolder();
    void OnDeletePrototype();

    void accept() override;

    QString m_strName;
    QString m_strTargetPath;

private:
    void OnSelectionChanged() override;
    void OnTabChanged() override;
    void UpdateButtons();
    QLineEdit* m_name;
};
