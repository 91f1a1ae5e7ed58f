/*
 * Runs the dialog in which the user lists, adds, edits, deletes, runs, exports and imports
 * commands. It works directly on the collection it is given: what is typed goes into the selected
 * command at once, not when Ok is pressed. List lines carry plain pointers to commands the
 * collection owns, so the list must be changed or refilled whenever commands are destroyed.
 * Selecting a line leads to ShowSelected, which fills the fields while m_showing is set, so that
 * the signals this causes are not taken for the user's edits.
 */
#include "frame/user_tools_page.h"

#include "frame/user_command_dialogs.h"
#include "frame/user_commands.h"
#include "frame/user_tools_texts.h"
#include "kernel_api/path_names.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

QPushButton* Button(QWidget* parent, int id, unsigned text) {
    auto* button = new QPushButton(platform::LoadText(text), parent);
    button->setObjectName(QString::number(id));
    // Buttons in a QDialog are auto-default, so Enter in a text field could press one of them;
    // turning that off leaves Enter to the button box.
    button->setAutoDefault(false);
    return button;
}

// The cast back from void* is valid because NewLine stored exactly a CZRUserCommand pointer. The
// line does not keep the command alive.
CZRUserCommand* CommandOf(const QListWidgetItem* line) {
    return line ? static_cast<CZRUserCommand*>(line->data(Qt::UserRole).value<void*>()) : nullptr;
}

// The text is a copy of the description, so it has to be set again when the prompt changes, as
// OnPromptEdited does. The list the line is added to takes ownership.
QListWidgetItem* NewLine(CZRUserCommand* command) {
    auto* line = new QListWidgetItem(command->GetDescription());
    line->setData(Qt::UserRole, QVariant::fromValue(static_cast<void*>(command)));
    return line;
}

void ShowFailure(QWidget* owner, unsigned text, const QString& path, const QString& why) {
    platform::ShowMessageBox(platform::LoadText(text).arg(QDir::toNativeSeparators(path), why), {},
                             platform::MessageButtons::Ok, platform::MessageIcon::Error, owner);
}

} // namespace

