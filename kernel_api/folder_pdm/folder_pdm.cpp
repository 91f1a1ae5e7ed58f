/*
 * Serves a document repository out of an ordinary directory, with working files mirrored under a
 * local folder. A document is known by its path relative to either root; Record keeps one Document
 * for each such path, and handles are the addresses of these records. The proxies made here refer
 * back to the FolderPdm and, for files and folders, to a record, so the FolderPdm must outlive
 * them. Controls report to their owner window through Tell, and the receiver fetches the details
 * with GetMessageData during the send. Operations that call Check throw when their name is set to
 * fail.
 */
#include "kernel_api/folder_pdm/folder_pdm.h"

#include "platform/core/user_interaction.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/window.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPixmap>
#include <QVBoxLayout>

using Document = FolderPdm::Document;

namespace {

// Brings paths to one form, so that they can be compared as text: "a//b/../c" becomes "a/c".
QString Clean(const QString& path) {
    return QDir::cleanPath(path);
}

// Replaces `target` by a copy of `source` whole, or leaves it as it was.
bool CopyWhole(const QString& source, const QString& target) {
    // QFile::copy does not create missing folders.
    QDir().mkpath(QFileInfo(target).path());
    const QString part = target + QStringLiteral(".part");
    // QFile::copy refuses an existing target, so a part file left by an interrupted copy would
    // block this one.
    QFile::remove(part);
    if (!QFile::copy(source, part))
        return false;
    // QFile::rename does not overwrite either. The old file goes once the complete copy lies
    // beside it, so a copy that breaks off does not cost the target.
    QFile::remove(target);
    return QFile::rename(part, target);
}

// The working copy of one document. Its state lives in the shared record, so two Copy objects for
// the same document agree. The state is 1 after an update or a release, 2 while checked out and 0
// after removal.
class Copy : public ZRPDMWorkingCopyProxy {
public:
    Copy(const FolderPdm& pdm, Document& document) : m_pdm(pdm), m_document(document) {}
    QString GetName() const override { return QFileInfo(m_document.relative).fileName(); }
    QString GetFolder() const override {
        // "parts/bolt.grb" gives "parts"; a file directly under the root gives an empty folder.
        const qsizetype slash = m_document.relative.lastIndexOf(u'/');
        return slash < 0 ? QString() : m_document.relative.left(slash);
    }
    QString GetLocalPath() const override { return m_pdm.LocalPath(m_document); }
    void Update(int, int) override {
        m_pdm.Check("Update");
        const QString source = m_pdm.RepositoryPath(m_document);
        // A checked-out file is not fetched again, since that would overwrite the user's local
        // changes.
        if (QFileInfo(source).isFile() && m_document.state != 2)
            CopyWhole(source, GetLocalPath());
        // Raises 0 to 1 but leaves 2 alone, so an update does not end a check-out. This happens
        // even when there was no repository file to copy.
        m_document.state = std::max(m_document.state, 1);
    }
    int GetState() const override { return m_document.state; }
    bool CheckOut(int, int, int, int) override {
        m_pdm.Check("CheckOut");
        // An existing local file is kept as it is; the repository is asked just when there is
        // none.
        if (!QFileInfo::exists(GetLocalPath()) && QFileInfo(m_pdm.RepositoryPath(m_document)).isFile())
            CopyWhole(m_pdm.RepositoryPath(m_document), GetLocalPath());
        m_document.state = 2;
        return true;
    }
    bool Release(bool, bool, bool) override {
        m_pdm.Check("Release");
        // Releasing makes sense for a checked-out document alone; in the other states nothing is
        // copied and the answer is false.
        if (m_document.state != 2)
            return false;
        // Without a local file there is nothing to send back and the release still succeeds. If
        // the copy fails, the state stays 2 and the caller can try again.
        if (QFileInfo(GetLocalPath()).isFile() &&
            !CopyWhole(GetLocalPath(), m_pdm.RepositoryPath(m_document)))
            return false;
        m_document.state = 1;
        return true;
    }
    // Deletes the local file alone; the repository keeps its own. The state becomes 0 even if
    // there was no local file, in which case the result is false.
    bool Remove(int, int) override {
        m_pdm.Check("Remove");
        m_document.state = 0;
        return QFile::remove(GetLocalPath());
    }
    Document& Record() const { return m_document; }

private:
    const FolderPdm& m_pdm;
    Document& m_document;
};

// A repository folder seen through its record. The root has a record too, with an empty relative
// path, so it is listed like the others.
class Folder : public ZRPDMRepositoryFolderProxy {
public:
    Folder(const FolderPdm& pdm, Document& document) : m_pdm(pdm), m_document(document) {}
    std::vector<ZRPDMHandle<ZRPDMProxy>> GetItems() const override {
        m_pdm.Check("GetItems");
        std::vector<ZRPDMHandle<ZRPDMProxy>> items;
        // Kind 2 lists the folder's direct entries. Subfolders come back as Folder proxies and
        // files as Copy proxies, which the caller can tell apart by type.
        for (Document* d : m_pdm.Listing(2, &m_document, {}))
            items.push_back(d->folder ? ZRPDMHandle<ZRPDMProxy>(m_pdm.FolderOf(*d).as<ZRPDMProxy>())
                                      : m_pdm.CopyOf(*d).as<ZRPDMProxy>());
        return items;
    }
    void Prepare(int) override {
        m_pdm.Check("Prepare");
        // mkpath makes the missing parents as well and succeeds when the folder is already there.
        QDir().mkpath(GetLocalPath());
    }
    QString GetLocalPath() const override { return m_pdm.LocalPath(m_document); }
    Document& Record() const { return m_document; }

private:
    const FolderPdm& m_pdm;
    Document& m_document;
};

// Carries the choice made in ShowAddDialog back to the caller: a name and the folder it is
// relative to.
class AddResult : public ZRPDMAddDialogResultProxy {
public:
    AddResult(QString name, ZRPDMHandle<ZRPDMRepositoryFolderProxy> folder)
        : m_name(std::move(name)), m_folder(std::move(folder)) {}
    QString GetName() const override { return m_name; }
    ZRPDMHandle<ZRPDMRepositoryFolderProxy> GetFolder() const override { return m_folder; }

private:
    QString m_name;
    ZRPDMHandle<ZRPDMRepositoryFolderProxy> m_folder;
};

// The window of a control: a list of repository documents (with a search field for the search
// control). A double click inserts or opens a file and opens a folder in a browser; the context
// menu offers each act.
class ControlWindow : public ui::Window {
public:
    ControlWindow(const FolderPdm& pdm, int kind, const Document* folder, ui::Window* parent,
                  ZRPDMExplorerCommand** command)
        : m_pdm(pdm), m_kind(kind), m_folder(folder), m_command(command) {
        auto* area = new QWidget(parent ? parent->widget() : nullptr);
        auto* layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        if (kind == 3) {
            m_search = new QLineEdit(area);
            m_search->setObjectName(QStringLiteral("search"));
            m_search->setPlaceholderText(QStringLiteral("Find in the repository"));
            // The area is the context object, so Qt drops the connection, and with it the captured
            // this, when the widget is destroyed.
            QObject::connect(m_search, &QLineEdit::textChanged, area, [this] { Fill(); });
            layout->addWidget(m_search);
        }
        m_list = new QListWidget(area);
        m_list->setObjectName(QStringLiteral("items"));
        // With this policy Qt builds the context menu from the actions added to the list below.
        m_list->setContextMenuPolicy(Qt::ActionsContextMenu);
        layout->addWidget(m_list);
        QObject::connect(m_list, &QListWidget::itemActivated, area,
                         [this](QListWidgetItem* item) { Activate(item); });
        QObject::connect(m_list, &QListWidget::currentItemChanged, area,
                         [this](QListWidgetItem* item) { Tell(FolderPdm::Picked, item); });
        const std::pair<const char*, FolderPdm::Message> acts[] = {
            {"Open in a browser", FolderPdm::OpenBrowser},
            {"Insert into the drawing", FolderPdm::InsertOrOpen},
            {"Close all other drawings", FolderPdm::CloseDrawings},
            {"Close its drawings", FolderPdm::CloseOwnDrawings},
            {"Show the pane", FolderPdm::ShowPane},
        };
        for (const auto& [text, message] : acts) {
            auto* action = new QAction(QString::fromUtf8(text), m_list);
            QObject::connect(action, &QAction::triggered, m_list, [this, message] {
                // "Close all other drawings" names no document: the drawings the product does not manage.
                Tell(message, message == FolderPdm::CloseDrawings ? nullptr : m_list->currentItem());
            });
            m_list->addAction(action);
        }
        // Attached before the first Fill, because Tell finds the owner through widget(), and a
        // change of the current item may call it.
        attachWidget(area, QStringLiteral("FolderPdmControl"));
        // A title is given just to a browser opened on a particular folder; at the root it stays
        // empty.
        setText(kind == 2 && folder ? QFileInfo(pdm.RepositoryPath(*folder)).fileName() : QString());
        Fill();
    }
    void Fill() {
        m_list->clear();
        for (Document* d : m_pdm.Listing(m_kind, m_folder, m_search ? m_search->text() : QString())) {
            // Passing the list as parent also appends the item to it. The slash marks folders in
            // the text, so the plain relative path is kept apart under UserRole for looking the
            // document up again.
            auto* item = new QListWidgetItem(d->folder ? d->relative + u'/' : d->relative, m_list);
            item->setData(Qt::UserRole, d->relative);
        }
    }

private:
    CartulaHandle HandleOfItem(const QListWidgetItem* item) const {
        return item ? m_pdm.HandleOf(item->data(Qt::UserRole).toString()) : CartulaHandle{};
    }
    // A folder is reported to the owner for opening in a browser. For a file an installed command
    // comes first and gets a working copy; without one, the owner is told to insert or open it.
    void Activate(QListWidgetItem* item) {
        Document* document = m_pdm.DocumentOf(HandleOfItem(item));
        if (!document)
            return;
        if (document->folder) {
            Tell(FolderPdm::OpenBrowser, item);
        } else if (*m_command) {
            (*m_command)->Execute(m_pdm.CopyOf(*document).as<ZRPDMProxy>(), {});
        } else {
            Tell(FolderPdm::InsertOrOpen, item);
        }
    }
    // A message about no item carries an empty handle. If the control has no widget or sits in no
    // known window, nothing is sent.
    void Tell(FolderPdm::Message message, const QListWidgetItem* item) {
        // The owner is the window the control's widget sits in now (it may have been moved).
        QWidget* area = widget();
        if (ui::Window* owner = area ? ui::Window::fromWidget(area->parentWidget()) : nullptr)
            m_pdm.Tell(owner, message, HandleOfItem(item), m_pdm.InsertKind());
    }

