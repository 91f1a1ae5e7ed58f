#pragma once
// The kernel's link to the PDM product: finding and loading it, the handle of a document it
// manages, and the handle the next file open is to use. Without the product installed nothing is
// found; tests install a product of their own.

#include <QRect>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <array>
#include <map>
#include <memory>
#include <vector>

namespace ui {
struct Message;
class Window;
} // namespace ui

struct CartulaHandle {
    void* object = nullptr; // the PDM product's handle; null: none
    bool operator==(const CartulaHandle&) const = default;
    bool isNull() const { return !object; }
    bool notNull() const { return object; }
};

// The value of one PDM context variable of a working copy.
struct CartulaContextVariableValue {
    QString text;
    bool operator==(const CartulaContextVariableValue&) const = default;
};

// A fault the PDM product reports from any of its calls. Callers catch it, report it and go on
// as after a null result.
class ZRPDMExceptionProxy {
public:
    explicit ZRPDMExceptionProxy(QString message) : m_message(std::move(message)) {}
    const QString& Message() const { return m_message; }
    // Shows the product's own report of the fault.
    void ReportError(int, int) const;
    void Delete() {}

private:
    QString m_message;
};

// Every object of the PDM product that the program holds.
class ZRPDMProxy {
public:
    virtual ~ZRPDMProxy() = default;
};

// A counted holder of a product object; typed access gives null for an object of another class.
template <class T> class ZRPDMHandle {
public:
    ZRPDMHandle() = default;
    ZRPDMHandle(std::shared_ptr<ZRPDMProxy> object) : m_object(std::move(object)) {}
    T* get() const { return dynamic_cast<T*>(m_object.get()); }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get(); }
    bool isNull() const { return !get(); }
    void setNull() { m_object.reset(); }
    template <class U> ZRPDMHandle<U> as() const { return ZRPDMHandle<U>(m_object); }

private:
    std::shared_ptr<ZRPDMProxy> m_object;
};

// A file of the repository with its local copy.
class ZRPDMWorkingCopyProxy : public ZRPDMProxy {
public:
    virtual QString GetName() const = 0;
    virtual QString GetFolder() const { return {}; }
    virtual QString GetLocalPath() const = 0;
    // Fetches the repository's file into the local copy.
    virtual void Update(int, int) = 0;
    virtual int GetState() const { return 0; }
    // Takes the copy for editing (state 2); false when the product refuses.
    virtual bool CheckOut(int, int, int, int) { return false; }
    // Gives an edited copy back to the repository; false when the product refuses.
    virtual bool Release(bool, bool, bool) { return false; }
    virtual bool Remove(int, int) { return false; }
    // The variables of the working copy's PDM context file; none without one.
    virtual std::map<QString, CartulaContextVariableValue> ReadContextVariables() const { return {}; }
};

// A folder of the repository.
class ZRPDMRepositoryFolderProxy : public ZRPDMProxy {
public:
    virtual std::vector<ZRPDMHandle<ZRPDMProxy>> GetItems() const = 0;
    virtual void Prepare(int) {}
    virtual QString GetLocalPath() const = 0;
};

// What the explorer control runs when the user picks an item in it.
class ZRPDMExplorerCommand {
public:
    virtual ~ZRPDMExplorerCommand() = default;
    virtual bool IsDefault() const { return false; }
    // True when the item was handled.
    virtual bool Execute(const ZRPDMHandle<ZRPDMProxy>& item, const ZRPDMHandle<ZRPDMProxy>& other) = 0;
};

// A window the product makes inside one of ours.
class ZRPDMControlProxy : public ZRPDMProxy {
public:
    virtual ui::Window* GetWindow() const = 0;
    // Icons are the product's icon files; empty: none.
    virtual QString GetIcon() const { return {}; }
    virtual void Destroy() {}
    virtual void Refresh() {}
    // A key press offered to the control first; true when it took it.
    virtual bool PreTranslateMessage(const ui::Message&) { return false; }
};

// The repository's explorer: runs the command it was given on the picked item.
class ZRPDMExplorerControlProxy : public ZRPDMControlProxy {
public:
    virtual void SetCommand(ZRPDMExplorerCommand* command) = 0;
};

// What the add dialog is opened with.
struct ZRPDMAddDialogParameters {
    void SetName(const QString& text) { name = text; }
    void SetShowRecursive(bool on) { showRecursive = on; }
    void SetPath(const QString& text) { path = text; }
    void SetFolder(const ZRPDMHandle<ZRPDMRepositoryFolderProxy>& target) { folder = target; }
    QString name;
    bool showRecursive = false;
    QString path;
    ZRPDMHandle<ZRPDMRepositoryFolderProxy> folder;
    QStringList extensions;
};

// The user's answer in the add dialog.
class ZRPDMAddDialogResultProxy : public ZRPDMProxy {
public:
    virtual QString GetName() const = 0;
    virtual ZRPDMHandle<ZRPDMRepositoryFolderProxy> GetFolder() const = 0;
};