CZRUserToolsPage::CZRUserToolsPage(CZRUserCommands* commands, QWidget* parent)
    : QDialog(parent), m_commands(commands), m_list(new QListWidget(this)), m_prompt(new QLineEdit(this)),
      m_tooltip(new QLineEdit(this)), m_icon(new QComboBox(this)), m_previewLabel(new QLabel(this)),
      m_addButton(Button(this, kAdd, usertext::AddButton)),
      m_deleteButton(Button(this, kDelete, usertext::DeleteButton)) {
    setWindowTitle(platform::LoadText(usertext::ToolsTitle));
    m_list->setObjectName(QString::number(kCommandList));
    m_prompt->setObjectName(QString::number(kPrompt));
    m_tooltip->setObjectName(QString::number(kTooltip));
    LimitUserCommandText(m_prompt);
    LimitUserCommandText(m_tooltip);
    m_icon->setObjectName(QString::number(kIcon));
    m_icon->setEditable(true);
    // Without this, Enter in the editable box would add the typed text to its list of icon files.
    m_icon->setInsertPolicy(QComboBox::NoInsert);
    LimitUserCommandText(m_icon->lineEdit());
    m_previewLabel->setObjectName(QString::number(kPreview));
    m_previewLabel->setFixedSize(20, 20);
    QPushButton* edit = Button(this, kEdit, usertext::EditButton);
    QPushButton* run = Button(this, kRun, usertext::RunButton);
    QPushButton* exportButton = Button(this, kExport, usertext::ExportButton);
    QPushButton* importButton = Button(this, kImport, usertext::ImportButton);
    QPushButton* browse = Button(this, kBrowseIcon, usertext::Browse);

    auto* side = new QVBoxLayout;
    for (QPushButton* b : {m_addButton, edit, m_deleteButton, run, exportButton, importButton})
        side->addWidget(b);
    side->addStretch();
    auto* iconRow = new QHBoxLayout;
    iconRow->addWidget(m_icon, 1);
    iconRow->addWidget(browse);
    iconRow->addWidget(m_previewLabel);
    auto* form = new QFormLayout;
    form->addRow(platform::LoadText(usertext::PromptLabel), m_prompt);
    form->addRow(platform::LoadText(usertext::TooltipLabel), m_tooltip);
    form->addRow(platform::LoadText(usertext::IconLabel), iconRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* grid = new QGridLayout(this);
    grid->addWidget(m_list, 0, 0);
    grid->addLayout(side, 0, 1);
    grid->addLayout(form, 1, 0, 1, 2);
    grid->addWidget(buttons, 2, 0, 1, 2);
    m_list->setMinimumWidth(420);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_addButton, &QPushButton::clicked, this, [this] { OnAdd(); });
    connect(edit, &QPushButton::clicked, this, [this] { OnEdit(); });
    connect(m_deleteButton, &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(run, &QPushButton::clicked, this, [this] { OnRun(); });
    connect(exportButton, &QPushButton::clicked, this, [this] { OnExport(); });
    connect(importButton, &QPushButton::clicked, this, [this] { OnImport(); });
    connect(browse, &QPushButton::clicked, this, [this] { OnBrowseIcon(); });
    connect(m_list, &QListWidget::currentRowChanged, this, [this] { ShowSelected(); });
    // textEdited reports typing and not setText(), whereas the icon box's editTextChanged below
    // also fires when code sets the text; that is why m_showing matters most for the icon.
    connect(m_prompt, &QLineEdit::textEdited, this, [this](const QString& t) { OnPromptEdited(t); });
    connect(m_tooltip, &QLineEdit::textEdited, this, [this](const QString& t) { OnTooltipEdited(t); });
    // Picking an entry can fire both this and editTextChanged; OnIconText ignores the second call
    // because the text is already stored.
    connect(m_icon, &QComboBox::activated, this, [this](int index) { OnIconText(m_icon->itemText(index)); });
    connect(m_icon, &QComboBox::editTextChanged, this, [this](const QString& t) { OnIconText(t); });

    FillList();
    const QDir icons(ZRAppendProgramPath(QStringLiteral("UserIcons"), 0));
    // Filling an empty combo box selects its first entry and changes the edit text. Without the
    // flag, that file name would be stored as the icon of the first command. ShowSelected then
    // puts the right text back.
    m_showing = true;
    m_icon->addItems(icons.entryList({QStringLiteral("*.ico")}, QDir::Files, QDir::Name));
    m_showing = false;
    ShowSelected();
}

CZRUserCommand* CZRUserToolsPage::SelectedCommand() const {
    return CommandOf(m_list->currentItem());
}

// Signals are blocked because clearing and selecting would call ShowSelected midway, and after an
// import the old lines point to destroyed commands. Callers must therefore call ShowSelected
// themselves.
void CZRUserToolsPage::FillList() {
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    for (const auto& [id, command] : m_commands->Commands())
        m_list->addItem(NewLine(command.get()));
    // Row -1 means no selection, which is what an empty list gets.
    m_list->setCurrentRow(m_list->count() > 0 ? 0 : -1);
}

// With nothing selected the fields are emptied. The bars need no redraw, because a change of
// selection alters no command.
void CZRUserToolsPage::ShowSelected() {
    const CZRUserCommand* command = SelectedCommand();
    m_showing = true;
    m_prompt->setText(command ? command->m_prompt : QString());
    m_tooltip->setText(command ? command->m_tooltip : QString());
    m_icon->setEditText(command ? command->m_icon : QString());
    m_showing = false;
    RefreshPreview(false);
    UpdateControls();
}

void CZRUserToolsPage::RefreshPreview(bool redraw) {
    // Cleared first, so a command without a readable icon shows an empty preview rather than the
    // previous command's.
    m_preview = QIcon();
    if (const CZRUserCommand* command = SelectedCommand()) {
        command->LoadIcon();
        // LoadIcon has updated the buttons on the bars; the redraw is requested just when the icon
        // text was changed.
        if (redraw)
            if (ui::CommandBars* bars = MainFrameCommandBars())
                bars->redraw();
        QString path;
        if (command->GetIconPath(path) && QFile(path).open(QIODevice::ReadOnly))
            if (const QImage image = QImageReader(path).read(); !image.isNull())
                m_preview = QIcon(QPixmap::fromImage(image.scaled(16, 16, Qt::KeepAspectRatio)));
    }
    m_previewLabel->setPixmap(m_preview.isNull() ? QPixmap() : m_preview.pixmap(16, 16));
}

// Delete is the one button that follows the selection; OnEdit, OnRun and OnBrowseIcon test for a
// command themselves and do nothing without one.
void CZRUserToolsPage::UpdateControls() {
    m_deleteButton->setEnabled(SelectedCommand() != nullptr);
}

void CZRUserToolsPage::OnPromptEdited(const QString& text) {
    CZRUserCommand* command = SelectedCommand();
    if (m_showing || !command)
        return;
    command->m_prompt = text;
    // currentItem() cannot be null here, since the command was taken from it.
    m_list->currentItem()->setText(command->GetDescription());
}

void CZRUserToolsPage::OnTooltipEdited(const QString& text) {
    if (CZRUserCommand* command = SelectedCommand(); command && !m_showing)
        command->m_tooltip = text;
}

// Runs at each typed character. While a name is incomplete and matches no image, the preview is
// empty and the buttons on the bars keep their icon.
void CZRUserToolsPage::OnIconText(const QString& text) {
    CZRUserCommand* command = SelectedCommand();
    if (m_showing || !command || command->m_icon == text)
        return;
    command->m_icon = text;
    RefreshPreview(true);
}

void CZRUserToolsPage::OnBrowseIcon() {
    if (!SelectedCommand())
        return;
    platform::FileChooserRequest request;
    request.owner = this;
    request.filter = platform::LoadText(usertext::IconsFilter);
    // Setting the edit text fires editTextChanged, and OnIconText then stores the path and
    // refreshes the preview, so nothing more is done here. An empty path changes nothing.
    if (const QString path = platform::CurrentUserInteraction().ChooseFile(request); !path.isEmpty())
        m_icon->setEditText(path);
}

// The command joins the collection after its edit dialog is confirmed, so cancelling there just
// frees it and uses up no id.
void CZRUserToolsPage::OnAdd() {
    platform::PopupMenuRequest menu;
    menu.owner = this;
    const QPoint corner = m_addButton->mapToGlobal(m_addButton->rect().bottomLeft());
    menu.x = corner.x();
    menu.y = corner.y();
    const unsigned texts[] = {usertext::AddMacro, usertext::AddProgram, usertext::AddDocument,
                              usertext::AddFolder, usertext::AddLibrary};
    // The menu item's number is the kind itself, so the texts must stand in kind order: kind 3
    // takes texts[2], AddDocument.
    for (unsigned kind = 1; kind <= 5; ++kind)
        menu.items.push_back({kind, platform::LoadText(texts[kind - 1])});
    const unsigned kind = platform::CurrentUserInteraction().PopupMenu(menu);
    // Any result outside 1-5 creates no command and ends the method.
    std::unique_ptr<CZRUserCommand> command = CreateUserCommand(int(kind));
    if (!command)
        return;
    if (!command->Edit(this)) {
        UpdateControls();
        return;
    }
    command->m_prompt = platform::LoadText(usertext::NewCommandPrompt);
    // Kept because the move empties command; when the add fails, the command is destroyed and this
    // pointer must not be used.
    CZRUserCommand* added = command.get();
    if (!m_commands->AddWithFreeId(std::move(command)))
        return;
    m_list->addItem(NewLine(added));
    m_list->setCurrentRow(m_list->count() - 1);
    ShowSelected();
}

void CZRUserToolsPage::OnEdit() {
    if (CZRUserCommand* command = SelectedCommand())
        command->Edit(this);
}

// Id and row are copied first, because the command is gone by the time the bars are cleaned up.
void CZRUserToolsPage::OnDelete() {
    const CZRUserCommand* command = SelectedCommand();
    if (!command)
        return;
    const unsigned id = command->m_id;
    const int row = m_list->currentRow();
    {
        // Taking the line out moves the selection; with signals blocked, ShowSelected does not run
        // halfway through and is called once afterwards.
        const QSignalBlocker quiet(m_list);
        // takeItem() hands the line over to the caller, who must delete it. It goes before the
        // command, so no line is left pointing to a destroyed one.
        delete m_list->takeItem(row);
        m_commands->Remove(id);
        // Selects the line that moved up, or the new last one: of three lines, deleting row 0
        // selects row 0, and deleting row 2 selects min(2, 1) = 1.
        m_list->setCurrentRow(m_list->count() == 0 ? -1 : std::min(row, m_list->count() - 1));
    }
    ShowSelected();
    if (ui::CommandBars* bars = MainFrameCommandBars())
        RemoveControlsWithId(*bars, id);
}

// The message carries the id instead of a pointer, so it does not depend on the command object
// still existing when it is handled.
void CZRUserToolsPage::OnRun() {
    const CZRUserCommand* command = SelectedCommand();
    if (!command)
        return;
    const unsigned id = command->m_id;
    done(QDialog::Accepted);
    // Posted, so the command runs once the dialog has closed.
    if (ui::Window* main = ui::mainWindow())
        main->post(ui::msg::Command, id, 0);
}

void CZRUserToolsPage::OnExport() {
    platform::FileChooserRequest request;
    request.owner = this;
    request.save = true;
    request.filter = platform::LoadText(usertext::CommandsFilter);
    QString path = platform::CurrentUserInteraction().ChooseFile(request);
    if (path.isEmpty())
        return;
    // A name without an extension gets one: "tools" becomes "tools.zrcmd", while "tools.txt" is
    // kept.
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".zrcmd");
    if (QString why; !m_commands->Export(path, &why))
        ShowFailure(this, usertext::ExportFailed, path, why);
}

void CZRUserToolsPage::OnImport() {
    platform::FileChooserRequest request;
    request.owner = this;
    request.filter = platform::LoadText(usertext::CommandsFilter);
    const QString path = platform::CurrentUserInteraction().ChooseFile(request);
    if (path.isEmpty())
        return;
    // A failed import has not changed the collection, so the list lines still point to live
    // commands and no refill is needed.
    if (QString why; !m_commands->Import(path, &why)) {
        ShowFailure(this, usertext::ImportFailed, path, why);
        return;
    }
    if (ui::CommandBars* bars = MainFrameCommandBars())
        m_commands->ShowOnBars(*bars);
    // Until this refill the lines hold pointers to the commands the import destroyed, so nothing
    // before it may use SelectedCommand().
    FillList();
    ShowSelected();
}