    const FolderPdm& m_pdm;
    int m_kind;
    // Null stands for the repository's root.
    const Document* m_folder;
    // Points at the pointer held by the owning Control, so a command set after the window was
    // built is seen at the next activation.
    ZRPDMExplorerCommand** m_command;
    QLineEdit* m_search = nullptr;
    QListWidget* m_list = nullptr;
};

// Joins a ControlWindow to the explorer interface. The window is a member, so it lives as long as
// the handle to the control does, even after Destroy has taken its widget down.
class Control : public ZRPDMExplorerControlProxy {
public:
    Control(const FolderPdm& pdm, int kind, const Document* folder, ui::Window* parent)
        : m_pdm(pdm), m_window(pdm, kind, folder, parent, &m_command), m_kind(kind) {}
    // The interface asks for a changeable window from a const method, hence the cast.
    ui::Window* GetWindow() const override { return const_cast<ControlWindow*>(&m_window); }
    QString GetIcon() const override { return m_pdm.GetControlIcon(m_kind); }
    void Destroy() override {
        m_pdm.Check("Destroy");
        m_window.destroyWindow();
    }
    void Refresh() override {
        m_pdm.Check("Refresh");
        // Refresh may come after Destroy, when there is no list left to fill.
        if (m_window.isWindow())
            m_window.Fill();
    }
    void SetCommand(ZRPDMExplorerCommand* command) override { m_command = command; }

private:
    const FolderPdm& m_pdm;
    // Must stay above m_window, which takes its address: members are built in the order of
    // declaration, so this is null before the window's constructor runs.
    ZRPDMExplorerCommand* m_command = nullptr;
    ControlWindow m_window;
    int m_kind;
};

// The structure of one drawing: its file and state.
class NomenclatureObject : public ZRPDMProxy {
public:
    explicit NomenclatureObject(QString path) : path(std::move(path)) {}
    QString path;
};

// One class serves the desktop, the nomenclature and the search; they differ by the kind passed on
// to Listing.
class Panes : public ZRPDMNomenclatureProxy {
public:
    Panes(const FolderPdm& pdm, int kind) : m_pdm(pdm), m_kind(kind) {}
    ZRPDMHandle<ZRPDMControlProxy> CreateControl(ui::Window* parent) override {
        m_pdm.Check("CreateControl");
        return m_pdm.MakeControl(m_kind, nullptr, parent);
    }
    ZRPDMHandle<ZRPDMControlProxy> CreateControlFor(const ZRPDMHandle<ZRPDMProxy>& object,
                                                    ui::Window* parent) override {
        m_pdm.Check("CreateControlFor");
        // An object of another class, or an empty handle, gets no control.
        const auto* drawing = dynamic_cast<const NomenclatureObject*>(object.get());
        if (!drawing)
            return {};
        // Kind -1 matches no case in Listing, so the list starts empty and is filled here with the
        // drawing's file name and full path. A later Refresh would empty it again.
        auto control = m_pdm.MakeControl(-1, nullptr, parent);
        if (auto* list = control->GetWindow()->widget()->findChild<QListWidget*>()) {
            list->addItem(QFileInfo(drawing->path).fileName());
            list->addItem(drawing->path);
        }
        return control;
    }

private:
    const FolderPdm& m_pdm;
    int m_kind;
};

// File operations on the repository as a whole: choosing, adding and browsing.
class Repository : public ZRPDMFileRepositoryProxy {
public:
    explicit Repository(const FolderPdm& pdm) : m_pdm(pdm) {}
    bool SelectFiles(const QStringList& extensions,
                     std::vector<ZRPDMHandle<ZRPDMWorkingCopyProxy>>& items) override {
        m_pdm.Check("SelectFiles");
        QStringList patterns;
        // The extensions "grb" and "txt" become the filter "Files (*.grb *.txt)".
        for (const QString& e : extensions)
            patterns << QStringLiteral("*.") + e;
        const QString chosen = platform::CurrentUserInteraction().ChooseFile(
            {nullptr, QStringLiteral("Choose from the repository"), m_pdm.RepositoryFolder(),
             QStringLiteral("Files (%1)").arg(patterns.join(u' '))});
        // The chooser can be led out of the starting folder. A path that then begins with ".."
        // lies outside the repository and is refused, as are a cancelled choice and anything but a
        // file.
        const QString relative = QDir(m_pdm.RepositoryFolder()).relativeFilePath(chosen);
        if (chosen.isEmpty() || relative.startsWith(QStringLiteral("..")) || !QFileInfo(chosen).isFile())
            return false;
        items.push_back(m_pdm.CopyOf(m_pdm.Record(relative, false)));
        return true;
    }
    ZRPDMHandle<ZRPDMWorkingCopyProxy> AddFile(const QString& path, const QString& folder) override {
        m_pdm.Check("AddFile");
        // Folder "parts" and file "/tmp/a.grb" give "parts/a.grb". A folder that climbs out of the
        // root leaves ".." in front after cleaning and is refused before anything is copied.
        const QString relative = Clean(folder + u'/' + QFileInfo(path).fileName());
        if (relative.startsWith(QStringLiteral("..")) ||
            !CopyWhole(path, m_pdm.RepositoryFolder() + u'/' + relative))
            return {};
        // An empty folder gives "/a.grb". The slash is dropped so that the key equals the one
        // Listing builds, or the same file would get two records.
        Document& document = m_pdm.Record(relative.startsWith(u'/') ? relative.mid(1) : relative, false);
        document.state = 1;
        return m_pdm.CopyOf(document);
    }
    ZRPDMHandle<ZRPDMExplorerControlProxy> CreateExplorerControl(int) override {
        m_pdm.Check("CreateExplorerControl");
        return m_pdm.MakeControl(2, nullptr, nullptr).as<ZRPDMExplorerControlProxy>();
    }
    // The add dialog is a save chooser in the local folder: the chosen file's folder is the
    // repository folder, its name the name (a file outside the local folder gives a name that
    // climbs out of the root, which the caller must refuse).
    ZRPDMHandle<ZRPDMAddDialogResultProxy>
    ShowAddDialog(const ZRPDMAddDialogParameters& parameters) override {
        m_pdm.Check("ShowAddDialog");
        const QString chosen = platform::CurrentUserInteraction().ChooseFile(
            {nullptr, QStringLiteral("Add to the repository"), m_pdm.LocalFolder() + u'/' + parameters.name,
             QStringLiteral("Drawings (*.grb)"), true});
        if (chosen.isEmpty())
            return {};
        // With the local folder /work, choosing /work/parts/a.grb gives the folder "parts" and the
        // name "a.grb". Choosing /other/a.grb falls back to the root and gives "../other/a.grb".
        const std::optional<QString> folder = m_pdm.LocalRelative(QFileInfo(chosen).path());
        Document& target = m_pdm.Record(folder.value_or(QString()), true);
        const QString name = QDir(m_pdm.LocalPath(target)).relativeFilePath(Clean(chosen));
        return ZRPDMHandle<ZRPDMAddDialogResultProxy>(
            std::make_shared<AddResult>(name, m_pdm.FolderOf(target)));
    }
    ZRPDMHandle<ZRPDMWorkingCopyProxy>
    AddFileAs(const QString& path, const ZRPDMHandle<ZRPDMAddDialogResultProxy>& result) override {
        m_pdm.Check("AddFileAs");
        // The place in the repository follows from where the file lies in the local folder; the
        // dialog's result merely has to be there. The document is recorded but no file is copied,
        // so it reaches the repository with a later Release.
        const std::optional<QString> relative = m_pdm.LocalRelative(path);
        if (!result || !relative || relative->isEmpty())
            return {};
        return m_pdm.CopyOf(m_pdm.Record(*relative, false));
    }

private:
    const FolderPdm& m_pdm;
};

// The catalogue is offered as a menu of the materials' names.
class Materials : public ZRPDMMaterialsProxy {
public:
    explicit Materials(const FolderPdm& pdm, std::vector<CMaterialData> table)
        : m_pdm(pdm), m_table(std::move(table)) {}
    bool ChooseMaterial(const ZRPDMHandle<ZRPDMProxy>&, const ZRPDMHandle<ZRPDMWorkingCopyProxy>&,
                        CMaterialData& data) override {
        m_pdm.Check("ChooseMaterial");
        platform::PopupMenuRequest menu;
        // Commands start at 1 because 0 is taken below as no choice. The third material is command
        // 3 and is read back from index 2.
        for (std::size_t i = 0; i < m_table.size(); ++i)
            menu.items.push_back({unsigned(i + 1), m_table[i].text[0]});
        const unsigned chosen = platform::CurrentUserInteraction().PopupMenu(menu);
        // On a cancelled menu the caller's data stays untouched.
        if (chosen == 0 || chosen > m_table.size())
            return false;
        data = m_table[chosen - 1];
        return true;
    }

private:
    const FolderPdm& m_pdm;
    std::vector<CMaterialData> m_table;
};

} // namespace