// The repository: choosing and adding files.
class ZRPDMFileRepositoryProxy : public ZRPDMProxy {
public:
    // The files the user chose of those extensions; false when cancelled.
    virtual bool SelectFiles(const QStringList& extensions,
                             std::vector<ZRPDMHandle<ZRPDMWorkingCopyProxy>>& items) = 0;
    virtual ZRPDMHandle<ZRPDMWorkingCopyProxy> AddFile(const QString& path, const QString& folder) = 0;
    virtual ZRPDMHandle<ZRPDMExplorerControlProxy> CreateExplorerControl(int) { return {}; }
    // Null when the user cancelled.
    virtual ZRPDMHandle<ZRPDMAddDialogResultProxy> ShowAddDialog(const ZRPDMAddDialogParameters&) {
        return {};
    }
    virtual ZRPDMHandle<ZRPDMWorkingCopyProxy> AddFileAs(const QString& path,
                                                         const ZRPDMHandle<ZRPDMAddDialogResultProxy>&) {
        return {};
    }
};

// The product's panes: each makes its own control in a window of ours.
class ZRPDMDesktopProxy : public ZRPDMProxy {
public:
    virtual ZRPDMHandle<ZRPDMControlProxy> CreateControl(ui::Window* parent) = 0;
};
using ZRPDMSearchProxy = ZRPDMDesktopProxy;
class ZRPDMNomenclatureProxy : public ZRPDMDesktopProxy {
public:
    // The control that shows one object of the product.
    virtual ZRPDMHandle<ZRPDMControlProxy> CreateControlFor(const ZRPDMHandle<ZRPDMProxy>& object,
                                                            ui::Window* parent) = 0;
};

// A material of the product's catalogue: three texts the drawing shows, then the identifier as
// the fifth.
struct CMaterialData {
    std::array<QString, 5> text;
};
class ZRPDMMaterialsProxy : public ZRPDMProxy {
public:
    // Lets the user choose a material for the object and its file; false when none was chosen.
    virtual bool ChooseMaterial(const ZRPDMHandle<ZRPDMProxy>& object,
                                const ZRPDMHandle<ZRPDMWorkingCopyProxy>& file, CMaterialData& data) = 0;
};

// The signed-in user's certificate.
class ZRPDMCertificateProxy : public ZRPDMProxy {
public:
    virtual QString GetUserName() const = 0;
};
class ZRPDMServicesProxy : public ZRPDMProxy {
public:
    virtual ZRPDMHandle<ZRPDMCertificateProxy> GetCertificate() const = 0;
};

// One annotation of a drawing: a PDM document (handle set, the rest from the product) or an
// annotation drawing file named relative to the drawing's folder.
struct AnnotationItem {
    CartulaHandle handle;
    QString Comment;
    QString UserName;
    QString File;
    int Version = 1;
    bool Visible = true;
    bool operator==(const AnnotationItem&) const = default;
};
using ZRAnnotationList = std::vector<AnnotationItem>;

// The data the product sent with the message being handled.
struct CartulaMessageData {
    int a = 0;
    CartulaHandle handle;
    int b = 0;
    int c = 0;
};

class ZRCartulaAPI {
public:
    virtual ~ZRCartulaAPI() = default;

    static ZRCartulaAPI& Instance();
    // Puts `api` in place (null: the absent product) and returns the previous one.
    static std::unique_ptr<ZRCartulaAPI> Install(std::unique_ptr<ZRCartulaAPI> api);

    virtual bool IsOn() const { return false; } // operation 0
    // The product's program folder for a product version; empty when it is not installed.
    virtual QString GetProgramFolder(unsigned version) const { return {}; }
    // The API of the product found by GetProgramFolder; true when it loaded.
    virtual bool Load() { return false; }
    // The folder of the product of version 12 or above, through its own API proxy.
    virtual QString GetPdmApiProgramFolder(int version) const { return {}; }
    // The integration layer's connection to that product.
    virtual bool ConnectTessel() { return false; }
    virtual CartulaHandle GetHandleOfFile(const QString& path) const { return {}; }
    // The product's objects behind the integration layer; null when absent. Each may throw
    // ZRPDMExceptionProxy.
    virtual ZRPDMHandle<ZRPDMWorkingCopyProxy> FindWorkingCopy(const QString& path) const { return {}; }
    virtual ZRPDMHandle<ZRPDMRepositoryFolderProxy> FindRepositoryFolder(const QString& path) const {
        return {};
    }
    virtual ZRPDMHandle<ZRPDMFileRepositoryProxy> FileRepository() const { return {}; }
    // May the working copy be opened outside the PDM layer.
    virtual bool CanOpenFileFromTessel(const ZRPDMWorkingCopyProxy&) const { return true; }
    // The handle of the repository document with that id, null when there is none.
    virtual CartulaHandle FindHandleByGuid(const QUuid& id, int flags) const { return {}; }
    // The local file of a repository document; false when the handle gives none.
    virtual bool GetFileOfHandle(CartulaHandle handle, QString& path, int flags) const { return false; }
    // The handle a stored handle value stands for; null for 0 or without the product.
    virtual CartulaHandle HandleOfValue(int value) const { return {}; }
    // The identity of a repository document; null when the product gives none.
    virtual QUuid GetObjectGuid(CartulaHandle handle) const { return {}; }
    // The name the product shows for a repository document; false when it gives none.
    virtual bool GetDisplayName(CartulaHandle handle, QString& name) const { return false; }
    // A key press offered to the product first; true when the product took it.
    virtual bool PreTranslateMessage(const ui::Message&) { return false; }

