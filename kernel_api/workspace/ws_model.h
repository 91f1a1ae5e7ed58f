#pragma once
// The kernel's workspace and library model: open workspaces (a ".kws" file each, see
// KWS_FORMAT.md), their library groups and libraries (folders of drawings), and the library
// view options. Names are shown to the user and never made into paths.

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class CWorkSpace;

// Empty, ";" (the tree's path separator) or a control character make a name unusable.
bool IsValidItemName(const QString& name);

// A library: a named folder of drawings, owned by its workspace and shown in any of its groups.
class CZRLibrary {
public:
    enum : quint16 { StateFolderExists = 1 };

    explicit CZRLibrary(QString name, QString folder = {});
    const QString& GetName() const { return m_name; }
    // 0 when refused: an unusable name or one that another library of the workspace has.
    int SetName(const QString& name);
    // The folder resolved for use, with a final separator: "*" counts from the program folder,
    // any other relative folder from the workspace file's (the program folder without a file).
    QString GetPath(bool forDisplay = false) const;
    // The folder as stored in the workspace file.
    const QString& GetFolder() const { return m_folder; }
    void AttachFolder(const QString& folder);
    CWorkSpace* GetWorkSpace() const { return m_workspace; }
    // Re-reads the state word from the disk; called before the folder is listed.
    void UpdateFromTessel();

    quint16 state = 0;       // bit 0: the folder exists
    unsigned groupCount = 0; // the groups other than the workspace that show the library

private:
    friend class CWorkSpace;
    QString m_name;
    QString m_folder;
    CWorkSpace* m_workspace = nullptr;
};

// A group of libraries and sub-groups; a workspace is the top group.
class CZRLibGroup {
public:
    CZRLibGroup(CZRLibGroup* parent, QString name);
    virtual ~CZRLibGroup();
    CZRLibGroup(const CZRLibGroup&) = delete;
    CZRLibGroup& operator=(const CZRLibGroup&) = delete;

    virtual CZRLibGroup* GetParent() const { return m_parent; } // 0
    // 0 when refused: an unusable name or a sibling group's, ignoring case.
    virtual int Rename(const QString& name); // 1
    // The group's icon file; groups have none of their own.
    virtual QString GetIcon() const { return {}; }                   // 2
    virtual CZRLibGroup* CreateGroup(const QString& name);           // 3: null when refused
    virtual int AddGroup(std::unique_ptr<CZRLibGroup>& group);       // 4: takes it unless refused
    virtual CZRLibGroup* GetGroup(int index) const;                  // 5
    virtual CZRLibGroup* GetGroup(const QString& name) const;        // 6: ignoring case
    virtual int GetNumGroup() const { return int(m_groups.size()); } // 7
    virtual int DeleteGroup(int index);                              // 8
    // Shows a library of the same workspace here; 0 when it is not, or the name is taken.
    virtual int AddLib(CZRLibrary* library);                     // 9
    virtual CZRLibrary* GetLib(int index) const;                 // 10
    virtual CZRLibrary* GetLib(const QString& name) const;       // 11: ignoring case
    virtual int GetNumLib() const { return int(m_libs.size()); } // 12
    virtual int DeleteLib(int index);                            // 13
    virtual int IsAttached() const;                              // 14
    virtual void UpdateProperties() {}                           // 15
    virtual int FindLib(const CZRLibrary* library) const;        // 16: index or -1
    virtual int FindGroup(const CZRLibGroup* group) const;       // 17: index or -1

    const QString& GetName() const { return m_name; }
    const QString& GetComment() const { return m_comment; }
    void SetComment(const QString& comment);
    const QString& GetCompany() const { return m_company; }
    void SetCompany(const QString& company);
    // The workspace the group belongs to; a workspace returns itself.
    virtual CWorkSpace* GetWorkSpace();

protected:
    void MarkModified();
    // Drops the library from this group and its sub-groups.
    void ForgetLibrary(const CZRLibrary* library);

    CZRLibGroup* m_parent;
    QString m_name;
    QString m_comment;
    QString m_company;
    std::vector<std::unique_ptr<CZRLibGroup>> m_groups;
    std::vector<CZRLibrary*> m_libs; // owned by the workspace

private:
    friend class KwsReader;
    friend class CWorkSpace;
};

