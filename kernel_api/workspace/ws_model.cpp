/*
 * Holds the open workspaces as trees of named groups over flat lists of libraries, and refuses
 * names that are unusable or already taken. A workspace owns its libraries; groups keep plain
 * pointers to them and are counted in groupCount, so groups must be destroyed before the libraries
 * they show. A change inside a group climbs the parents to the workspace and marks it modified,
 * and a successful attach or save clears the mark. One shared group owns the open workspaces,
 * tracks the active one and keeps a file from being open twice.
 */
#include "kernel_api/workspace/ws_model.h"

#include "kernel_api/path_names.h"
#include "kernel_api/workspace/kws_file.h"
#include "platform/core/program_folder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace {

bool SameName(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

// Items may hold unique_ptr or plain pointers, as &*item gives the object's address for both. The
// item at except is passed over, so a group can change just the case of its own name; null passes
// over nothing.
template <class Items, class Name>
bool NameTaken(const Items& items, const QString& name, const void* except, Name nameOf) {
    return std::any_of(items.begin(), items.end(),
                       [&](const auto& item) { return &*item != except && SameName(nameOf(*item), name); });
}

// A path as the file system finds it, so that two spellings of one file compare equal.
QString CanonicalPath(const QString& path) {
    const QFileInfo info(path);
    // Qt returns an empty string here for a file that does not exist, so a path not yet on disk is
    // compared by its cleaned absolute form.
    const QString canonical = info.canonicalFilePath();
    return canonical.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : canonical;
}

} // namespace

bool IsValidItemName(const QString& name) {
    // Trimming serves the test alone: a name of spaces is refused, while one with a leading space
    // passes and keeps it.
    if (name.trimmed().isEmpty() || name.contains(u';'))
        return false;
    return std::none_of(name.begin(), name.end(),
                        [](QChar c) { return c.category() == QChar::Other_Control; });
}

// Libraries.

CZRLibrary::CZRLibrary(QString name, QString folder) : m_name(std::move(name)), m_folder(std::move(folder)) {
    UpdateFromTessel();
}

// The whole workspace is searched, not single groups: AddLib lets a group show only libraries of
// its own workspace, so a name unique there is unique in each group too. Without a workspace only
// the form of the name is checked.
int CZRLibrary::SetName(const QString& name) {
    if (!IsValidItemName(name))
        return 0;
    if (m_workspace) {
        for (int i = 0; i < m_workspace->GetNumLib(); ++i) {
            const CZRLibrary* other = m_workspace->GetLib(i);
            if (other != this && SameName(other->GetName(), name))
                return 0;
        }
        m_workspace->SetModified(true);
    }
    m_name = name;
    return 1;
}

QString CZRLibrary::GetPath(bool) const {
    QString folder = ResolveLibraryFolder(platform::ProgramFolder(), m_folder, m_workspace);
    if (folder.isEmpty())
        return {};
    // Still relative here are texts such as "..\Parts", or any relative text while the workspace
    // has no file. With no file, "Parts" ends up under the program folder.
    if (QDir::isRelativePath(folder)) {
        const QString file = m_workspace ? m_workspace->GetFileName() : QString();
        const QString base = file.isEmpty() ? platform::ProgramFolder() : QFileInfo(file).absolutePath();
        folder = QDir(base).filePath(folder);
    }
    // cleanPath drops a trailing separator, so the final one has to be added after it.
    return AddLastBackslashToDir(QDir::cleanPath(folder));
}

void CZRLibrary::AttachFolder(const QString& folder) {
    m_folder = folder;
    if (m_workspace)
        m_workspace->SetModified(true);
    UpdateFromTessel();
}

void CZRLibrary::UpdateFromTessel() {
    const QString path = GetPath();
    const bool exists = !path.isEmpty() && QFileInfo(path).isDir();
    state = exists ? quint16(state | StateFolderExists) : quint16(state & ~StateFolderExists);
}

// Groups.

CZRLibGroup::CZRLibGroup(CZRLibGroup* parent, QString name) : m_parent(parent), m_name(std::move(name)) {}

// Needs the libraries to be alive still, as it writes to them. The workspace itself has no parent
// and is not counted in groupCount, hence the test of m_parent; the test for zero keeps the
// unsigned count from wrapping.
CZRLibGroup::~CZRLibGroup() {
    for (CZRLibrary* library : m_libs)
        if (library->groupCount > 0 && m_parent)
            --library->groupCount;
}