// Both roots are cleaned once here, since LocalRelative compares cleaned paths with m_local as
// text.
FolderPdm::FolderPdm(QString repository, QString local)
    : m_repository(Clean(std::move(repository))), m_local(Clean(std::move(local))) {
    // The first text of an entry is what the material menu shows.
    m_materials = {
        {{QStringLiteral("Steel 45"),
          QStringLiteral("GOST 1050-88"),
          QStringLiteral("7.85"),
          {},
          QStringLiteral("M-045")}},
        {{QStringLiteral("Aluminium AD31"),
          QStringLiteral("GOST 4784-97"),
          QStringLiteral("2.71"),
          {},
          QStringLiteral("M-031")}},
        {{QStringLiteral("Brass L63"),
          QStringLiteral("GOST 15527-2004"),
          QStringLiteral("8.44"),
          {},
          QString()}},
    };
}

FolderPdm::~FolderPdm() = default;

// Lets a chosen operation fail as if the repository were out of reach. The names are those passed
// by the callers and can differ from the method's: GetFileOfHandle passes "GetDocumentFile" and
// FindWorkingCopy passes "FindFile". Callers test before they change anything themselves.
void FolderPdm::Check(const char* operation) const {
    if (m_failing.count(QString::fromLatin1(operation)))
        throw ZRPDMExceptionProxy(
            QStringLiteral("The repository does not answer (%1).").arg(QLatin1String(operation)));
}

