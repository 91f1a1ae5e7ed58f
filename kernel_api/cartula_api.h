#pragma once
// The kernel's link to the PDM product: finding and loading it, the handle of a document it
// manages, and the handle the next file open is to use. Without the product installed nothing is
// found; tests install a product of their own.

#include <QString>

#include <memory>

struct CartulaHandle {
    void* object = nullptr; // the PDM product's handle; null: none
    bool operator==(const CartulaHandle&) const = default;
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

// The program-folder look-up of the product's version 12 and above.
class ZRPdmApiProxy {
public:
    static QString GetProgramFolder(int version) {
        return ZRCartulaAPI::Instance().GetPdmApiProgramFolder(version);
    }
};