int CZRLibGroup::Rename(const QString& name) {
    if (!IsValidItemName(name))
        return 0;
    if (m_parent &&
        NameTaken(m_parent->m_groups, name, this, [](const CZRLibGroup& g) { return g.GetName(); }))
        return 0;
    m_name = name;
    MarkModified();
    return 1;
}

// The raw pointer stays good after the move, since only ownership changes hands. When AddGroup
// refuses, the local unique_ptr still owns the new group and deletes it on return.
CZRLibGroup* CZRLibGroup::CreateGroup(const QString& name) {
    auto group = std::make_unique<CZRLibGroup>(this, name);
    CZRLibGroup* made = group.get();
    return AddGroup(group) ? made : nullptr;
}

int CZRLibGroup::AddGroup(std::unique_ptr<CZRLibGroup>& group) {
    if (!group || !IsValidItemName(group->GetName()) ||
        NameTaken(m_groups, group->GetName(), nullptr, [](const CZRLibGroup& g) { return g.GetName(); }))
        return 0;
    group->m_parent = this;
    m_groups.push_back(std::move(group));
    MarkModified();
    return 1;
}

// An index of -1 gives null, so a result of FindGroup can be passed on without a test.
CZRLibGroup* CZRLibGroup::GetGroup(int index) const {
    return index >= 0 && index < GetNumGroup() ? m_groups[std::size_t(index)].get() : nullptr;
}

CZRLibGroup* CZRLibGroup::GetGroup(const QString& name) const {
    for (const auto& group : m_groups)
        if (SameName(group->GetName(), name))
            return group.get();
    return nullptr;
}

int CZRLibGroup::DeleteGroup(int index) {
    if (!GetGroup(index))
        return 0;
    // Erasing destroys the group with all its sub-groups, and their destructors lower groupCount.
    // The libraries stay in the workspace.
    m_groups.erase(m_groups.begin() + index);
    MarkModified();
    return 1;
}

// Fails as well while the group does not hang under a workspace, because there is then no owner to
// compare with the library's. A library shown in two groups has a groupCount of 2.
int CZRLibGroup::AddLib(CZRLibrary* library) {
    CWorkSpace* workspace = GetWorkSpace();
    if (!library || !workspace || library->GetWorkSpace() != workspace || FindLib(library) >= 0 ||
        NameTaken(m_libs, library->GetName(), nullptr, [](const CZRLibrary& l) { return l.GetName(); }))
        return 0;
    m_libs.push_back(library);
    ++library->groupCount;
    MarkModified();
    return 1;
}

CZRLibrary* CZRLibGroup::GetLib(int index) const {
    return index >= 0 && index < GetNumLib() ? m_libs[std::size_t(index)] : nullptr;
}

CZRLibrary* CZRLibGroup::GetLib(const QString& name) const {
    for (CZRLibrary* library : m_libs)
        if (SameName(library->GetName(), name))
            return library;
    return nullptr;
}

int CZRLibGroup::DeleteLib(int index) {
    // The pointer is fetched before the erase because groupCount is lowered afterwards. Only the
    // entry goes; the library lives on in its workspace.
    CZRLibrary* library = GetLib(index);
    if (!library)
        return 0;
    m_libs.erase(m_libs.begin() + index);
    if (library->groupCount > 0)
        --library->groupCount;
    MarkModified();
    return 1;
}

// Climbs by hand because GetWorkSpace is not const. The cast is unchecked, so the topmost group
// must be a CWorkSpace: do not call this on a group that has not been added to a tree yet.
int CZRLibGroup::IsAttached() const {
    const CZRLibGroup* top = this;
    while (top->m_parent)
        top = top->m_parent;
    return static_cast<const CWorkSpace*>(top)->IsAttached();
}

int CZRLibGroup::FindLib(const CZRLibrary* library) const {
    const auto at = std::find(m_libs.begin(), m_libs.end(), library);
    return at == m_libs.end() ? -1 : int(at - m_libs.begin());
}

int CZRLibGroup::FindGroup(const CZRLibGroup* group) const {
    for (std::size_t i = 0; i < m_groups.size(); ++i)
        if (m_groups[i].get() == group)
            return int(i);
    return -1;
}