// The root's relative path is empty; joining it like the others would leave a slash at the end.
QString FolderPdm::RepositoryPath(const Document& document) const {
    return document.relative.isEmpty() ? m_repository : m_repository + u'/' + document.relative;
}

QString FolderPdm::LocalPath(const Document& document) const {
    return document.relative.isEmpty() ? m_local : m_local + u'/' + document.relative;
}

// Finds or makes the record of a path. The folder flag counts when the record is made and is
// ignored afterwards. Records are held by pointer, so their addresses stay put as the map grows,
// which handles and proxies depend on.
Document& FolderPdm::Record(const QString& relative, bool folder) const {
    std::unique_ptr<Document>& slot = m_documents[relative];
    if (!slot) {
        slot = std::make_unique<Document>();
        slot->relative = relative;
        slot->folder = folder;
    }
    return *slot;
}

// Tells three cases apart: no value for a path outside the local folder, an empty string for the
// folder itself, and the relative path for what lies below it.
std::optional<QString> FolderPdm::LocalRelative(const QString& path) const {
    const QString clean = Clean(path);
    if (clean == m_local)
        return QString();
    // The slash keeps a neighbour out: with the local folder /work, "/work2/a.grb" must not count
    // as inside.
    if (!clean.startsWith(m_local + u'/'))
        return std::nullopt;
    return clean.mid(m_local.size() + 1);
}