    // Ids of the messages (0 to 5) that the product sends to a pane; 0 when absent.
    virtual unsigned GetMessageId(int) const { return 0; }
    // The data of the product message being handled; false when none is.
    virtual bool GetMessageData(CartulaMessageData&, int) const { return false; }
    // A control of that kind made in the parent; null when the product has none.
    virtual ZRPDMHandle<ZRPDMControlProxy> CreateControl(int kind, int, CartulaHandle root, const QRect&,
                                                         ui::Window* parent, int) {
        return {};
    }
    // The icon files of a control kind and of an object class; empty: none.
    virtual QString GetControlIcon(int kind) const { return {}; }
    // The icon of a class of the product's objects (a folder's class root).
    virtual QString GetObjectIcon(int classRoot) const { return {}; }
    // A new document annotating the drawing; null when none was made.
    virtual CartulaHandle CreateAnnotationDocument(CartulaHandle drawing, const QString& name) { return {}; }
    // Fills the item whose handle is set; false when the product does not know it.
    virtual bool FillAnnotationItem(AnnotationItem&) const { return false; }
    virtual bool CanInsertFragment(CartulaHandle target, CartulaHandle source, int insertKind) const {
        return true;
    }
    // The product's services; null when absent.
    virtual ZRPDMHandle<ZRPDMDesktopProxy> Desktop() const { return {}; }
    virtual ZRPDMHandle<ZRPDMNomenclatureProxy> Nomenclature() const { return {}; }
    virtual ZRPDMHandle<ZRPDMSearchProxy> Search() const { return {}; }
    virtual ZRPDMHandle<ZRPDMServicesProxy> Services() const { return {}; }
    virtual ZRPDMHandle<ZRPDMMaterialsProxy> Materials() const { return {}; }
    // The product's object of a drawing's structure (its nomenclature); null when it has none.
    virtual ZRPDMHandle<ZRPDMProxy> NomenclatureObjectOf(const QString& path, CartulaHandle handle) const {
        return {};
    }

    // The handle (and its file) that the next file open belongs to; null and empty: none.
    void SetNextOpenHandle(CartulaHandle handle, const QString& path) {
        m_nextHandle = handle;
        m_nextPath = path;
    }
    CartulaHandle NextOpenHandle() const { return m_nextHandle; }
    const QString& NextOpenPath() const { return m_nextPath; }

private:
    CartulaHandle m_nextHandle;
    QString m_nextPath;
};

// The kernel's PDM integration layer: on while connected to the product; every look-up is null
// while it is off.
class ZRPDMTessel {
public:
    bool IsIntegrationOn() const { return m_on; }
    void SetIntegrationOn(bool on) { m_on = on; }
    // Connects the layer to the PDM product; the layer is on while connected.
    bool Connect();
    // The working copy of a local file; null outside the repository.
    ZRPDMHandle<ZRPDMWorkingCopyProxy> FindFile(const QString& path) const;
    ZRPDMHandle<ZRPDMRepositoryFolderProxy> FindFolder(const QString& path) const;
    ZRPDMHandle<ZRPDMFileRepositoryProxy> FileRepository() const;
    ZRPDMHandle<ZRPDMDesktopProxy> Desktop() const;
    ZRPDMHandle<ZRPDMNomenclatureProxy> Nomenclature() const;
    ZRPDMHandle<ZRPDMSearchProxy> Search() const;
    ZRPDMHandle<ZRPDMServicesProxy> Services() const;
    ZRPDMHandle<ZRPDMMaterialsProxy> Materials() const;
    // What the connected product tells of itself for the About box; empty while off.
    QString CartulaInfo() const { return m_on ? m_info : QString(); }
    void SetCartulaInfo(const QString& info) { m_info = info; }

private:
    bool m_on = false;
    QString m_info;
};
ZRPDMTessel& Tessel();

// On while a drawing is saved as a document meant for the PDM product.
extern bool g_fSaveAsCartulaDocument;

// The program-folder look-up of the product's version 12 and above.
class ZRPdmApiProxy {
public:
    static QString GetProgramFolder(int version) {
        return ZRCartulaAPI::Instance().GetPdmApiProgramFolder(version);
    }
};
