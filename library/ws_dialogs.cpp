/*
 * Builds and runs the modal dialogs that choose or edit parts of the workspace model. The caller
 * sets a dialog's public fields, DoModal has OnInitDialog fill the controls, and OnOK reads them
 * back, checks them where needed and calls accept; an OnOK that returns without accept leaves the
 * dialog open with the typed text in place. The library dialog also passes values between fields
 * and controls while it is open, because its name, folder and file count depend on one another.
 * The dialogs read the model for checks and texts, and EditLibraryProperties is the one place here
 * that changes it.
 */
#include "library/ws_dialogs.h"

#include "library/dialog_texts.h"

#include "kernel_api/documents/lib_icons.h"
#include "kernel_api/workspace/ws_model.h"
#include "platform/core/program_folder.h"
#include "platform/core/texts.h"
#include "platform/ui/resource_icons.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

namespace icon {
inline constexpr unsigned Group = 446, Library = 4302, Workspace = 4300;
}
inline constexpr int kStandardGroupImage = 1, kStandardLibraryImage = 3;

QLabel* IconLabel(unsigned id, QWidget* parent) {
    auto* label = new QLabel(parent);
    label->setPixmap(LoadResourceIcon(id).pixmap(32, 32));
    return label;
}

} // namespace

CWorkspaceDialog::CWorkspaceDialog(unsigned templateId, unsigned titleId, QWidget* parent, Frame frame)
    : QDialog(parent), m_templateId(templateId) {
    setWindowTitle(platform::LoadText(titleId));
    // A free dialog stops here: m_body stays null and there are no buttons, so the derived class
    // has to supply its own layout and its own way to OnOK.
    if (frame == Frame::Free)
        return;
    auto* layout = new QVBoxLayout(this);
    m_body = new QWidget(this);
    layout->addWidget(m_body);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName(QStringLiteral("1"));
    buttons->button(QDialogButtonBox::Cancel)->setObjectName(QStringLiteral("2"));
    layout->addWidget(buttons);
    // The lambda reaches the OnOK of the derived class, which may refuse; a direct connection to
    // accept would skip its checks. Cancel goes straight to reject.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

platform::DialogResult CWorkspaceDialog::DoModal() {
    // This runs here and not in the constructor, because the caller sets the fields between the
    // two, and a virtual call from the base constructor would not reach the derived class.
    OnInitDialog();
    return platform::CurrentUserInteraction().RunDialog({this, m_templateId});
}

void CWorkspaceDialog::Refuse(unsigned textId, const QString& argument) {
    QString message = platform::LoadText(textId);
    // The default argument is a null string, which leaves a text without a marker alone. An empty
    // string that is not null is still put in.
    if (!argument.isNull())
        message = message.arg(argument);
    platform::ShowMessageBox(message, QString(), platform::MessageButtons::Ok, platform::MessageIcon::Warning,
                             this);
}

// New group or library.

CInsertTypeDlg::CInsertTypeDlg(QWidget* parent)
    : CWorkspaceDialog(Template, dlgtext::InsertTypeTitle, parent) {
    auto* layout = new QVBoxLayout(m_body);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = Add(new QListWidget(m_body), TypeList);
    m_list->setIconSize(QSize(16, 16));
    layout->addWidget(m_list);
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
}

void CInsertTypeDlg::OnInitDialog() {
    std::vector<QIcon> icons;
    LoadStandardLibIcons(icons);
    // Every call inserts at row 0, so the entries are made in reverse: Library goes in first and
    // Group pushes it down to row 1. The item's data, not its row, carries the value for
    // insertType. icons.at throws when there are too few standard icons.
    const auto insertFirst = [&](unsigned textId, int image, int data) {
        auto* item = new QListWidgetItem(icons.at(std::size_t(image)), platform::LoadText(textId));
        item->setData(Qt::UserRole, data);
        m_list->insertItem(0, item);
    };
    m_list->clear();
    insertFirst(dlgtext::Library, kStandardLibraryImage, 1);
    insertFirst(dlgtext::Group, kStandardGroupImage, 0);
    m_list->setCurrentRow(0);
}

void CInsertTypeDlg::OnOK() {
    const QList<QListWidgetItem*> selected = m_list->selectedItems();
    if (selected.isEmpty())
        return;
    insertType = selected.front()->data(Qt::UserRole).toInt();
    accept();
}

// Group.

CGroupDlg::CGroupDlg(QWidget* parent) : CWorkspaceDialog(Template, dlgtext::GroupTitle, parent) {
    auto* layout = new QFormLayout(m_body);
    m_info = Add(new QLabel(m_body), InfoText);
    m_name = Add(new QLineEdit(m_body), Name);
    m_comment = Add(new QLineEdit(m_body), Comment);
    layout->addRow(Add(IconLabel(icon::Group, m_body), Icon), m_info);
    layout->addRow(platform::LoadText(dlgtext::Name), m_name);
    layout->addRow(platform::LoadText(dlgtext::Comment), m_comment);
}

void CGroupDlg::OnInitDialog() {
    infoText = isEdit && group
                   ? platform::LoadText(dlgtext::GroupInfo).arg(group->GetNumGroup()).arg(group->GetNumLib())
                   : platform::LoadText(dlgtext::NewGroupInfo);
    m_info->setText(infoText);
    m_name->setText(name);
    m_comment->setText(comment);
}

void CGroupDlg::OnOK() {
    // The fields take the typed values before the checks, so they also hold a refused name.
    // Callers should read them after Ok, not after Cancel.
    name = m_name->text();
    comment = m_comment->text();
    // The model would refuse the name after OK; say so while the user can still change it.
    if (!IsValidItemName(name))
        return Refuse(dlgtext::UnusableName);
    if (parentGroup) {
        const CZRLibGroup* found = parentGroup->GetGroup(name);
        // While a group is edited, the lookup may find that same group; changing just the comment
        // must not count as a name clash.
        if (found && !(isEdit && found == group))
            return Refuse(dlgtext::GroupNameTaken);
    }
    accept();
}

// Library.

CLibraryDlg::CLibraryDlg(QWidget* parent) : CWorkspaceDialog(Template, dlgtext::LibraryTitle, parent) {
    auto* layout = new QFormLayout(m_body);
    m_isNew = Add(new QCheckBox(platform::LoadText(dlgtext::NewLibrary), m_body), IsNew);
    m_newName = Add(new QLineEdit(m_body), NewName);
    m_existing = Add(new QComboBox(m_body), ExistingNames);
    m_editedName = Add(new QLabel(m_body), EditedName);
    auto* names = new QWidget(m_body);
    auto* nameRow = new QHBoxLayout(names);
    nameRow->setContentsMargins(0, 0, 0, 0);
    for (QWidget* control : std::initializer_list<QWidget*>{m_newName, m_existing, m_editedName})
        nameRow->addWidget(control);
    m_folder = Add(new QLineEdit(m_body), Folder);
    auto* choose = Add(new QPushButton(platform::LoadText(dlgtext::Choose), m_body), ChooseFolder);
    auto* folderRow = new QWidget(m_body);
    auto* folderLayout = new QHBoxLayout(folderRow);
    folderLayout->setContentsMargins(0, 0, 0, 0);
    folderLayout->addWidget(m_folder);
    folderLayout->addWidget(choose);
    m_info = Add(new QLabel(m_body), InfoText);
    layout->addRow(Add(IconLabel(icon::Library, m_body), Icon), m_isNew);
    layout->addRow(platform::LoadText(dlgtext::Name), names);
    layout->addRow(platform::LoadText(dlgtext::Folder), folderRow);
    layout->addRow(QString(), m_info);
    // clicked and activated come from the user's actions and not from setChecked or
    // setCurrentIndex, so WriteControls and SetUpNameControls can set the controls without running
    // these handlers again.
    connect(m_isNew, &QCheckBox::clicked, this, [this] { OnNewLibraryClicked(); });
    connect(m_existing, &QComboBox::activated, this, [this] { OnLibraryChosen(); });
    connect(choose, &QPushButton::clicked, this, [this] { OnChooseFolder(); });
    connect(m_folder, &QLineEdit::editingFinished, this, [this] {
        ReadControls();
        CountFiles();
    });
}

bool EditLibraryProperties(CZRLibrary& library, CZRLibGroup* holder, QWidget* parent) {
    CLibraryDlg dialog(parent);
    // isEdit fixes the name: the dialog shows it as a label, and ReadControls leaves the field
    // alone.
    dialog.isEdit = 1;
    dialog.name = library.GetName();
    dialog.workSpace = library.GetWorkSpace();
    dialog.parentGroup = holder;
    dialog.folder = library.GetFolder();
    if (dialog.DoModal() != platform::DialogResult::Ok)
        return false;
    if (dialog.name != library.GetName())
        library.SetName(dialog.name);
    library.AttachFolder(dialog.folder);
    return true;
}

void CLibraryDlg::ReadControls() {
    isNewLibrary = m_isNew->isChecked() ? 1 : 0;
    folder = m_folder->text();
    // The name comes from the control that the mode shows. A list with no current entry gives an
    // empty name, which OnOK refuses.
    if (!isEdit)
        name = isNewLibrary ? m_newName->text() : m_existing->currentText();
}

void CLibraryDlg::WriteControls() {
    m_isNew->setChecked(isNewLibrary != 0);
    m_folder->setText(folder);
    m_info->setText(infoText);
    if (isNewLibrary)
        m_newName->setText(name);
    m_editedName->setText(name);
}

void CLibraryDlg::OnInitDialog() {
    WriteControls();
    SetUpNameControls();
    CountFiles();
}

void CLibraryDlg::OnNewLibraryClicked() {
    ReadControls();
    SetUpNameControls();
}

void CLibraryDlg::SetUpNameControls() {
    if (isEdit) {
        m_existing->hide();
        m_isNew->hide();
        m_newName->hide();
        m_editedName->show();
        m_editedName->setText(name);
        return;
    }
    m_editedName->hide();
    m_isNew->show();
    if (isNewLibrary) {
        m_existing->hide();
        m_newName->show();
        m_newName->setText(name);
        m_newName->setFocus();
        return;
    }
    m_newName->hide();
    m_existing->show();
    m_existing->clear();
    // Libraries that parentGroup already holds are left out, since OnOK would refuse them. Without
    // a workspace the loop adds nothing.
    for (int i = 0; workSpace && i < workSpace->GetNumLib(); ++i) {
        CZRLibrary* library = workSpace->GetLib(i);
        if (library && !(parentGroup && parentGroup->FindLib(library) >= 0))
            m_existing->addItem(library->GetName());
    }
    if (m_existing->count() == 0) {
        // Nothing left to take: the dialog makes a new library instead.
        isNewLibrary = 1;
        // WriteControls has to tick the box to match the changed mode, or the next ReadControls
        // would switch back to the empty list. The call after it takes the new-library branch and
        // returns, so the recursion goes one level deep.
        WriteControls();
        SetUpNameControls();
        return;
    }
    // Filling an empty combo box makes its first entry current. The search replaces that with the
    // first entry that begins with name in any case, so "bol" picks "Bolts"; an empty name or no
    // match gives -1, which leaves nothing chosen.
    int match = -1;
    for (int i = 0; i < m_existing->count() && match < 0 && !name.isEmpty(); ++i)
        if (m_existing->itemText(i).startsWith(name, Qt::CaseInsensitive))
            match = i;
    m_existing->setCurrentIndex(match);
    m_existing->setFocus();
}

void CLibraryDlg::OnLibraryChosen() {
    if (isNewLibrary)
        return;
    name = m_existing->currentText();
    if (CZRLibrary* library = workSpace ? workSpace->CZRLibGroup::GetLib(name) : nullptr) {
        folder = library->GetFolder();
        m_folder->setText(folder);
    }
    CountFiles();
}

QString CLibraryDlg::ResolvedFolder() const {
    const QString resolved = ResolveLibraryFolder(platform::ProgramFolder(), folder, workSpace);
    // A relative folder would be the current directory's, which is no library's.
    return QDir::isRelativePath(resolved) ? QString() : resolved;
}

void CLibraryDlg::CountFiles() {
    qsizetype total = 0;
    if (const QString resolved = folder.isEmpty() ? QString() : ResolvedFolder(); !resolved.isEmpty()) {
        const CWSViewParam& options = WSViewParam();
        QStringList extensions = options.documentExtensions;
        if (options.PicturesShown())
            extensions += options.pictureExtensions;
        const QDir dir(resolved);
        // The total is a sum over the extensions: 3 files of one and 2 of another give 5. Hidden
        // files count, files in subfolders do not.
        for (const QString& extension : extensions)
            total += dir.entryList({QStringLiteral("*.") + extension}, QDir::Files | QDir::Hidden).size();
    }
    infoText = platform::LoadText(dlgtext::FileCount).arg(total);
    m_info->setText(infoText);
}

void CLibraryDlg::OnChooseFolder() {
    ReadControls();
    QString start = folder.isEmpty() ? QString() : ResolvedFolder();
    if (start.isEmpty() || !QDir(start).exists())
        start = QDir::currentPath();
    platform::FileChooserRequest request;
    request.owner = this;
    request.caption = platform::LoadText(dlgtext::ChooseFolder);
    request.proposed = start;
    request.folder = true;
    const QString chosen = platform::CurrentUserInteraction().ChooseFile(request);
    if (chosen.isEmpty())
        return;
    folder = chosen;
    m_folder->setText(folder);
    CountFiles();
}

void CLibraryDlg::OnOK() {
    ReadControls();
    if (!isEdit) {
        const QString typed = name;
        if (typed.isEmpty())
            return Refuse(dlgtext::NoLibraryName);
        if (!IsValidItemName(typed))
            return Refuse(dlgtext::UnusableName);
        // A new library's name must be free in the whole workspace. One taken from the list exists
        // there already, so it is checked against the target group alone.
        if (isNewLibrary && workSpace && workSpace->CZRLibGroup::GetLib(typed))
            return Refuse(dlgtext::LibraryNameTaken);
        if (!isNewLibrary && parentGroup && parentGroup->GetLib(typed))
            return Refuse(dlgtext::LibraryInGroup);
    }
    if (folder.isEmpty())
        return;
    const QString resolved = ResolvedFolder();
    if (!resolved.isEmpty() && QDir(resolved).exists())
        return accept();
    // The conditions run left to right: the question needs a full path, the folder is made after a
    // Yes, and its existence is checked again before accept. A No or a failure falls through to
    // the message at the end.
    if (!resolved.isEmpty() &&
        platform::ShowMessageBox(platform::LoadText(dlgtext::MakeFolder).arg(resolved), QString(),
                                 platform::MessageButtons::YesNo, platform::MessageIcon::Question,
                                 this) == platform::DialogResult::Yes &&
        QDir().mkpath(resolved) && QDir(resolved).exists())
        return accept();
    Refuse(dlgtext::FolderNotMade, resolved.isEmpty() ? folder : resolved);
    m_folder->setFocus();
}

// Workspace.

CWorkSpaceDlg::CWorkSpaceDlg(QWidget* parent) : CWorkspaceDialog(Template, dlgtext::WorkspaceTitle, parent) {
    auto* layout = new QFormLayout(m_body);
    // addRow takes either a widget or a layout as the field, so a bare nullptr would be ambiguous.
    layout->addRow(Add(IconLabel(icon::Workspace, m_body), 1156), static_cast<QWidget*>(nullptr));
    // ids, labels and m_fields are matched by position, and so are the values in OnInitDialog and
    // OnOK. A new or moved field has to change at the same place in all of them, along with the
    // count of 5.
    const unsigned ids[] = {Name, Author, Comment, Company, FileName};
    const unsigned labels[] = {dlgtext::Name, dlgtext::Author, dlgtext::Comment, dlgtext::Company,
                               dlgtext::File};
    for (int i = 0; i < 5; ++i) {
        m_fields[i] = Add(new QLineEdit(m_body), ids[i]);
        layout->addRow(platform::LoadText(labels[i]), m_fields[i]);
    }
}

void CWorkSpaceDlg::OnInitDialog() {
    const QString* values[] = {&name, &author, &comment, &company, &fileName};
    for (int i = 0; i < 5; ++i)
        m_fields[i]->setText(*values[i]);
}

void CWorkSpaceDlg::OnOK() {
    // Nothing is checked here: the texts come back as typed, empty ones included, so judging them
    // is left to the caller.
    QString* values[] = {&name, &author, &comment, &company, &fileName};
    for (int i = 0; i < 5; ++i)
        *values[i] = m_fields[i]->text();
    accept();
}