void CZRLibGroup::SetComment(const QString& comment) {
    m_comment = comment;
    MarkModified();
}

void CZRLibGroup::SetCompany(const QString& company) {
    m_company = company;
    MarkModified();
}

// The climb ends at the CWorkSpace override, which returns itself. A tree without a workspace on
// top yields null, and MarkModified then does nothing.
CWorkSpace* CZRLibGroup::GetWorkSpace() {
    return m_parent ? m_parent->GetWorkSpace() : nullptr;
}

void CZRLibGroup::MarkModified() {
    if (CWorkSpace* workspace = GetWorkSpace())
        workspace->SetModified(true);
}

void CZRLibGroup::ForgetLibrary(const CZRLibrary* library) {
    if (const int at = FindLib(library); at >= 0)
        DeleteLib(at);
    for (const auto& group : m_groups)
        group->ForgetLibrary(library);
}

// Workspaces.

CWorkSpace::CWorkSpace() : CZRLibGroup(nullptr, {}) {}

// The body must clear by hand: m_libraries belongs to this class and is destroyed before the
// base's m_groups, whose destructors still write to the libraries.
CWorkSpace::~CWorkSpace() {
    // Groups go before the libraries they point at.
    m_groups.clear();
    // The base destructor reads groupCount of each entry left in m_libs, and by then the libraries
    // are gone, so the list has to be empty.
    m_libs.clear();
}

void CWorkSpace::Create(const QString& name) {
    m_name = name;
    // With no file name IsAttached gives 0 and Save returns false, until SaveAs provides a file.
    m_fileName.clear();
    m_modified = false;
}

int CWorkSpace::Attach(const QString& path) {
    m_error = {};
    QFile file(path);
    if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly)) {
        m_error.message = QStringLiteral("The workspace file cannot be opened.");
        return 0;
    }
    // Tested before readAll, so that an oversized file is never loaded into memory.
    if (file.size() > kMaxKwsFileSize) {
        m_error.message = QStringLiteral("The file is too large to be a workspace.");
        return 0;
    }
    CWorkSpace read;
    if (!ParseWorkspace(file.readAll(), read, m_error))
        return 0;
    // Take the read content whole, so that a refused file leaves this workspace as it was.
    m_groups.clear();
    m_libs.clear();
    // The previous libraries are deleted by this assignment, which is why the groups and the list
    // that pointed at them were emptied first.
    m_libraries = std::move(read.m_libraries);
    m_libs = std::move(read.m_libs);
    read.m_libs.clear();
    m_groups = std::move(read.m_groups);
    // Must be set before the loop below, since UpdateFromTessel resolves relative folders from
    // this file's folder.
    m_fileName = CanonicalPath(path);
    for (const auto& library : m_libraries) {
        library->m_workspace = this;
        library->UpdateFromTessel();
    }
    // Only the top groups pointed at the temporary workspace. Deeper groups have parents on the
    // heap, which did not move.
    for (const auto& group : m_groups)
        group->m_parent = this;
    m_name = read.m_name;
    m_author = read.m_author;
    m_comment = read.m_comment;
    m_company = read.m_company;
    m_modified = false;
    return 1;
}

void CWorkSpace::SetAuthor(const QString& author) {
    m_author = author;
    m_modified = true;
}

// A workspace has no parent group, so its siblings for the name test are the other open
// workspaces.
int CWorkSpace::Rename(const QString& name) {
    if (!IsValidItemName(name))
        return 0;
    const CWSGroup& group = WSGroup();
    for (int i = 0; i < group.GetWorkSpaceNum(); ++i)
        if (group.GetWorkSpace(i) != this && SameName(group.GetWorkSpace(i)->GetName(), name))
            return 0;
    m_name = name;
    m_modified = true;
    return 1;
}

CZRLibrary* CWorkSpace::CreateLibrary(const QString& name, const QString& folder) {
    if (!IsValidItemName(name) || CZRLibGroup::GetLib(name))
        return nullptr;
    auto library = std::make_unique<CZRLibrary>(name, folder);
    library->m_workspace = this;
    // The constructor has already looked for the folder, but without a workspace, where a relative
    // folder counts from the program folder. With m_workspace set the answer can differ.
    library->UpdateFromTessel();
    m_libs.push_back(library.get());
    m_libraries.push_back(std::move(library));
    m_modified = true;
    // The local unique_ptr is empty after the move, so the pointer is taken from the list.
    return m_libs.back();
}

