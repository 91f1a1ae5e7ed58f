#pragma once
// The dialog that picks one library of the open workspaces.

#include <QDialog>

class CZRLibrary;
class QListWidget;
class QPushButton;

class CChooseLibDlg : public QDialog {
public:
    enum : unsigned { TemplateId = 202, ListId = 1033, TitleMessage = 644 };

    explicit CChooseLibDlg(QWidget* parent = nullptr);
    // Lists "Library (Workspace)" for every library directly in an open workspace; OK is enabled
    // while the list has entries. True on OK.
    bool Run();
    // OK: the selected entry's library, null without a selection.
    void OnOK();

    QListWidget* List() const { return m_list; }
    QPushButton* OkButton() const { return m_ok; }
    CZRLibrary* m_pLibrary = nullptr;

private:
    void Fill();

    QListWidget* m_list;
    QPushButton* m_ok;
};
