#pragma once
// The profiles page of the Customize sheet: the current settings and every saved profile in a
// tree with check boxes, and buttons to apply, make, delete, reset, rename, update, import and
// export profiles. The checks only choose what the buttons act on: at most one profile (or the
// current settings) has checks at a time.

#include "frame/customize_sheet.h"

#include <QString>

#include <functional>
#include <map>

class OstrelProfileItem;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class OstrelProfilePage : public CZRCustomizePage {
public:
    static constexpr unsigned kTemplate = 21101;
    enum Button : unsigned {
        Apply = 1658,
        New = 1659,
        Delete = 1660,
        Rename = 1661,
        Import = 1662,
        Export = 1663,
        Reset = 1664,
        Update = 1665
    };
    enum CheckState { Unchecked = 0, Checked = 1, PartlyChecked = 2 };

    // `closeSheet` ends the sheet as its OK button does.
    explicit OstrelProfilePage(std::function<void()> closeSheet = {}, QWidget* parent = nullptr);

    QTreeWidget* Tree() const { return m_tree; }
    QTreeWidgetItem* Root() const { return m_root; }
    QPushButton* ButtonOf(Button id) const { return m_buttons.at(id); }
    QTreeWidgetItem* FindProfile(const QString& name) const;
    static int StateOf(const QTreeWidgetItem* item);

    // A click on an item's check box.
    void ClickCheck(QTreeWidgetItem* item);
    void SetState(QTreeWidgetItem* item, int state);
    void Press(Button id);
    // The end of a profile's label edit: false, with the old name kept, when the name is the same
    // (in any letter case), taken or unusable, or the rename failed.
    bool RenameProfileItem(QTreeWidgetItem* item, const QString& to);
    // Whether the page may be left: not while a profile name is being edited.
    bool CanDeactivate() const { return !m_editing; }
    bool OnKillActive() override { return CanDeactivate(); }

private:
    void Fill();
    QTreeWidgetItem* AddProfile(const QString& name);
    void SortTopLevel();
    void Recompute(QTreeWidgetItem* parent);
    void ShowState(QTreeWidgetItem* item, int state);
    void UncheckOthers(QTreeWidgetItem* topLevel);
    void UpdateButtons();
    void OnSelectionChanged();
    void OnItemChanged(QTreeWidgetItem* item, int column);
    QTreeWidgetItem* TopLevelOf(QTreeWidgetItem* item) const;
    QStringList CheckedItems(QTreeWidgetItem* topLevel) const;
    OstrelProfileItem* ItemOf(const QString& displayName) const;
    QString ProfileOf(QTreeWidgetItem* topLevel) const;
    void CloseSheetAndIdle();

    void OnApply();
    void OnNew();
    void OnDelete();
    void OnReset();
    void OnRename();
    void OnUpdate();
    void OnImport();
    void OnExport();

    std::function<void()> m_closeSheet;
    QTreeWidget* m_tree = nullptr;
    QTreeWidgetItem* m_root = nullptr;
    std::map<unsigned, QPushButton*> m_buttons;
    std::map<QString, OstrelProfileItem*> m_itemsByName;
    QTreeWidgetItem* m_lastTopLevel = nullptr;
    QString m_renaming; // the profile's name while its label is edited
    bool m_editing = false;
    bool m_updating = false;
};

// The file chooser's filter of profile export files.
QString ProfileFileFilter();
// The Customize sheet shows the page among its own; its Apply and Reset close the sheet as OK.
void RegisterProfilePage();