CartulaHandle FolderPdm::HandleOf(const QString& relative) const {
    const QFileInfo file(relative.isEmpty() ? m_repository : m_repository + u'/' + relative);
    // A document already recorded keeps its handle even when its repository file is missing, as
    // for one just added by AddFileAs.
    if (!file.exists() && !m_documents.count(relative))
        return {};
    return {&Record(relative, file.isDir())};
}

// The handle is compared with the known addresses before it is used, so an empty or foreign one
// gives null instead of being followed.
Document* FolderPdm::DocumentOf(CartulaHandle handle) const {
    for (const auto& [relative, document] : m_documents)
        if (document.get() == handle.object)
            return document.get();
    return nullptr;
}

ZRPDMHandle<ZRPDMWorkingCopyProxy> FolderPdm::CopyOf(Document& document) const {
    return ZRPDMHandle<ZRPDMWorkingCopyProxy>(std::make_shared<Copy>(*this, document));
}

ZRPDMHandle<ZRPDMRepositoryFolderProxy> FolderPdm::FolderOf(Document& document) const {
    return ZRPDMHandle<ZRPDMRepositoryFolderProxy>(std::make_shared<Folder>(*this, document));
}

// Makes a record for what it lists, so the entries have handles from then on. The kind chooses the
// source: 0 and 2 a folder's entries, 1 the favourites, 3 a search by name.
std::vector<Document*> FolderPdm::Listing(int kind, const Document* folder, const QString& search) const {
    std::vector<Document*> listed;
    const auto add = [&](const QFileInfo& entry) {
        const QString relative = QDir(m_repository).relativeFilePath(entry.filePath());
        listed.push_back(&Record(relative, entry.isDir()));
    };
    const QDir::Filters filters = QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot;
    switch (kind) {
    case 0: // the desktop: the repository's first level
    case 2: // a folder: its own entries
        for (const QFileInfo& entry : QDir(folder ? RepositoryPath(*folder) : m_repository)
                                          .entryInfoList(filters, QDir::DirsFirst | QDir::Name))
            add(entry);
        break;
    case 1:
        for (const QString& relative : m_favourites)
            if (QFileInfo::exists(m_repository + u'/' + relative))
                listed.push_back(&Record(relative, QFileInfo(m_repository + u'/' + relative).isDir()));
        break;
    case 3:
        // An empty text is contained in every name and would list the whole repository.
        if (search.isEmpty())
            break;
        // The loop has no step of its own because next() moves the iterator on. Files in
        // subfolders are included, folders themselves are not, and the text is matched against the
        // file name, not the path.
        for (QDirIterator it(m_repository, QDir::Files, QDirIterator::Subdirectories); it.hasNext();) {
            const QFileInfo entry(it.next());
            if (entry.fileName().contains(search, Qt::CaseInsensitive))
                add(entry);
        }
        break;
    default:
        break;
    }
    return listed;
}

