/*
 * Holds shared pointers by path in one process-wide map. Keep replaces what the path had, and Find
 * hands out a further owner, which protects the object from the ordinary clean-up.
 */
#include "kernel_api/extracted_objects.h"

CCollectorForExtractingObjects& CCollectorForExtractingObjects::Instance() {
    static CCollectorForExtractingObjects collector;
    return collector;
}

void CCollectorForExtractingObjects::Keep(const QString& path, std::shared_ptr<void> object) {
    m_objects[path] = std::move(object);
}

std::shared_ptr<void> CCollectorForExtractingObjects::Find(const QString& path) const {
    const auto it = m_objects.find(path);
    return it == m_objects.end() ? nullptr : it->second;
}

void CCollectorForExtractingObjects::DeleteUnusedObjects(bool all) {
    // A use count of 1 means that the map's own pointer is the last one.
    std::erase_if(m_objects, [all](const auto& entry) { return all || entry.second.use_count() == 1; });
}
