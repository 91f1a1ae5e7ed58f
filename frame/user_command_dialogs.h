#pragma once
// The dialogs in which two kinds of user command take their target: a program with its
// arguments, and a library with its mode.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

class CZRExternalAppDlg : public QDialog {
public:
    static constexpr unsigned kTemplate = 21246;
    static constexpr int kProgram = 1202, kBrowse = 1203, kArguments = 1204, kWait = 3477;

    CZRExternalAppDlg(const QString& program, const QString& arguments, int wait, QWidget* parent = nullptr);
    // Takes the fields' values and closes with OK.
    void accept() override;
    // Asks for the program file; a chosen one goes into the program field.
    void OnBrowse();

    QString m_program;
    QString m_arguments;
    int m_wait = 0;

private:
    QLineEdit* m_programEdit;
    QLineEdit* m_argumentsEdit;
    QCheckBox* m_waitCheck;
};

class CZROpenLibraryDlg : public QDialog {
public:
    static constexpr unsigned kTemplate = 21253;
    static constexpr int kLibrary = 1150, kMode = 3167;

    CZROpenLibraryDlg(const QString& library, int mode, QWidget* parent = nullptr);
    void accept() override;

    QString m_library;
    int m_mode = 0; // the index of the mode chosen, -1 for none

private:
    QLineEdit* m_libraryEdit;
    QComboBox* m_modeCombo;
};

// The texts of an edit dialog's fields are the commands' texts: no longer than they may be.
void LimitUserCommandText(QLineEdit* edit);