ZRPDMHandle<ZRPDMControlProxy> FolderPdm::MakeControl(int kind, const Document* folder,
                                                      ui::Window* parent) const {
    return ZRPDMHandle<ZRPDMControlProxy>(std::make_shared<Control>(*this, kind, folder, parent));
}

// The data stands ready just while send runs, so the receiver must call GetMessageData from within
// its handler.
void FolderPdm::Tell(ui::Window* owner, Message message, CartulaHandle handle, int kind) const {
    m_told = CartulaMessageData{0, handle, 0, kind};
    owner->send(GetMessageId(int(message)));
    m_told.reset();
}

bool FolderPdm::ConnectTessel() {
    Check("ConnectTessel");
    return true;
}

// The index becomes part of the registered name, such as "FolderPdm_Message3". Tell sends under
// the id got here, so receivers should compare with this method's result.
unsigned FolderPdm::GetMessageId(int index) const {
    Check("GetMessageId");
    return ui::registerMessage(QStringLiteral("FolderPdm_Message%1").arg(index));
}

bool FolderPdm::GetMessageData(CartulaMessageData& data, int) const {
    Check("GetMessageData");
    // Outside a send there is nothing to give, and the caller's data is left alone.
    if (!m_told)
        return false;
    data = *m_told;
    return true;
}

