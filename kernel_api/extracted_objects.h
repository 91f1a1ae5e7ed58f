#pragma once
// The kernel's collector of objects read out of files (drawings taken apart for insertion and the
// like). It keeps each one while it may be asked for again; before a file is deleted, renamed or
// copied over, the caller has it drop those nobody uses, so that no file stays held.

#include <QString>

#include <map>
#include <memory>

class CCollectorForExtractingObjects {
public:
    static CCollectorForExtractingObjects& Instance();

    // Keeps the object read from the file; the same file gives back the one kept.
    void Keep(const QString& path, std::shared_ptr<void> object);
    std::shared_ptr<void> Find(const QString& path) const;
    // Drops the objects only the collector holds; all: every object, used or not.
    void DeleteUnusedObjects(bool all);
    std::size_t Count() const { return m_objects.size(); }

private:
    std::map<QString, std::shared_ptr<void>> m_objects; // exact path -> object
};
