/*
 * Shows a drawing's annotations in a dialog, creates new annotation drawings and starts the
 * separate editor on them. RunAnnotationsCommand copies the document's annotations into a list,
 * lets the dialog edit it and hands it back to the document only after OK. In PDM mode OK takes
 * over just the visibility flags; in file mode the rows hold the edits until OK writes them to the
 * index. File removal is put off to the end: files the user chose to delete go after the index is
 * written, and files created in the session go on Cancel.
 */
#include "library/annotations_dialog.h"

#include "kernel_api/documents/fragment_insert.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_options.h"
#include "library/annotation_index.h"
#include "library/cartula_frame.h"
#include "library/prototype_override.h"
#include "platform/core/registry.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_template.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <array>

namespace {

// Kernel messages and resource texts of the annotations.
constexpr unsigned kMsgFileColumn = 567, kMsgUserColumn = 3757, kMsgVersionColumn = 3758,
                   kMsgCommentColumn = 120;
constexpr unsigned kMsgDrawingNotSaved = 3875, kMsgDeleteAnnotationFile = 566;
constexpr unsigned kStrReadOnly = 556, kStrNotInstalled = 14195, kStrEditorName = 6;
constexpr unsigned kDocFlagAnnotation = 0x10000;
constexpr int kRepositoryPane = 2;
constexpr int kTextRoom = 1023;

OstrelServerAppProxy* Program() {
    return GlobalContainer::Instance().Application();
}

// The name new annotation drawings take before their number; one counter for all, never reset.
QString NextAnnotationName() {
    static int counter = 0;
    return QStringLiteral("Annotation") + QString::number(++counter);
}

void ReportPdmFault(ZRPDMExceptionProxy& fault) {
    fault.ReportError(0, 0);
    fault.Delete();
}

QString CurrentUserName() {
    // The PDM certificate's name comes first. When there are no services or no certificate, or the
    // call faults, the name from the options is used.
    try {
        if (auto services = Tessel().Services())
            if (auto certificate = services->GetCertificate())
                return certificate->GetUserName();
    } catch (ZRPDMExceptionProxy& fault) {
        ReportPdmFault(fault);
    }
    return GetOptions().GetText(opt::UserNameText);
}

// Whether the index may be written: an existing file opens for writing without being changed,
// and a missing one could be made (and is not left behind).
bool IndexIsWritable(const QString& index) {
    if (index.isEmpty())
        return false;
    // A refused index counts as not writable, so the dialog opens read-only rather than failing
    // later in WriteAnnotationIndex.
    ZRAnnotationList kept;
    if (ReadAnnotationIndexFile(index, kept) == AnnotationIndexRead::Refused)
        return false;
    QFile file(index);
    // Noted before the open, because it decides both the mode and the clean-up. ReadWrite does not
    // truncate an existing file, as WriteOnly alone would. NewOnly fails if the file has appeared
    // in the meantime, so the removal below can only hit the empty file made here.
    const bool existed = file.exists();
    if (existed && !QFileInfo(index).isFile())
        return false;
    if (!file.open(existed ? QIODevice::ReadWrite : QIODevice::WriteOnly | QIODevice::NewOnly))
        return false;
    file.close();
    if (!existed)
        file.remove();
    return true;
}

// Paths are checked again just before removal; one that does not resolve to a .grn file inside the
// folder is skipped.
void DeleteAnnotationFiles(const std::set<QString>& files, const QString& folder) {
    for (const QString& file : files)
        if (const auto inFolder = AnnotationFileInFolder(file, folder))
            QFile::remove(*inFolder);
}

// A file annotation drawing: Save As beside the drawing, as a ".grn" file.
bool SaveBesideDrawing(CVek32Doc& document, const QString& folder, const QString& title) {
    platform::FileChooserRequest request;
    request.caption = QStringLiteral("Save the annotation drawing");
    request.proposed = QDir(folder).filePath(GetPathFileName(title) + QStringLiteral(".grn"));
    request.filter = QStringLiteral("Annotation drawings (*.grn)");
    request.save = true;
    QString chosen = platform::CurrentUserInteraction().ChooseFile(request);
    if (chosen.isEmpty())
        return false;
    // The extension must be added before the folder check, which accepts only names ending in
    // .grn: a typed plan becomes plan.grn and passes.
    if (GetPathFileExtension(chosen).isEmpty())
        chosen += QStringLiteral(".grn");
    if (!AnnotationFileInFolder(chosen, folder)) {
        platform::ShowMessageBox(
            QStringLiteral(
                "An annotation drawing is kept beside its drawing: save it as a \".grn\" file in %1.")
                .arg(QDir::toNativeSeparators(folder)),
            QString(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
        return false;
    }
    return document.DoSave(chosen);
}

// The PDM repository's road for an annotation of a drawing it keeps: none when it keeps none;
// otherwise whether the annotation drawing was added and saved.
std::optional<bool> SaveIntoRepository(CVek32Doc& document, const QString& drawingPath) {
    try {
        auto repository = Tessel().FileRepository();
        auto drawingCopy = repository ? Tessel().FindFile(drawingPath) : ZRPDMHandle<ZRPDMWorkingCopyProxy>();
        // An empty result sends the caller on to Save As beside the drawing. False, as returned
        // further down, ends the creation without that second attempt.
        if (!drawingCopy)
            return std::nullopt;
        ZRPDMAddDialogParameters parameters;
        parameters.SetShowRecursive(true);
        parameters.SetPath(drawingPath);
        parameters.extensions = QStringList{QStringLiteral("grn")};
        parameters.SetFolder(Tessel().FindFolder(drawingCopy->GetFolder()));
        auto result = repository->ShowAddDialog(parameters);
        if (!result)
            return false;
        QString name = result->GetName();
        auto folder = result->GetFolder();
        if (name.isEmpty() || !folder)
            return false;
        if (GetPathFileExtension(name).isEmpty())
            name += QStringLiteral(".grn");
        folder->Prepare(0);
        const QString path = QDir(folder->GetLocalPath()).filePath(name);
        // If adding the file fails, the save is not tried.
        if (!repository->AddFileAs(path, result) || !document.OnSaveDocument(path))
            return false;
        // The path is set only once both steps have succeeded. OnNew later reads it from the
        // document to fill the new row.
        document.SetPathName(path);
        if (CCartulaFrame* pane = CCartulaFrame::Find(kRepositoryPane))
            pane->RefreshControl();
        return true;
    } catch (ZRPDMExceptionProxy& fault) {
        ReportPdmFault(fault);
        // False and not an empty result, so a fault does not turn into a Save As past the
        // repository.
        return false;
    }
}

} // namespace

// ---- The annotation editor

QString AnnotationEditorPath() {
    OstrelServerAppProxy* program = Program();
    const QString company = program ? program->GetCompanyName() : QString();
    const QString key = QStringLiteral("SOFTWARE\\%1\\Ostrel Annotator 12\\Rus").arg(company);
    const auto value = platform::LocalMachineHive().Value(key, QStringLiteral("SetupDirectory"));
    // A value that is missing, is not a string or is empty means that there is no editor.
    if (!value || !std::holds_alternative<QString>(*value) || std::get<QString>(*value).isEmpty())
        return {};
    const QString editor = QDir(std::get<QString>(*value)).filePath(QStringLiteral("Program/ZRAnEdit"));
    const QFileInfo info(editor);
    // The program file itself must be there and be executable, so a registry entry left behind by
    // a removed editor does not count as an installation.
    return info.isFile() && info.isExecutable() ? editor : QString();
}

// Nothing is cached: each call looks at the registry and the disk again, so an editor installed
// while the dialog is open is noticed at the next UpdateControls.
bool IsAnnotationEditorInstalled() {
    return !AnnotationEditorPath().isEmpty();
}

// ---- New annotation drawings

CVek32Doc* CreateAnnotationDrawing(const QString& drawingPath, CartulaHandle handle) {
    // A non-null result is an open document that the caller has to close, as OnNew does. When a
    // later step fails, the document already made is closed here and null is returned.
    OstrelServerAppProxy* program = Program();
    ui::DocTemplate* drawings = program ? program->GetDocTemplate() : nullptr;
    if ((drawingPath.isEmpty() && handle.isNull()) || !drawings)
        return nullptr;

    ui::Document* made = nullptr;
    if (handle.notNull()) {
        try {
            ZRCartulaAPI& pdm = ZRCartulaAPI::Instance();
            const CartulaHandle annotation = pdm.CreateAnnotationDocument(handle, NextAnnotationName());
            QString file;
            if (annotation.notNull() && pdm.GetFileOfHandle(annotation, file, 0)) {
                // Set just before the open and reset with an empty handle just after it, so the
                // setting is meant for this one document and not for the next file opened.
                pdm.SetNextOpenHandle(annotation, file);
                made = drawings->OpenDocumentFile(file, false);
                pdm.SetNextOpenHandle({}, QString());
                // The stored handle is what later tells this function to skip the saving steps,
                // and OnNew to treat the annotation as a PDM entry.
                if (auto* document = dynamic_cast<CVek32Doc*>(made))
                    document->SetCartulaHandle(annotation);
            }
        } catch (ZRPDMExceptionProxy& fault) {
            ReportPdmFault(fault);
        }
    } else {
        // The override object must be alive while the new document is made from the empty path; it
        // ends with this block.
        CPrototypeOverride prototype(GetOptions().GetText(opt::AnnotationPrototypeText));
        made = drawings->OpenDocumentFile(QString(), false);
    }
    if (!made)
        return nullptr;
    // A document of another type cannot be used here and is closed through its base pointer, since
    // the caller only gets null.
    auto* document = dynamic_cast<CVek32Doc*>(made);
    if (!document) {
        made->OnCloseDocument();
        return nullptr;
    }
    // From here on a failure has to close the document, so the error returns below go through this
    // lambda.
    const auto fail = [document]() -> CVek32Doc* {
        document->OnCloseDocument();
        return nullptr;
    };

    document->SetDocFlag(kDocFlagAnnotation, true);
    // The annotated drawing shows on the first page, which takes the drawing's page size.
    const GrbReadResult source = readGrbFile(drawingPath);
    if (!source.status.ok() || document->GetDrawing().pageCount() == 0)
        return fail();
    // A drawing file without pages is no failure; the new document then keeps its own page size.
    // The size is taken from the file on disk, so changes not yet saved in the drawing do not
    // count.
    if (!source.content->pages.empty())
        document->GetDrawing().setPageSize(0, source.content->pages[0].width,
                                           source.content->pages[0].height);
    if (!PlaceFragment(*document, 0, drawingPath, DrawingPoint{0, 0}))
        return fail();
    // A document with a PDM handle was opened from a file the PDM layer supplied, so no place to
    // save it is asked for.
    if (document->GetCartulaHandle().notNull())
        return document;

    const QString folder = QFileInfo(drawingPath).absolutePath();
    // The title is a full path without an extension, and Save As takes its proposal from the name
    // in it. For /a/plan.grb and a counter at 1, the title is /a/Annotation1 and the proposed file
    // /a/Annotation1.grn.
    const QString title = QDir(folder).filePath(NextAnnotationName());
    document->SetTitle(title);
    const std::optional<bool> intoRepository = SaveIntoRepository(*document, drawingPath);
    const bool saved = intoRepository ? *intoRepository : SaveBesideDrawing(*document, folder, title);
    return saved ? document : fail();
}

// ---- The dialog

CAnnotationsDialog::CAnnotationsDialog(ZRAnnotationList* list, const QString& drawingPath,
                                       CartulaHandle handle, QWidget* parent)
    : QDialog(parent), m_annotations(list), m_drawingPath(drawingPath), m_handle(handle),
      m_list(new QTreeWidget(this)), m_target(new QLabel(this)) {
    setWindowTitle(QStringLiteral("Annotations"));
    // Tested once, when the dialog is built, and only in file mode, where OK writes the index
    // itself. The result locks New, Delete and the edit fields.
    if (!IsPdmMode())
        m_readOnly = !IndexIsWritable(AnnotationIndexPath(m_drawingPath));

    // Widgets are named by their id written as a number, because Button and Edit find them by that
    // name. A control added without it would make those look-ups return null.
    m_list->setObjectName(QString::number(ListId));
    m_target->setObjectName(QString::number(TargetId));
    m_target->setWordWrap(true);
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setAllColumnsShowFocus(true);
    m_list->header()->setSectionsMovable(true);
    m_list->setHeaderLabels({ZRGetMessage(kMsgFileColumn), ZRGetMessage(kMsgUserColumn),
                             ZRGetMessage(kMsgVersionColumn), ZRGetMessage(kMsgCommentColumn)});
    m_list->headerItem()->setTextAlignment(2, Qt::AlignRight);

    auto* fields = new QGridLayout;
    const std::array<std::pair<unsigned, const char*>, 3> edits = {
        {{UserNameId, "User"}, {VersionId, "Version"}, {CommentId, "Comment"}}};
    for (int i = 0; i < static_cast<int>(edits.size()); ++i) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(QString::number(edits[i].first));
        edit->setMaxLength(kTextRoom);
        fields->addWidget(new QLabel(QString::fromLatin1(edits[i].second), this), i, 0);
        fields->addWidget(edit, i, 1);
    }
    auto* buttons = new QHBoxLayout;
    const std::array<std::pair<unsigned, const char*>, 5> commands = {
        {{NewId, "New"}, {OpenId, "Open"}, {DeleteId, "Delete"}, {UpId, "Up"}, {DownId, "Down"}}};
    for (const auto& [id, text] : commands) {
        auto* button = new QPushButton(QString::fromLatin1(text), this);
        button->setObjectName(QString::number(id));
        // Push buttons in a QDialog are auto-default, and Enter in an edit field could then press
        // New.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* box = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_target);
    layout->addWidget(m_list, 1);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    layout->addWidget(box);
    resize(640, 420);

    connect(Button(NewId), &QPushButton::clicked, this, [this] { OnNew(); });
    connect(Button(OpenId), &QPushButton::clicked, this, [this] { OnOpen(); });
    connect(Button(DeleteId), &QPushButton::clicked, this, [this] { OnDelete(); });
    connect(Button(UpId), &QPushButton::clicked, this, [this] { OnUp(); });
    connect(Button(DownId), &QPushButton::clicked, this, [this] { OnDown(); });
    connect(box, &QDialogButtonBox::accepted, this, [this] { OnOK(); });
    connect(box, &QDialogButtonBox::rejected, this, [this] { OnCancel(); });
    // While the code itself changes the list, m_updating is set and selection signals are ignored.
    // OnNew, OnDelete and Swap refresh the controls once at their end instead.
    connect(m_list, &QTreeWidget::itemSelectionChanged, this, [this] {
        if (!m_updating)
            UpdateControls();
    });
    // textEdited fires for typing and not for setText, so filling the fields from a row in
    // UpdateControls does not write back into it.
    for (unsigned id : {UserNameId, CommentId})
        connect(Edit(id), &QLineEdit::textEdited, this, [this, id] { OnEdited(id); });
    // The version waits until the field is left or Enter is pressed, because a number is
    // incomplete while it is being typed.
    connect(Edit(VersionId), &QLineEdit::editingFinished, this, [this] { OnVersionEntered(); });
    // Comes last, since it needs the columns, fields and buttons made above.
    OnInitDialog();
}

QPushButton* CAnnotationsDialog::Button(unsigned id) const {
    return findChild<QPushButton*>(QString::number(id));
}

QLineEdit* CAnnotationsDialog::Edit(unsigned id) const {
    return findChild<QLineEdit*>(QString::number(id));
}

QString CAnnotationsDialog::DrawingFolder() const {
    return QFileInfo(m_drawingPath).absolutePath();
}

QString CAnnotationsDialog::FullPathOf(const QString& file) const {
    return CVek32Doc::FindPathName(file, DrawingFolder());
}

int CAnnotationsDialog::DoModal() {
    return static_cast<int>(platform::CurrentUserInteraction().RunDialog({this, TemplateId}));
}

void CAnnotationsDialog::OnInitDialog() {
    m_updating = true;
    if (IsPdmMode()) {
        QString name;
        ZRCartulaAPI::Instance().GetDisplayName(m_handle, name);
        m_target->setText(name);
    } else {
        m_target->setText(QDir::toNativeSeparators(AnnotationIndexPath(m_drawingPath)) +
                          (m_readOnly ? u' ' + platform::LoadText(kStrReadOnly) : QString()));
    }
    // The columns share the width as 15, 10, 5 and 10 parts of 40, and the last one takes the
    // remainder so that the sum comes out exact. A width of 620 gives unit 15 and rest 20, hence
    // 225, 150, 75 and 170. Below 400 the columns are laid out for 400. The scroll bar's width is
    // taken off beforehand, so there is room for it when it appears.
    const int width = m_list->viewport()->width() - m_list->verticalScrollBar()->sizeHint().width();
    const int unit = std::max(width, 400) / 40, rest = std::max(width, 400) % 40;
    const std::array<int, 4> widths = {15 * unit, 10 * unit, 5 * unit, 10 * unit + rest};
    for (int c = 0; c < 4; ++c)
        m_list->setColumnWidth(c, widths[c]);
    for (std::size_t i = 0; i < m_annotations->size(); ++i)
        AddRow((*m_annotations)[i], static_cast<int>(i));
    m_updating = false;
    UpdateControls();
}

// The position in the caller's list travels with the row as item data, and OnOpen and the PDM
// branch of OnOK use it to find the entry. A position of -1 marks a row without an entry, such as
// a new file annotation.
void CAnnotationsDialog::AddRow(const AnnotationItem& item, int position) {
    auto* row = new QTreeWidgetItem(m_list);
    row->setText(0, item.File);
    row->setText(1, item.UserName);
    row->setText(2, QString::number(item.Version));
    row->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    row->setText(3, item.Comment);
    row->setCheckState(0, item.Visible ? Qt::Checked : Qt::Unchecked);
    row->setData(0, Qt::UserRole, position);
}

int CAnnotationsDialog::SelectedRow() const {
    const auto selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->indexOfTopLevelItem(selected.front());
}

// An index outside the list just clears the selection, since topLevelItem then returns null.
void CAnnotationsDialog::SelectRow(int row) {
    m_list->clearSelection();
    if (QTreeWidgetItem* item = m_list->topLevelItem(row)) {
        item->setSelected(true);
        m_list->setCurrentItem(item);
        m_list->scrollToItem(item);
    }
}

void CAnnotationsDialog::UpdateControls() {
    // The earlier value is put back at the end instead of false, so a call made while the flag is
    // set does not clear it for the caller.
    const bool updating = m_updating;
    m_updating = true;
    const int s = SelectedRow();
    const int n = m_list->topLevelItemCount();
    const bool editor = IsAnnotationEditorInstalled();
    const bool fileMode = !IsPdmMode();
    // In PDM mode only New and Open can be enabled; order, deletion and the fields stay locked.
    // With three rows, Up works on rows 1 and 2 and Down on rows 0 and 1. Both stay available in a
    // read-only dialog, where the new order is not written to the index.
    Button(NewId)->setEnabled(!m_readOnly && editor);
    Button(OpenId)->setEnabled(editor && s >= 0);
    Button(DeleteId)->setEnabled(s >= 0 && !m_readOnly && fileMode);
    Button(UpId)->setEnabled(s > 0 && fileMode);
    Button(DownId)->setEnabled(s >= 0 && s < n - 1 && fileMode);
    const std::array<std::pair<unsigned, int>, 3> edits = {{{UserNameId, 1}, {VersionId, 2}, {CommentId, 3}}};
    for (const auto& [id, column] : edits) {
        QLineEdit* edit = Edit(id);
        edit->setText(s >= 0 ? m_list->topLevelItem(s)->text(column).left(kTextRoom) : QString());
        edit->setEnabled(s >= 0 && !m_readOnly && fileMode);
    }
    m_updating = updating;
}

// The row's text holds the edit until OnOK reads it, so Cancel can drop it without undoing
// anything. Only the user name and the comment are connected to this method, which is why another
// id than UserNameId means column 3.
void CAnnotationsDialog::OnEdited(unsigned id) {
    const int s = SelectedRow();
    if (IsPdmMode() || m_readOnly || m_updating || s < 0)
        return;
    m_list->topLevelItem(s)->setText(id == UserNameId ? 1 : 3, Edit(id)->text());
}

void CAnnotationsDialog::OnVersionEntered() {
    const int s = SelectedRow();
    if (IsPdmMode() || m_readOnly || m_updating || s < 0)
        return;
    QTreeWidgetItem* row = m_list->topLevelItem(s);
    bool ok = false;
    // Read as a 64-bit number and compared with the limits first, so a long entry is refused here
    // and does not reach the conversion to int in OnOK. Text too large even for 64 bits leaves ok
    // false.
    const long long version = Edit(VersionId)->text().trimmed().toLongLong(&ok);
    if (ok && version >= 1 && version <= kMaxVersion) {
        row->setText(2, QString::number(version));
        return;
    }
    // The field gets the row's version back before the message opens. The box takes the focus,
    // which can make editingFinished fire again, and the refused text must be gone by then.
    const bool updating = m_updating;
    m_updating = true;
    Edit(VersionId)->setText(row->text(2));
    m_updating = updating;
    platform::ShowMessageBox(QStringLiteral("Enter a whole number from 1 to %1.").arg(kMaxVersion), QString(),
                             platform::MessageButtons::Ok, platform::MessageIcon::Warning, this);
}

void CAnnotationsDialog::OnNew() {
    if (m_readOnly)
        return;
    CVek32Doc* document = CreateAnnotationDrawing(m_drawingPath, m_handle);
    if (!document)
        return;
    m_updating = true;
    m_list->clearSelection();
    AnnotationItem item;
    int position = -1;
    // A PDM annotation already exists in the PDM layer, so it joins the caller's list at once and
    // Cancel does not take it back. A file annotation lives only in its row, with position -1,
    // until OK.
    if (document->GetCartulaHandle().notNull()) {
        item.handle = document->GetCartulaHandle();
        ZRCartulaAPI::Instance().FillAnnotationItem(item);
        m_annotations->push_back(item);
        position = static_cast<int>(m_annotations->size()) - 1;
    } else {
        item.File = CVek32Doc::SimplifyPathName(document->GetPathName(), DrawingFolder());
        item.UserName = CurrentUserName();
        // Remembered by its full path so that OnCancel can delete the file again.
        m_created.insert(document->GetPathName());
    }
    AddRow(item, position);
    SelectRow(m_list->topLevelItemCount() - 1);
    m_updating = false;
    // Handle and path have been read by now; the pointer must not be used after the document is
    // closed.
    document->OnCloseDocument();
    UpdateControls();
}

void CAnnotationsDialog::OnOpen() {
    const int s = SelectedRow();
    if (s < 0)
        return;
    QTreeWidgetItem* row = m_list->topLevelItem(s);
    const int position = row->data(0, Qt::UserRole).toInt();
    // A new file annotation carries position -1 and so gets an empty handle, which sends it down
    // the file branch below.
    const bool valid = position >= 0 && position < static_cast<int>(m_annotations->size());
    const CartulaHandle handle = valid ? (*m_annotations)[position].handle : CartulaHandle{};
    QString path;
    if (handle.notNull()) {
        if (!ZRCartulaAPI::Instance().GetFileOfHandle(handle, path, 0))
            return;
        ZRCartulaAPI::Instance().SetNextOpenHandle(handle, path);
    } else {
        // The row's name is resolved and checked anew before it is passed to another program. One
        // that does not lead to a .grn file in the drawing's folder ends the command without a
        // message.
        const auto inFolder = AnnotationFileInFolder(row->text(0), DrawingFolder());
        if (!inFolder)
            return;
        path = *inFolder;
    }
    // The editor learns which program started it.
    OstrelServerAppProxy* program = Program();
    const QString profile = program ? program->GetRegistryName() : QString();
    if (platform::CurrentUserHive().SetValue(QStringLiteral("Software\\Quenmark\\Shared Settings"),
                                             QStringLiteral("Last Annotator Launcher"), profile))
        WSGroup().SaveState();
    // Looked up again, because the editor may have gone since the buttons were last updated.
    // startDetached leaves it running independently of this program.
    const QString editor = AnnotationEditorPath();
    if (editor.isEmpty() || !QProcess::startDetached(editor, {path}))
        platform::ShowMessageBox(QStringLiteral("The annotation editor could not be started."), QString(),
                                 platform::MessageButtons::Ok, platform::MessageIcon::Error, this);
}

void CAnnotationsDialog::OnDelete() {
    const int s = SelectedRow();
    if (s < 0 || m_readOnly || IsPdmMode())
        return;
    // Nothing is deleted from disk here. Yes removes the row and notes the full path for OnOK, No
    // removes the row and keeps the file, and Cancel changes nothing. A file created in this
    // session also stays in m_created, so cancelling the dialog deletes it even when its row is
    // gone.
    const QString full = FullPathOf(m_list->topLevelItem(s)->text(0));
    platform::MessageBoxRequest request;
    request.owner = this;
    request.text = ZRGetFormatMessage(kMsgDeleteAnnotationFile).arg(QDir::toNativeSeparators(full));
    request.buttons = platform::MessageButtons::YesNoCancel;
    request.icon = platform::MessageIcon::Question;
    request.defaultButton = 2;
    const platform::DialogResult answer = platform::CurrentUserInteraction().MessageBox(request);
    if (answer == platform::DialogResult::Cancel)
        return;
    if (answer == platform::DialogResult::Yes)
        m_toDelete.insert(full);
    m_updating = true;
    // takeTopLevelItem only detaches the row and passes it to the caller, so it is deleted here.
    // The flag is set because the removal can change the selection.
    delete m_list->takeTopLevelItem(s);
    m_updating = false;
    UpdateControls();
}

void CAnnotationsDialog::Swap(int direction) {
    const int s = SelectedRow();
    const int target = s + direction;
    // With row 0 selected and a direction of -1 the target is -1, and nothing moves. Without a
    // selection s is -1, and a direction of 1 would give the valid target 0, so s needs its own
    // test.
    if (IsPdmMode() || s < 0 || target < 0 || target >= m_list->topLevelItemCount())
        return;
    m_updating = true;
    QTreeWidgetItem* from = m_list->topLevelItem(s);
    QTreeWidgetItem* to = m_list->topLevelItem(target);
    // Texts and check boxes change places; each row keeps its position in the list.
    for (int c = 0; c < 4; ++c) {
        const QString text = from->text(c);
        from->setText(c, to->text(c));
        to->setText(c, text);
    }
    const Qt::CheckState check = from->checkState(0);
    from->setCheckState(0, to->checkState(0));
    to->setCheckState(0, check);
    // The selection follows the moved entry, so pressing the same button again moves it one row
    // further.
    SelectRow(target);
    m_updating = false;
    UpdateControls();
}

bool CAnnotationsDialog::OnOK() {
    const int n = m_list->topLevelItemCount();
    if (IsPdmMode()) {
        // Only visibility goes back to the caller's list, matched by the stored position. The
        // index and the files are not touched in this mode.
        for (int i = 0; i < n; ++i) {
            QTreeWidgetItem* row = m_list->topLevelItem(i);
            const int position = row->data(0, Qt::UserRole).toInt();
            if (position >= 0 && position < static_cast<int>(m_annotations->size()))
                (*m_annotations)[position].Visible = row->checkState(0) == Qt::Checked;
        }
        accept();
        return true;
    }
    // The work is done on copies, so a failed write leaves the caller's list and m_toDelete as
    // they were, with the dialog still open for another try.
    ZRAnnotationList list = *m_annotations;
    // Makes one item for each row: three entries with one row deleted and two added give four.
    list.resize(n);
    std::set<QString> toDelete = m_toDelete;
    for (int i = 0; i < n; ++i) {
        QTreeWidgetItem* row = m_list->topLevelItem(i);
        AnnotationItem& item = list[i];
        item.File = row->text(0);
        item.UserName = row->text(1);
        item.Version = row->text(2).toInt();
        item.Comment = row->text(3);
        item.Visible = row->checkState(0) == Qt::Checked;
        // A file that some row still names must stay, as when two rows named the same file and
        // only one of them was deleted with Yes.
        toDelete.erase(FullPathOf(item.File));
    }
    // The chosen files go only once the index no longer names them.
    if (!m_readOnly && !WriteAnnotationIndex(m_drawingPath, list))
        return false;
    *m_annotations = std::move(list);
    // A read-only dialog deletes nothing, just as it wrote no index. The list has still been taken
    // over, so a changed order or visibility reaches the document.
    if (!m_readOnly)
        DeleteAnnotationFiles(toDelete, DrawingFolder());
    accept();
    return true;
}

// Files made in this session go again, because no index was written to name them. Files chosen for
// deletion stay, since only OnOK removes those.
void CAnnotationsDialog::OnCancel() {
    if (!IsPdmMode())
        DeleteAnnotationFiles(m_created, DrawingFolder());
    reject();
}

// ---- Command 1790

int RunAnnotationsCommand(CVek32Doc* document) {
    if (!document)
        return 0;
    const int count = document->GetAnnotationCount();
    // A missing editor ends the command only for a drawing without annotations. Otherwise the
    // dialog still opens after the message, so the existing list can be seen, while UpdateControls
    // keeps New and Open disabled.
    if (!IsAnnotationEditorInstalled()) {
        platform::ShowMessageBox(platform::LoadText(kStrNotInstalled).arg(platform::LoadText(kStrEditorName)),
                                 QString(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
        if (count == 0)
            return 0;
    }
    const QString path = document->GetPathName();
    // The index path is derived from the drawing's path, so a drawing never saved has no place for
    // one.
    if (path.isEmpty()) {
        platform::ShowMessageBox(ZRGetMessage(kMsgDrawingNotSaved), QString(), platform::MessageButtons::Ok,
                                 platform::MessageIcon::Information);
        return 0;
    }
    if (!CanOpenAnnotationIndex(path))
        return 0;
    ZRAnnotationList list;
    // The dialog works on copies of the items, so leaving it with Cancel keeps the document's
    // annotations as they are. A null annotation is skipped, which can make the list shorter than
    // count.
    list.reserve(count);
    for (int i = 0; i < count; ++i)
        if (const Annotation* annotation = document->GetAnnotation(i))
            list.push_back(annotation->GetItem());
    CAnnotationsDialog dialog(&list, path, document->GetCartulaHandle());
    if (dialog.DoModal() != static_cast<int>(platform::DialogResult::Ok))
        return 0;
    // The document needs the new list before it is regenerated, and the views are redrawn last so
    // that they show the result.
    document->SetAnnotations(list);
    document->Regenerate(true);
    document->UpdateAllViews();
    return 1;
}