ZRPDMHandle<ZRPDMControlProxy> FolderPdm::CreateControl(int kind, int, CartulaHandle root, const QRect& rect,
                                                        ui::Window* parent, int) {
    Check("CreateControl");
    // The kinds match the cases of Listing; the bare list of kind -1 is made through MakeControl
    // alone.
    if (kind < 0 || kind > 3)
        return {};
    const Document* folder = DocumentOf(root);
    // A root that is unknown or names a file is replaced by null, which shows the repository's
    // root.
    auto control = MakeControl(kind, folder && folder->folder ? folder : nullptr, parent);
    if (QWidget* area = control->GetWindow()->widget())
        area->setGeometry(rect);
    return control;
}

QString FolderPdm::GetControlIcon(int kind) const {
    Check("GetControlIcon");
    static const QColor colours[] = {Qt::darkCyan, Qt::darkYellow, Qt::darkBlue, Qt::darkMagenta};
    // The kind indexes the colour table, so it is tested before use.
    if (kind < 0 || kind > 3)
        return {};
    const QString path = m_local + QStringLiteral("/.pdm/kind%1.png").arg(kind);
    // The picture is painted at the first request and kept in the local folder; later calls find
    // the file and return its path.
    if (!QFileInfo::exists(path)) {
        QDir().mkpath(QFileInfo(path).path());
        QPixmap icon(32, 32);
        icon.fill(colours[kind]);
        icon.save(path);
    }
    return path;
}

// Every class of the repository's objects is a folder here.
QString FolderPdm::GetObjectIcon(int) const {
    Check("GetObjectIcon");
    // GetControlIcon makes its own check, so a failure set for either name stops this call.
    return GetControlIcon(2);
}

CartulaHandle FolderPdm::FindHandleByGuid(const QUuid& id, int) const {
    Check("FindHandleByGuid");
    // The search covers recorded documents. A repository file that has not yet been listed or
    // looked up has no record and is not found.
    for (const auto& [relative, document] : m_documents)
        if (document->id == id)
            return {document.get()};
    return {};
}

// An unknown handle gives the null id.
QUuid FolderPdm::GetObjectGuid(CartulaHandle handle) const {
    const Document* document = DocumentOf(handle);
    return document ? document->id : QUuid();
}

bool FolderPdm::GetDisplayName(CartulaHandle handle, QString& name) const {
    Check("GetDisplayName");
    const Document* document = DocumentOf(handle);
    if (!document)
        return false;
    // For the root this is the name of the repository folder itself.
    name = QFileInfo(RepositoryPath(*document)).fileName();
    return !name.isEmpty();
}