// Why a workspace file could not be read.
struct KwsError {
    int line = 0; // 1-based; 0 when the file could not be opened at all
    QString message;
};

class CWorkSpace : public CZRLibGroup {
public:
    CWorkSpace();
    ~CWorkSpace() override;

    // A new, empty workspace of that name with no file.
    void Create(const QString& name);
    // Reads the workspace file; 0 when it is missing, damaged or newer (see LastError).
    int Attach(const QString& path);
    const KwsError& LastError() const { return m_error; }
    const QString& GetFileName() const { return m_fileName; }
    const QString& GetAuthor() const { return m_author; }
    void SetAuthor(const QString& author);

    int Rename(const QString& name) override;
    // Makes a library of the workspace; null when the name is unusable or taken.
    CZRLibrary* CreateLibrary(const QString& name, const QString& folder);
    int AddLib(CZRLibrary* library) override;
    int DeleteLib(int index) override;
    int IsAttached() const override { return m_fileName.isEmpty() ? 0 : 1; }
    CWorkSpace* GetWorkSpace() override { return this; }

    virtual bool IsModified() const { return m_modified; }
    void SetModified(bool modified) { m_modified = modified; }
    // Asks whether to save a modified workspace; false when the user cancels or the save fails.
    virtual bool SaveModified();
    // Writes the workspace to its file, whole or not at all; false when it has no file, the
    // write fails or the file on disk is not one this program may replace.
    virtual bool Save();
    // Writes to another file, which becomes the workspace's file on success.
    bool SaveAs(const QString& path);

private:
    friend class KwsReader;
    QString m_fileName;
    QString m_author;
    bool m_modified = false;
    KwsError m_error;
    std::vector<std::unique_ptr<CZRLibrary>> m_libraries;
};

// The open workspaces; the group owns them.
class CWSGroup {
public:
    CWSGroup() = default;
    ~CWSGroup();
    CWSGroup(const CWSGroup&) = delete;
    CWSGroup& operator=(const CWSGroup&) = delete;

    CWorkSpace* GetActiveWorkSpace() const { return m_active; }
    int GetWorkSpaceNum() const { return int(m_workspaces.size()); }
    CWorkSpace* GetWorkSpace(int index) const;
    // Index of the workspace of that file (the same file however written), or -1.
    int FindWorkSpace(const QString& path) const;
    int FindWorkSpaceByName(const QString& name) const; // ignoring case
    // Takes the workspace; false (and the caller keeps it) when its file is open already.
    bool AddWorkSpace(CWorkSpace* workspace, bool makeActive);
    // Attaches the file as a new workspace of the group; a file that does not read, or one open
    // already, is reported. The workspace, or null.
    CWorkSpace* AttachFile(const QString& path, bool makeActive);
    // Closes and deletes the workspace at the index.
    void DeleteWorkSpace(int index);
    // Hands a workspace back without deleting it; null when the group does not hold it.
    CWorkSpace* RemoveWorkSpace(CWorkSpace* workspace);
    void SetActiveWorkSpace(CWorkSpace* workspace) { m_active = workspace; }
    void CloseAll();
    // Saves the workspace, asking for a file when it has none or askName is set; 0 when not saved.
    int SaveWorkSpace(CWorkSpace* workspace, bool askName);
    // Every open workspace is asked in turn; false as soon as one refuses.
    bool SaveModified();
    // The workspaces installed with the program: the ".kws" files of its "Workspaces" folder
    // that read, by file name, open or not (menus number their entries by this list).
    void GetInstalledWorkSpaces(QStringList& names, QStringList& paths) const;
    CZRLibrary* FindLibraryByName(const QString& name) const;
    // A library is in use while it belongs to the active workspace (or none is active).
    bool IsLibraryUsing(const CZRLibrary* library, bool ofAnyGroup) const;

    // Reopens the workspaces open at the last close; on a first start the sample.
    void Initialize();
    // Records the open workspaces' files for the next start.
    void SaveState() const;

private:
    std::vector<CWorkSpace*> m_workspaces;
    CWorkSpace* m_active = nullptr;
};

