#pragma once
// A PDM product over two folders, for tests and trials: the repository is a folder of drawings
// (its sub-folders are the repository's folders), the working copies live in a local folder of the
// same layout. Its controls are Qt lists over the repository that tell the window they sit in of
// the user's acts through the product's six messages. Any operation can be made to throw and one
// way of insertion can be refused, so the program's handling of both can be tried.

#include "kernel_api/cartula_api.h"

#include <QUuid>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class FolderPdm : public ZRCartulaAPI {
public:
    // What the six messages ask of the window a control sits in.
    enum Message {
        OpenBrowser = 0,
        InsertOrOpen = 1,
        Picked = 2,
        CloseDrawings = 3,
        CloseOwnDrawings = 4,
        ShowPane = 5
    };

    // One document (file or folder) of the repository, by its path inside it ("" the root).
    struct Document {
        QString relative;
        bool folder = false;
        QUuid id = QUuid::createUuid();
        int state = 0; // 0 not fetched, 1 fetched, 2 taken for editing
    };

    FolderPdm(QString repository, QString local);
    ~FolderPdm() override;

    // Every later call of the named operation ("CreateControl", "GetMessageData", ...) throws.
    void FailAt(const QString& operation) { m_failing.insert(operation); }
    void Heal() { m_failing.clear(); }
    // Insertions made this way are refused.
    void RefuseInsertKind(int kind) { m_refusedKind = kind; }
    // Working copies the product keeps for itself: they may not be opened outside it.
    void KeepInside(bool keep) { m_keepInside = keep; }
    std::vector<CMaterialData>& MaterialTable() { return m_materials; }
    QStringList& Favourites() { return m_favourites; }
    // The way of insertion the controls' "insert" act sends.
    void SetInsertKind(int kind) { m_insertKind = kind; }

    const QString& RepositoryFolder() const { return m_repository; }
    const QString& LocalFolder() const { return m_local; }
    // The handle of a repository document by its path inside the repository; null when there is no
    // such file or folder.
    CartulaHandle HandleOf(const QString& relative) const;
    Document* DocumentOf(CartulaHandle handle) const;
    // The message the product is telling its owner of, while it is told.
    void Tell(ui::Window* owner, Message message, CartulaHandle handle, int kind) const;

    bool IsOn() const override { return true; }
    // Installed: its program folder is the local folder.
    QString GetProgramFolder(unsigned) const override { return m_local; }
    QString GetPdmApiProgramFolder(int) const override { return m_local; }
    bool ConnectTessel() override;
    unsigned GetMessageId(int index) const override;
    bool GetMessageData(CartulaMessageData& data, int flag) const override;
    ZRPDMHandle<ZRPDMControlProxy> CreateControl(int kind, int, CartulaHandle root, const QRect& rect,
                                                 ui::Window* parent, int) override;
    QString GetControlIcon(int kind) const override;
    QString GetObjectIcon(int classRoot) const override;
    CartulaHandle FindHandleByGuid(const QUuid& id, int) const override;
    QUuid GetObjectGuid(CartulaHandle handle) const override;
    bool GetDisplayName(CartulaHandle handle, QString& name) const override;
    bool GetFileOfHandle(CartulaHandle handle, QString& path, int) const override;
    CartulaHandle GetHandleOfFile(const QString& path) const override;
    bool CanInsertFragment(CartulaHandle target, CartulaHandle source, int insertKind) const override;
    bool CanOpenFileFromTessel(const ZRPDMWorkingCopyProxy&) const override;
    ZRPDMHandle<ZRPDMWorkingCopyProxy> FindWorkingCopy(const QString& path) const override;
    ZRPDMHandle<ZRPDMRepositoryFolderProxy> FindRepositoryFolder(const QString& path) const override;
    ZRPDMHandle<ZRPDMFileRepositoryProxy> FileRepository() const override;
    ZRPDMHandle<ZRPDMDesktopProxy> Desktop() const override;
    ZRPDMHandle<ZRPDMNomenclatureProxy> Nomenclature() const override;
    ZRPDMHandle<ZRPDMSearchProxy> Search() const override;
    ZRPDMHandle<ZRPDMMaterialsProxy> Materials() const override;
    ZRPDMHandle<ZRPDMProxy> NomenclatureObjectOf(const QString& path, CartulaHandle handle) const override;

    // Throws the product's fault when the operation was made to fail.
    void Check(const char* operation) const;
    // The repository's and the local file of a document.
    QString RepositoryPath(const Document& document) const;
    QString LocalPath(const Document& document) const;
    // The document at that path inside the repository, recorded on first use.
    Document& Record(const QString& relative, bool folder) const;
    // The path inside the local folder of a local file or folder; none outside it.
    std::optional<QString> LocalRelative(const QString& path) const;
    // The copy and folder proxies of a document.
    ZRPDMHandle<ZRPDMWorkingCopyProxy> CopyOf(Document& document) const;
    ZRPDMHandle<ZRPDMRepositoryFolderProxy> FolderOf(Document& document) const;
    // The documents a control of that kind lists (a folder control: that folder's).
    std::vector<Document*> Listing(int kind, const Document* folder, const QString& search) const;
    ZRPDMHandle<ZRPDMControlProxy> MakeControl(int kind, const Document* folder, ui::Window* parent) const;

    int InsertKind() const { return m_insertKind; }

private:
    QString m_repository, m_local;
    std::set<QString> m_failing;
    std::optional<int> m_refusedKind;
    bool m_keepInside = false;
    int m_insertKind = 0;
    std::vector<CMaterialData> m_materials;
    QStringList m_favourites;
    mutable std::map<QString, std::unique_ptr<Document>> m_documents;
    mutable std::optional<CartulaMessageData> m_told;
};