bool FolderPdm::GetFileOfHandle(CartulaHandle handle, QString& path, int) const {
    Check("GetDocumentFile");
    Document* document = DocumentOf(handle);
    // Folders have no file to hand out, and neither has a document missing from the repository.
    if (!document || document->folder || !QFileInfo(RepositoryPath(*document)).isFile())
        return false;
    // Brings the local file up to date first. A checked-out document is not overwritten, so the
    // path then leads to the user's edited file.
    CopyOf(*document)->Update(0, 0);
    path = LocalPath(*document);
    return QFileInfo(path).isFile();
}

CartulaHandle FolderPdm::GetHandleOfFile(const QString& path) const {
    const std::optional<QString> relative = LocalRelative(path);
    // The local folder itself gives an empty handle, although the root can have a record.
    return relative && !relative->isEmpty() ? HandleOf(*relative) : CartulaHandle{};
}

bool FolderPdm::CanInsertFragment(CartulaHandle, CartulaHandle, int insertKind) const {
    Check("CanInsertFragment");
    // At most one kind of insertion is refused, whatever the two documents are; with none set, all
    // are allowed.
    return !m_refusedKind || *m_refusedKind != insertKind;
}

bool FolderPdm::CanOpenFileFromTessel(const ZRPDMWorkingCopyProxy&) const {
    // One switch decides for all working copies alike.
    return !m_keepInside;
}

ZRPDMHandle<ZRPDMWorkingCopyProxy> FolderPdm::FindWorkingCopy(const QString& path) const {
    Check("FindFile");
    const std::optional<QString> relative = LocalRelative(path);
    // The local root and folders are no working copies. The path need not exist, so a document not
    // yet fetched can be found by where its local file would lie.
    if (!relative || relative->isEmpty() || QFileInfo(path).isDir())
        return {};
    // A file lying in the local folder that is neither recorded nor in the repository is unknown
    // here.
    if (!m_documents.count(*relative) && !QFileInfo(m_repository + u'/' + *relative).isFile())
        return {};
    return CopyOf(Record(*relative, false));
}

ZRPDMHandle<ZRPDMRepositoryFolderProxy> FolderPdm::FindRepositoryFolder(const QString& path) const {
    Check("FindFolder");
    const std::optional<QString> relative = LocalRelative(path);
    // The repository decides, not the local disk: a local folder without a counterpart gives
    // nothing, while a repository folder is found before its local one is made. The root is
    // accepted.
    if (!relative || !QFileInfo(relative->isEmpty() ? m_repository : m_repository + u'/' + *relative).isDir())
        return {};
    return FolderOf(Record(*relative, true));
}

ZRPDMHandle<ZRPDMFileRepositoryProxy> FolderPdm::FileRepository() const {
    Check("FileRepository");
    return ZRPDMHandle<ZRPDMFileRepositoryProxy>(std::make_shared<Repository>(*this));
}

ZRPDMHandle<ZRPDMDesktopProxy> FolderPdm::Desktop() const {
    Check("Desktop");
    return ZRPDMHandle<ZRPDMDesktopProxy>(std::make_shared<Panes>(*this, 0));
}

ZRPDMHandle<ZRPDMNomenclatureProxy> FolderPdm::Nomenclature() const {
    Check("Nomenclature");
    // Kind 1 makes this pane list the favourites.
    return ZRPDMHandle<ZRPDMNomenclatureProxy>(std::make_shared<Panes>(*this, 1));
}

ZRPDMHandle<ZRPDMSearchProxy> FolderPdm::Search() const {
    Check("Search");
    return ZRPDMHandle<ZRPDMSearchProxy>(std::make_shared<Panes>(*this, 3));
}

ZRPDMHandle<ZRPDMMaterialsProxy> FolderPdm::Materials() const {
    Check("Materials");
    // The leading colons pick the class, since the plain name means this method here. The table is
    // copied, so the object keeps the materials as they were at this call.
    return ZRPDMHandle<ZRPDMMaterialsProxy>(std::make_shared<::Materials>(*this, m_materials));
}

// Keeps just the path, for CreateControlFor to show; the handle is ignored, and an empty path
// gives an empty object.
ZRPDMHandle<ZRPDMProxy> FolderPdm::NomenclatureObjectOf(const QString& path, CartulaHandle) const {
    Check("GetNomenclatureObject");
    return path.isEmpty() ? ZRPDMHandle<ZRPDMProxy>()
                          : ZRPDMHandle<ZRPDMProxy>(std::make_shared<NomenclatureObject>(path));
}