// The library view options (profile "LibraryView").
class CWSViewParam {
public:
    enum : unsigned { ListModeMask = 0x0f, ShowTree = 0x10, ShowGroups = 0x20, ShowPictures = 0x100 };
    enum DefaultAction : int { ActionInsert = 0, ActionOpen = 1, ActionInsertSecond = 2 };

    int defaultAction = ActionOpen;
    unsigned flags = ShowTree | ShowGroups | ShowPictures;
    QStringList documentExtensions{QStringLiteral("grb")};
    QStringList pictureExtensions{QStringLiteral("bmp"), QStringLiteral("png"), QStringLiteral("jpg")};
    bool previewShown = true;
    int previewKind = 0;       // 1 the properties, otherwise the drawing
    int previewLayout = 2;     // 1 beside the tree, 2 below it; the last one made
    double splitRatio = 0.5;   // the tree's share of the browser's width or height
    int fileOperationMode = 1; // 1, 2 or 3

    bool IsPicExt(const QString& extension) const;
    bool GroupsShown() const { return flags & ShowGroups; }
    bool PicturesShown() const { return flags & ShowPictures; }
    void EnableGroupView(bool on);
    void Load();
    void Save() const;
};

// A copied or dragged group or library, as the clip object holds it.
struct CClipLib {
    QString name;
    QString folder; // as stored
    CZRLibrary* library = nullptr;
    QString subFolder; // the library's sub-folder the files were taken from, or none
    QString path;      // the folder the files were taken from, resolved
};
struct CClipGroup {
    const CZRLibGroup* group = nullptr; // the source group
    QString name;
    QString comment;
    std::vector<CClipGroup> groups;
    std::vector<CClipLib> libraries;
};

// The one object through which library items are copied, cut and dragged.
class CClipObj {
public:
    enum : unsigned { Groups = 1, Libraries = 2, Files = 4, Cut = 8, GroupsHidden = 0x10 };

    void ClearObject() { *this = CClipObj(); }
    static std::unique_ptr<CClipGroup> ClipGroup(const CZRLibGroup* group);
    static std::unique_ptr<CClipLib> ClipLibrary(CZRLibrary* library);

    unsigned flags = 0;
    bool sameWorkspace = false;
    CWorkSpace* sourceWorkspace = nullptr;
    const void* sourceParent = nullptr; // the source's parent record
    const void* sourceWindow = nullptr;
    QString sourceFolder;
    std::vector<CClipGroup> groups;
    std::vector<CClipLib> libraries;
    std::unique_ptr<CClipLib> sourceLibrary;
    QStringList files;
    const void* dragImages = nullptr;
};

// The clipboard formats of dragged library objects, registered by name.
inline constexpr char kDrawingsFormat[] = "Cherteg by Vexlo ver 1.0";
inline constexpr char kLibrariesFormat[] = "Library by Vexlo ver 1.0";
inline constexpr char kGroupsFormat[] = "Group by Vexlo ver 1.0";
// The format a drag of the clip object's items goes under; empty when it holds none.
inline QString DragFormatOf(const CClipObj& clip) {
    return QLatin1String(clip.flags & CClipObj::Files       ? kDrawingsFormat
                         : clip.flags & CClipObj::Libraries ? kLibrariesFormat
                         : clip.flags & CClipObj::Groups    ? kGroupsFormat
                                                            : "");
}

// The session's shared objects (CWSDocManager's statics).
CWSGroup& WSGroup();
CWSViewParam& WSViewParam();
CClipObj& WSClipObj();
// The profile section of the kernel's state.
QString GetCurrentSectionName();
// The kernel's part of the profile save at close: the drawing menu's tree, the open workspaces and
// the view options.
void ZRSaveProfileState();

// Resolves a library folder: "*" counts from the base folder; a relative text from the folder of
// the workspace's file when that folder exists; anything else stays as it is.
QString ResolveLibraryFolder(const QString& baseFolder, const QString& text, const CWorkSpace* workspace);

// The active workspace when it is attached to a file, else null.
CWorkSpace* GetAttachedActiveWorkSpace();