// Adds nothing: it returns 1 for a library that is already the workspace's own, where a plain
// group would refuse a duplicate, and 0 for any other.
int CWorkSpace::AddLib(CZRLibrary* library) {
    // Every library of the workspace is listed here from its making on.
    return library && library->GetWorkSpace() == this && FindLib(library) >= 0 ? 1 : 0;
}

int CWorkSpace::DeleteLib(int index) {
    CZRLibrary* library = GetLib(index);
    if (!library)
        return 0;
    // Called on the sub-groups and not on the workspace, because ForgetLibrary calls the virtual
    // DeleteLib and would come straight back here. It also lowers groupCount, so the library is
    // freed only after it.
    for (const auto& group : m_groups)
        group->ForgetLibrary(library);
    m_libs.erase(m_libs.begin() + index);
    std::erase_if(m_libraries, [&](const auto& owned) { return owned.get() == library; });
    m_modified = true;
    return 1;
}

bool CWorkSpace::Save() {
    return !m_fileName.isEmpty() && SaveAs(m_fileName);
}

bool CWorkSpace::SaveAs(const QString& path) {
    // A file that is there but does not read as ours (damaged, newer, another kind) stays.
    if (QFileInfo::exists(path) && !IsReadableWorkspaceFile(path))
        return false;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    // The result need not be tested: QSaveFile remembers a write error and commit then returns
    // false, leaving the file on disk as it was.
    file.write(SerializeWorkspace(*this));
    if (!file.commit())
        return false;
    // Name and mark change only after the commit, so a failed save leaves the workspace modified
    // and tied to its former file. The file now exists, so its canonical path can be found.
    m_fileName = CanonicalPath(path);
    m_modified = false;
    return true;
}

// The open workspaces.

CWSGroup::~CWSGroup() {
    CloseAll();
}

CWorkSpace* CWSGroup::GetWorkSpace(int index) const {
    return index >= 0 && index < GetWorkSpaceNum() ? m_workspaces[std::size_t(index)] : nullptr;
}

// Workspaces without a file never match, and an empty path gives -1, so AddWorkSpace accepts
// several unsaved workspaces at once.
int CWSGroup::FindWorkSpace(const QString& path) const {
    if (path.isEmpty())
        return -1;
    const QString wanted = CanonicalPath(path);
    for (int i = 0; i < GetWorkSpaceNum(); ++i)
        if (!m_workspaces[std::size_t(i)]->GetFileName().isEmpty() &&
            CanonicalPath(m_workspaces[std::size_t(i)]->GetFileName()) == wanted)
            return i;
    return -1;
}

int CWSGroup::FindWorkSpaceByName(const QString& name) const {
    for (int i = 0; i < GetWorkSpaceNum(); ++i)
        if (SameName(m_workspaces[std::size_t(i)]->GetName(), name))
            return i;
    return -1;
}

bool CWSGroup::AddWorkSpace(CWorkSpace* workspace, bool makeActive) {
    if (!workspace || std::find(m_workspaces.begin(), m_workspaces.end(), workspace) != m_workspaces.end())
        return false;
    // One file open twice would have two saves overwrite each other.
    if (FindWorkSpace(workspace->GetFileName()) >= 0)
        return false;
    m_workspaces.push_back(workspace);
    // The first workspace becomes active even when makeActive is false.
    if (makeActive || !m_active)
        m_active = workspace;
    return true;
}

void CWSGroup::DeleteWorkSpace(int index) {
    if (CWorkSpace* workspace = GetWorkSpace(index))
        delete RemoveWorkSpace(workspace);
}

// The active pointer is cleared even for a workspace not in the list, as SetActiveWorkSpace takes
// one unchecked. Otherwise the first one left takes over: with A, B and C open and B active,
// removing B activates A.
CWorkSpace* CWSGroup::RemoveWorkSpace(CWorkSpace* workspace) {
    const auto at = std::find(m_workspaces.begin(), m_workspaces.end(), workspace);
    if (m_active == workspace)
        m_active = nullptr;
    if (at == m_workspaces.end())
        return nullptr;
    m_workspaces.erase(at);
    if (!m_active && !m_workspaces.empty())
        m_active = m_workspaces.front();
    return workspace;
}

