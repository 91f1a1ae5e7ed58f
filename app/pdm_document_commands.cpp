/*
 * Saves drawings into a document repository and copies a material from a catalogue into a
 * drawing's variables. SaveIntoRepository is the common entry: with the integration on, the
 * repository's dialog names the target and the drawing is checked out and saved there; with it
 * off, the drawing goes through a flagged save-as or is left to a converter. SaveWithPdm looks at
 * the drawing's reference, handle and read-only state to choose between a plain save and that
 * entry. Exceptions from the PDM layer are caught and reported inside the commands, which then
 * still answer 1.
 */
#include "app/pdm_document_commands.h"

#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/file_links.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "library/cartula_frame.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/messages.h"
#include "platform/ui/window.h"

#include <QDir>
#include <QFileInfo>

namespace {

constexpr unsigned kFlagSaving = 0x200;       // the document's state while 1657 runs
constexpr unsigned kDocumentConverter = 1901; // the main window's command
constexpr unsigned kSaveIntoRepository = 1765;
constexpr unsigned kTextSaveFirst = 42152, kTextAbsoluteLinks = 42428, kTextAbsoluteLink = 42429;
constexpr unsigned kTextMaterialUndo = 10530;
// One of these bits is enough to leave a link out of the search for absolute paths.
constexpr unsigned kNotFollowed = filelink::Missing | filelink::InRepository | filelink::Embedded;
constexpr int kCheckedOut = 2;
// The first is only tested, to leave a variable alone; the second is given to the variable created
// for the material's identifier.
constexpr int kVariableLocked = 0x1, kVariableFromPdm = 0x2;

const QString kConverterQuestion = QString::fromUtf16(
    u"Документ содержит ссылки на другие документы.\nДля корректного переноса документа в Ostrel Cartula "
    u"нужно воспользоваться конвертером документов.\nОткрыть конвертер документов?");

platform::DialogResult Ask(const QString& text, platform::MessageButtons buttons, int defaultButton = 0) {
    platform::MessageBoxRequest request;
    request.text = text;
    request.caption = platform::ProgramTitle();
    request.buttons = buttons;
    request.icon = platform::MessageIcon::Question;
    request.defaultButton = defaultButton;
    return platform::CurrentUserInteraction().MessageBox(request);
}

void Tell(const QString& text) {
    platform::ShowMessageBox(text, QString(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
}

// The kernel's flag for the save-as of a drawing meant for the PDM product, on while the dialog
// runs, however it ends.
struct SavingForPdm {
    // The flag is set and cleared outright, not restored to an earlier value, so two of these
    // scopes must not be nested.
    SavingForPdm() { g_fSaveAsCartulaDocument = true; }
    ~SavingForPdm() { g_fSaveAsCartulaDocument = false; }
    SavingForPdm(const SavingForPdm&) = delete;
    SavingForPdm& operator=(const SavingForPdm&) = delete;
};

// A name the repository may take as given: one file name, nothing that climbs out of its folder.
bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && !name.contains(u'/') && name != QStringLiteral(".") &&
           name != QStringLiteral("..");
}

// Links of the drawings this one places that name their own targets by absolute paths: (the
// linked drawing, its target), which would not be found once the drawing is in the repository.
std::vector<std::pair<QString, QString>> AbsoluteLinksOfLinkedDrawings(const CVek32Doc& document) {
    std::vector<std::pair<QString, QString>> pairs;
    for (const FileLink& link : FileLinksOf(document.GetDrawing().content(), document.GetPathName())) {
        // Only links to drawings can hold further links. The search goes one level down: the links
        // of a linked drawing are examined, but not followed.
        if (!(link.flags & filelink::Drawing) || (link.flags & kNotFollowed))
            continue;
        // A linked drawing that cannot be read adds no pairs and does not stop the search.
        const GrbReadResult linked = readGrbFile(link.path);
        if (!linked.status.ok() || !linked.content)
            continue;
        // The test looks at the path as stored in the linked file, while the pair reports the
        // resolved one. On Windows a stored "D:/lib/a.grb" is listed, a stored "lib/a.grb" is not.
        for (const FileLink& inner : FileLinksOf(*linked.content, link.path))
            if (!(inner.flags & kNotFollowed) && QFileInfo(inner.stored).isAbsolute())
                pairs.emplace_back(link.path, inner.path);
    }
    return pairs;
}

void ReportAbsoluteLinks(CVek32Doc& document, const std::vector<std::pair<QString, QString>>& pairs) {
    // Comes before the container is fetched, so the entries are added to the errors as they stand
    // after the regeneration.
    document.Regenerate(true);
    ContainerErrors* errors = document.GetErrorCont();
    if (!errors)
        return;
    // New entries go behind the highest key, so none is overwritten: with keys 0, 1 and 7 present
    // the first new one is 8, and an empty container starts at 0.
    int key = errors->Errors().empty() ? 0 : errors->Errors().rbegin()->first + 1;
    for (const auto& [linked, target] : pairs) {
        errorData entry;
        entry.message = platform::LoadText(kTextAbsoluteLink).arg(QFileInfo(linked).fileName(), target);
        entry.kind = errorkind::Error;
        errors->Errors()[key++] = entry;
    }
}

void RefreshRepositoryPane() {
    if (CCartulaFrame* repository = CCartulaFrame::Find(2))
        repository->RefreshControl();
}

// Without the PDM layer the product takes the drawing through its own save-as; drawings that
// place others go through the product's converter instead, when the user wants.
int SaveForProduct(CVek32Doc& document) {
    const std::vector<FileLink> links = FileLinksOf(document.GetDrawing().content(), document.GetPathName());
    // A link whose file is missing does not count, so a drawing with only such links goes straight
    // to the save-as.
    const bool placesFiles = std::any_of(links.begin(), links.end(), [](const FileLink& l) {
        return (l.flags & filelink::External) && !(l.flags & filelink::Missing);
    });
    if (placesFiles) {
        // A drawing without a path has to be saved first. DoFileSave runs only after Ok; a refusal
        // or a failed save ends the command before the converter is offered.
        if (document.GetPathName().isEmpty() &&
            (Ask(platform::LoadText(kTextSaveFirst), platform::MessageButtons::OkCancel) !=
                 platform::DialogResult::Ok ||
             !document.DoFileSave()))
            return 1;
        switch (Ask(kConverterQuestion, platform::MessageButtons::YesNoCancel)) {
        case platform::DialogResult::Yes:
            // Posted, not sent: the converter starts once this command has returned, and nothing
            // is saved here.
            if (ui::Window* main = ui::mainWindow())
                main->post(ui::msg::Command, kDocumentConverter, kSaveIntoRepository);
            return 1;
        case platform::DialogResult::No:
            break;
        default:
            return 1;
        }
    }
    // Lives until the return, so it covers the whole of DoSave.
    SavingForPdm flag;
    document.DoSave({});
    return 1;
}

int AddToRepository(CVek32Doc& document) {
    // Declared outside the try block so that the handler can still release a check-out made before
    // the fault.
    ZRPDMHandle<ZRPDMWorkingCopyProxy> copy;
    try {
        const auto repository = Tessel().FileRepository();
        if (!repository)
            return 1;
        // Asked before the dialog opens. Any answer but Yes stops here with nothing added, though
        // the links have already been entered in the drawing's error list.
        if (const auto pairs = AbsoluteLinksOfLinkedDrawings(document); !pairs.empty()) {
            ReportAbsoluteLinks(document, pairs);
            if (Ask(platform::LoadText(kTextAbsoluteLinks), platform::MessageButtons::YesNo, 1) !=
                platform::DialogResult::Yes)
                return 1;
        }
        const QString path = document.GetPathName();
        ZRPDMAddDialogParameters parameters;
        parameters.SetName(QFileInfo(path).fileName());
        parameters.SetShowRecursive(true);
        // Keeps the folder with its final slash: "C:/work/a.grb" gives "C:/work/". Without a slash
        // lastIndexOf gives -1, so left(0) makes the path empty.
        parameters.SetPath(path.left(path.lastIndexOf(u'/') + 1));
        parameters.extensions << QStringLiteral("grb");
        const auto result = repository->ShowAddDialog(parameters);
        if (!result)
            return 1;
        QString name = result->GetName();
        const auto folder = result->GetFolder();
        if (name.isEmpty() || !folder)
            return 1;
        if (!IsPlainFileName(name)) {
            Tell(QStringLiteral("\"%1\" is not a file name the repository can take: nothing was added.")
                     .arg(name));
            return 1;
        }
        // Only a name with no suffix at all is completed: "part" becomes "part.grb", while
        // "part.v2" already has the suffix "v2" and stays.
        if (QFileInfo(name).suffix().isEmpty())
            name += QStringLiteral(".grb");
        const QString newPath = QDir(folder->GetLocalPath()).filePath(name);
        folder->Prepare(0);
        copy = repository->AddFileAs(newPath, result);
        if (!copy)
            return 1;
        // The copy may already be checked out after the add; otherwise it is checked out now,
        // before the save writes to newPath.
        if (copy->GetState() != kCheckedOut)
            copy->CheckOut(true, false, true, true);
        document.SetForceSave(true);
        // A reference of 0 becomes 1 for the save and keeps that value on success, which sends
        // later calls of SaveWithPdm on a writable drawing to its plain save. When OnSaveDocument
        // answers false, the old value is put back.
        const int reference = document.GetTesselReference();
        if (reference == 0)
            document.SetTesselReference(1);
        if (document.OnSaveDocument(newPath)) {
            // The drawing is pointed at the repository's file only once the save there has
            // succeeded.
            document.SetPathName(newPath);
            RefreshRepositoryPane();
            return 1;
        }
        document.SetTesselReference(reference);
        if (copy->GetState() == kCheckedOut)
            copy->Release(true, false, true);
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
        // Releasing can throw as well; this inner block keeps that second fault from leaving the
        // handler. The copy is null when the first fault came before AddFileAs returned one.
        try {
            if (copy && copy->GetState() == kCheckedOut)
                copy->Release(true, false, true);
        } catch (const ZRPDMExceptionProxy& again) {
            again.ReportError(0, 0);
        }
    }
    return 1;
}

bool IsOwnDocument(const CVek32Doc* document) {
    // An embedded link id of 0 marks a document that stands for itself; null gives false, so
    // callers may dereference after a true answer.
    return document && document->GetEmbeddedLinkID() == 0;
}

} // namespace

int SaveIntoRepository(CVek32Doc* document) {
    // A drawing with a handle is already held by the repository: nothing is done, and the command
    // still counts as handled.
    if (!document || document->GetCartulaHandle().notNull())
        return 1;
    return Tessel().IsIntegrationOn() ? AddToRepository(*document) : SaveForProduct(*document);
}

int SaveAsWithPdm(CVek32Doc* document) {
    // Mode 2 turns save-as into an add to the repository; any other value keeps the ordinary
    // save-as.
    if (GetOptions().GetInt(opt::PdmMode) == 2)
        return SaveIntoRepository(document);
    document->DoSave({});
    return 1;
}

int SaveWithPdm(CVek32Doc* document) {
    document->SetDocFlag(kFlagSaving, true);
    int result = 1;
    const int reference = document->GetTesselReference();
    // Tested in this order: a writable drawing with reference 1 or 2 is saved directly, handle or
    // not. A read-only one with reference 1 fails this test; with a handle it is refused below,
    // without one it goes to SaveIntoRepository.
    if (!document->IsReadOnly() && (reference == 1 || reference == 2)) {
        document->SetForceSave(true);
        result = document->DoFileSave() ? 1 : 0;
    } else if (document->GetCartulaHandle().notNull()) {
        // The repository takes nothing from a drawing it already holds: it is saved by its own
        // save, or the user hears why not.
        if (document->IsReadOnly()) {
            Tell(QStringLiteral("\"%1\" is read-only: it was not saved.").arg(document->GetTitle()));
            result = 0;
        } else {
            document->SetForceSave(true);
            result = document->DoFileSave() ? 1 : 0;
        }
    } else {
        // Gives 1 even when the user cancels, so a 0 from this function means a failed DoFileSave
        // or a read-only refusal.
        result = SaveIntoRepository(document);
    }
    document->SetDocFlag(kFlagSaving, false);
    return result;
}

bool CanSaveIntoRepository(const CVek32Doc* document) {
    if (!IsOwnDocument(document))
        return false;
    // Without the integration, a drawing that already has a handle is not offered. With it the
    // handle does not matter, since SaveWithPdm can still save a held drawing.
    return (ZRCartulaAPI::Instance().IsOn() && document->GetCartulaHandle().isNull()) ||
           Tessel().IsIntegrationOn();
}

bool CanTakeMaterial(const CVek32Doc* document) {
    // The null test inside IsOwnDocument has to come first, as HasFullAccess is called on the
    // pointer.
    return IsOwnDocument(document) && Tessel().IsIntegrationOn() && document->HasFullAccess();
}

int TakeMaterialFromCatalogue(CVek32Doc* document) {
    // The material changes the drawing: a drawing that may not be modified keeps its own.
    if (!document || !Tessel().IsIntegrationOn() || !document->HasFullAccess())
        return 1;
    try {
        const auto materials = Tessel().Materials();
        if (!materials)
            return 1;
        CMaterialData material;
        // A false answer leaves before the undo block is opened, so a dropped choice changes
        // nothing in the drawing.
        if (!materials->ChooseMaterial(document->GetNomenclatureObject(),
                                       Tessel().FindFile(document->GetPathName()), material))
            return 1;
        const QString& identifier = material.text[4];
        // Each number is an index into material.text: "$Материал3" receives text[1], and the
        // identifier variable receives text[4]. Index 3 is not used.
        const std::pair<QString, int> targets[] = {
            {QString::fromUtf16(u"$Материал2"), 0},
            {QString::fromUtf16(u"$Материал3"), 1},
            {QString::fromUtf16(u"$Материал4"), 2},
            {QStringLiteral("$MaterialCartulaId"), 4},
        };
        // Groups the variable changes up to end_undo_block into one undo step.
        document->start_undo_block(0, int(kTextMaterialUndo), false, false);
        bool identifierMet = false;
        for (int i = 0; i < document->GetVarCount(); ++i) {
            const DrawingVariable* variable = document->GetVar(i);
            if (!variable || variable->kind == DrawingVariable::System || (variable->flags & kVariableLocked))
                continue;
            // There is no early exit from either loop, so each unlocked variable that bears one of
            // the names gets its text.
            for (const auto& [name, text] : targets)
                if (variable->name == name) {
                    document->SetVarText(i, material.text[std::size_t(text)]);
                    identifierMet = identifierMet || text == 4;
                }
        }
        int index = -1;
        // The identifier's variable is created only if the loop filled none and there is an
        // identifier to store. CreateVar delivers the index, which is used only after it
        // succeeded.
        if (!identifier.isEmpty() && !identifierMet &&
            document->CreateVar(QStringLiteral("$MaterialCartulaId"), DrawingVariable::Text, kVariableFromPdm,
                                &index))
            document->SetVarText(index, identifier);
        document->end_undo_block();
        document->OnDrawingChanged();
    } catch (const ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
    }
    return 1;
}
