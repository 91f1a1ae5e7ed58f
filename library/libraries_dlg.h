#pragma once
// Every library of the open workspaces in one resizable table: libraries open as clip-art views,
// their properties are edited, and their folders are rewritten by a find and replace. Column
// widths, the sort and the size are kept in the profile.

#include "library/ws_dialogs.h"

#include <QRect>

#include <array>
#include <optional>

class CWSGroup;
class QTreeWidget;
class QTreeWidgetItem;

// Replaces the first occurrence of `find` in `text`, found ignoring case, by `replacement`;
// false (the text unchanged) when there is none.
bool ReplaceFirstNoCase(const QString& find, const QString& replacement, QString& text);

// The places of the drop-down, the list, buttons 5, 6 and 1519 and OK in a client area of w x h,
// from the margin m (the drop-down's top), the drop-down's height d, the height and width of
// button 5 and the width of button 1519; none while the area is too small for them.
struct LibrariesLayout {
    QRect workspaces, list, properties, replace, open, ok;
};
std::optional<LibrariesLayout> LayOutLibrariesDialog(int w, int h, int m, int d, int buttonHeight,
                                                     int buttonWidth, int openWidth);

class CReplaceDlg : public CWorkspaceDialog {
public:
    enum : unsigned { Template = 1605, Find = 1213, Replacement = 6 };
    explicit CReplaceDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void OnOK() override;

    QString findText;
    QString replaceText;

private:
    QLineEdit* m_find;
    QLineEdit* m_replacement;
};

class CLibrariesDlg : public CWorkspaceDialog {
public:
    enum : unsigned {
        Template = 1516,
        Workspaces = 1515,
        List = 1517,
        Properties = 5,
        Replace = 6,
        Open = 1519,
        Ok = 1
    };
    // Reads the profile values.
    explicit CLibrariesDlg(CWSGroup* workspaces, QWidget* parent = nullptr);
    void OnInitDialog() override;
    void OnOK() override;
    // The handlers, as the controls call them.
    void Refill();
    void OnProperties();
    void OnReplace();
    void OnOpen();
    void OnHeaderClicked(int column);
    // Lays the controls out in a client area of that size.
    void LayOut(int width, int height);

    // The profile section of the values.
    static QString ProfileSection();

    CWSGroup* workspaces;
    int workspaceIndex = -1;
    std::array<QString, 4> columnTitles;
    int nameWidth = 80, workspaceWidth = 80, folderWidth = 150, pathWidth = 150;
    int sortColumn = -1;
    int sortDescending = 0;
    int savedWidth = 0, savedHeight = 0;
    int minWidth = 0, minHeight = 0;

    QTreeWidget* LibraryList() const { return m_list; }
    QComboBox* WorkspaceCombo() const { return m_workspaces; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void AddRow(CZRLibrary* library);
    void WriteRow(QTreeWidgetItem* row);
    void Sort();
    void SaveProfile() const;
    std::vector<QTreeWidgetItem*> SelectedRows() const;

    QComboBox* m_workspaces;
    QTreeWidget* m_list;
    QPushButton* m_properties;
    QPushButton* m_replace;
    QPushButton* m_open;
    QPushButton* m_ok;
};
