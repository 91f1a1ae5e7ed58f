/*
 * Lets the user edit the target of a program command or a library command. Each dialog is built
 * from copies of the current values and shows them in its controls. Only accept copies the
 * controls back into the public members, which the caller reads after OK. After Cancel those
 * members still hold the values passed in.
 */
#include "frame/user_command_dialogs.h"

#include "frame/user_commands.h"
#include "frame/user_tools_texts.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The accepted signal is connected to QDialog::accept, which is virtual, so OK reaches the derived
// dialog's override and its copying of the fields.
QDialogButtonBox* OkCancel(QDialog* dialog) {
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, dialog);
    QObject::connect(buttons, &QDialogButtonBox::accepted, dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, dialog, &QDialog::reject);
    return buttons;
}

// The object name is the control's number as text, which lets a field be found by id. The limit is
// set before the text, so a longer text is cut as it enters the field.
QLineEdit* TextField(QWidget* parent, int id, const QString& text) {
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(QString::number(id));
    LimitUserCommandText(edit);
    edit->setText(text);
    return edit;
}

} // namespace

void LimitUserCommandText(QLineEdit* edit) {
    edit->setMaxLength(CZRUserCommand::kMaxText);
}

CZRExternalAppDlg::CZRExternalAppDlg(const QString& program, const QString& arguments, int wait,
                                     QWidget* parent)
    : QDialog(parent), m_program(program), m_arguments(arguments), m_wait(wait),
      m_programEdit(TextField(this, kProgram, program)),
      m_argumentsEdit(TextField(this, kArguments, arguments)),
      m_waitCheck(new QCheckBox(platform::LoadText(usertext::WaitForProgram), this)) {
    setWindowTitle(platform::LoadText(usertext::ProgramTitle));
    m_waitCheck->setObjectName(QString::number(kWait));
    // Any non-zero value shows as ticked, and accept stores exactly 1 or 0: a value of 2 comes
    // back as 1 after OK.
    m_waitCheck->setChecked(wait != 0);
    auto* browse = new QPushButton(platform::LoadText(usertext::Browse), this);
    browse->setObjectName(QString::number(kBrowse));
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowse(); });
    auto* programRow = new QHBoxLayout;
    programRow->addWidget(m_programEdit, 1);
    programRow->addWidget(browse);
    auto* form = new QFormLayout;
    form->addRow(platform::LoadText(usertext::ProgramLabel), programRow);
    form->addRow(platform::LoadText(usertext::ArgumentsLabel), m_argumentsEdit);
    form->addRow(QString(), m_waitCheck);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
    m_programEdit->setMinimumWidth(320);
}

// An empty path means that nothing was chosen, and the field keeps its text. A chosen path changes
// only the field; m_program follows in accept.
void CZRExternalAppDlg::OnBrowse() {
    platform::FileChooserRequest request;
    request.owner = this;
    request.filter = platform::LoadText(usertext::ProgramFilter);
    request.proposed = m_programEdit->text();
    if (const QString path = platform::CurrentUserInteraction().ChooseFile(request); !path.isEmpty())
        m_programEdit->setText(path);
}

// The values are copied before the base call, which ends the dialog.
void CZRExternalAppDlg::accept() {
    m_program = m_programEdit->text();
    m_arguments = m_argumentsEdit->text();
    m_wait = m_waitCheck->isChecked() ? 1 : 0;
    QDialog::accept();
}

CZROpenLibraryDlg::CZROpenLibraryDlg(const QString& library, int mode, QWidget* parent)
    : QDialog(parent), m_library(library), m_mode(mode), m_libraryEdit(TextField(this, kLibrary, library)),
      m_modeCombo(new QComboBox(this)) {
    setWindowTitle(platform::LoadText(usertext::LibraryTitle));
    m_modeCombo->setObjectName(QString::number(kMode));
    // The position in the list is the mode value itself, so reordering LibraryModes would change
    // the meaning of stored modes.
    for (unsigned text : usertext::LibraryModes)
        m_modeCombo->addItem(platform::LoadText(text));
    // A mode outside the list selects nothing: with n entries, 0 to n-1 are accepted, and n or a
    // negative value gives -1.
    m_modeCombo->setCurrentIndex(mode >= 0 && mode < m_modeCombo->count() ? mode : -1);
    auto* form = new QFormLayout;
    form->addRow(platform::LoadText(usertext::LibraryLabel), m_libraryEdit);
    form->addRow(platform::LoadText(usertext::ModeLabel), m_modeCombo);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(OkCancel(this));
}

void CZROpenLibraryDlg::accept() {
    m_library = m_libraryEdit->text();
    // Is -1 if no entry was selected.
    m_mode = m_modeCombo->currentIndex();
    QDialog::accept();
}