// Asks nothing and saves nothing; run SaveModified first if changes are to be kept.
void CWSGroup::CloseAll() {
    for (CWorkSpace* workspace : m_workspaces)
        delete workspace;
    m_workspaces.clear();
    m_active = nullptr;
}

// Stops at the first refusal. Workspaces before it have by then been saved, or marked unmodified
// by a "No".
bool CWSGroup::SaveModified() {
    return std::all_of(m_workspaces.begin(), m_workspaces.end(),
                       [](CWorkSpace* w) { return !w->IsModified() || w->SaveModified(); });
}

// Workspaces are searched in the order they were added, so the earliest wins when two have a
// library of that name; the active one has no priority.
CZRLibrary* CWSGroup::FindLibraryByName(const QString& name) const {
    for (CWorkSpace* workspace : m_workspaces)
        if (CZRLibrary* library = workspace->CZRLibGroup::GetLib(name))
            return library;
    return nullptr;
}

bool CWSGroup::IsLibraryUsing(const CZRLibrary* library, bool) const {
    return library && (!m_active || library->GetWorkSpace() == m_active);
}

// The list holds extensions without a dot: "PNG" matches, ".png" does not.
bool CWSViewParam::IsPicExt(const QString& extension) const {
    return pictureExtensions.contains(extension, Qt::CaseInsensitive);
}

void CWSViewParam::EnableGroupView(bool on) {
    // Touches one bit only: the default 0x130 becomes 0x110 when groups are switched off.
    flags = on ? flags | ShowGroups : flags & ~unsigned(ShowGroups);
}

// Copies the whole subtree by recursion. Texts are copies, but the group and library pointers
// still refer to the source and are good only while it exists. The inner results can be
// dereferenced because the loops stay within the index range.
std::unique_ptr<CClipGroup> CClipObj::ClipGroup(const CZRLibGroup* group) {
    if (!group)
        return nullptr;
    auto clip = std::make_unique<CClipGroup>();
    clip->group = group;
    clip->name = group->GetName();
    clip->comment = group->GetComment();
    for (int i = 0; i < group->GetNumGroup(); ++i)
        clip->groups.push_back(std::move(*ClipGroup(group->GetGroup(i))));
    for (int i = 0; i < group->GetNumLib(); ++i)
        clip->libraries.push_back(std::move(*ClipLibrary(group->GetLib(i))));
    return clip;
}

std::unique_ptr<CClipLib> CClipObj::ClipLibrary(CZRLibrary* library) {
    if (!library)
        return nullptr;
    return std::make_unique<CClipLib>(
        CClipLib{library->GetName(), library->GetFolder(), library, QString(), library->GetPath(false)});
}

// Built on the first call, so other code can use it whatever the order in which static objects are
// set up.
CWSGroup& WSGroup() {
    static CWSGroup group;
    return group;
}

CWSViewParam& WSViewParam() {
    static CWSViewParam options;
    return options;
}

CClipObj& WSClipObj() {
    static CClipObj clip;
    return clip;
}

// With base "C:\App", "*Lib" gives the folder Lib under C:\App, closed by a separator. A "*" alone
// is too short to count as a prefix and comes back unchanged.
QString ResolveLibraryFolder(const QString& baseFolder, const QString& text, const CWorkSpace* workspace) {
    if (text.size() > 1 && text.startsWith(u'*'))
        return AddLastBackslashToDir(AddLastBackslashToDir(baseFolder) + text.mid(1));
    if (!workspace || text.size() <= 1 || workspace->GetFileName().isEmpty())
        return text;
    if (text.size() > 2 && text[0].isLetter() && text[1] == u':')
        return text;
    // These texts are returned untouched; GetPath later completes those that are relative.
    if (text.startsWith(u'.') || text.startsWith(u'\\') || text.startsWith(u'/'))
        return text;
    const QString folder = GetPathFolder(workspace->GetFileName());
    // The last character of the folder is cut for the directory test only and kept for the join,
    // which adds no separator of its own.
    return QFileInfo(folder.chopped(1)).isDir() ? folder + text : text;
}
