#pragma once
// The small modal dialogs that create and edit the workspace model's objects: the choice between
// a new group and a new library, and the properties of a group, a library and a workspace. The
// caller fills the fields, runs the dialog with DoModal and reads the fields after OK.

#include "platform/core/user_interaction.h"

#include <QDialog>
#include <QString>

class CWorkSpace;
class CZRLibGroup;
class CZRLibrary;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

// A workspace dialog: its controls are found by their numbers; OK goes to OnOK, which ends the
// dialog only when what was typed can be taken.
class CWorkspaceDialog : public QDialog {
public:
    // A boxed dialog has its controls in the body above OK and Cancel; a free one places its own.
    enum class Frame { Boxed, Free };
    CWorkspaceDialog(unsigned templateId, unsigned titleId, QWidget* parent, Frame frame = Frame::Boxed);
    // Fills the controls, runs the dialog and returns how it ended.
    platform::DialogResult DoModal();
    // Start: the fields go into the controls.
    virtual void OnInitDialog() {}
    virtual void OnOK() { accept(); }
    unsigned TemplateId() const { return m_templateId; }

protected:
    // The control of that number, named so that tests and the layout find it.
    template <class T> T* Add(T* control, unsigned id) {
        control->setObjectName(QString::number(id));
        return control;
    }
    // Shows the message box of that text; the dialog stays open.
    void Refuse(unsigned textId, const QString& argument = {});
    QWidget* m_body = nullptr;

private:
    unsigned m_templateId;
};

// New group or new library.
class CInsertTypeDlg : public CWorkspaceDialog {
public:
    enum : unsigned { Template = 1517, TypeList = 1528 };
    explicit CInsertTypeDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void OnOK() override;

    int insertType = 0; // 0 a group, 1 a library

private:
    QListWidget* m_list;
};

class CGroupDlg : public CWorkspaceDialog {
public:
    enum : unsigned { Template = 1515, InfoText = 1521, Comment = 1526, Name = 1527, Icon = 1156 };
    explicit CGroupDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void OnOK() override;

    int isEdit = 0;
    CWorkSpace* workSpace = nullptr;
    CZRLibGroup* parentGroup = nullptr; // whose sub-groups the name must not repeat
    CZRLibGroup* group = nullptr;       // the group edited
    QString infoText;
    QString comment;
    QString name;

private:
    QLabel* m_info;
    QLineEdit* m_comment;
    QLineEdit* m_name;
};

class CLibraryDlg : public CWorkspaceDialog {
public:
    enum : unsigned {
        Template = 1550,
        NewName = 1527,
        ExistingNames = 1530,
        EditedName = 1531,
        Folder = 1516,
        InfoText = 1521,
        IsNew = 1529,
        ChooseFolder = 1518,
        Icon = 1156
    };
    explicit CLibraryDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void OnOK() override;
    // The handlers, as the controls call them.
    void OnNewLibraryClicked();
    void OnLibraryChosen();
    void OnChooseFolder();
    void CountFiles();

    QString name;
    int isEdit = 0;
    CWorkSpace* workSpace = nullptr;
    CZRLibGroup* parentGroup = nullptr;
    QString folder;
    QString infoText;
    int isNewLibrary = 0;

private:
    void ReadControls();
    void WriteControls();
    void SetUpNameControls();
    // The folder as the library will use it; empty when it would still be relative.
    QString ResolvedFolder() const;

    QLineEdit* m_newName;
    QComboBox* m_existing;
    QLabel* m_editedName;
    QLineEdit* m_folder;
    QLabel* m_info;
    QCheckBox* m_isNew;
};

// The library's properties dialog: on OK its name and folder are applied; false when cancelled.
// `holder` is the group whose libraries the name must not repeat.
bool EditLibraryProperties(CZRLibrary& library, CZRLibGroup* holder, QWidget* parent);

class CWorkSpaceDlg : public CWorkspaceDialog {
public:
    enum : unsigned {
        Template = 1518,
        Name = 1527,
        Author = 1532,
        Comment = 1526,
        Company = 1533,
        FileName = 1222
    };
    explicit CWorkSpaceDlg(QWidget* parent = nullptr);
    void OnInitDialog() override;
    void OnOK() override;

    QString name, author, comment, company, fileName;

private:
    QLineEdit* m_fields[5];
};
