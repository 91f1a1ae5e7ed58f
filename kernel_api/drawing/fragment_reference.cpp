/*
 * Gives the page behind a fragment from a cache shared by all threads, and keeps a chain per
 * thread of the drawings being shown. ReferencedPage refuses a path that is already in the chain
 * or too deep, then loads the page and stays in the chain until it is destroyed. The objects must
 * therefore die in reverse order of creation, as locals do.
 */
#include "kernel_api/drawing/fragment_reference.h"

#include "kernel_api/drawing/grb_file.h"

#include <QDateTime>
#include <QFileInfo>

#include <algorithm>
#include <map>
#include <mutex>
#include <vector>

namespace {

struct CachedPage {
    QDateTime modified;
    qint64 size = -1;
    std::shared_ptr<const DrawingPage> page;
};

std::mutex g_cacheMutex;
std::map<QString, CachedPage> g_cache;
thread_local std::vector<QString> t_shown; // the referenced drawings being shown, outermost first

std::shared_ptr<const DrawingPage> LoadPage(const QString& path) {
    const QFileInfo file(path);
    // Only a regular file: reading a pipe or a device would hang the window.
    if (!file.isFile())
        return nullptr;
    const std::lock_guard lock(g_cacheMutex);
    CachedPage& cached = g_cache[file.absoluteFilePath()];
    // The size of -1 in a new entry forces the first read. A failed read is cached too, as a null
    // page, until the file's time or size changes.
    if (cached.modified != file.lastModified() || cached.size != file.size()) {
        const GrbReadResult read = readGrbFile(path);
        cached.modified = file.lastModified();
        cached.size = file.size();
        cached.page = read.content && !read.content->pages.empty()
                          ? std::make_shared<const DrawingPage>(read.content->pages.front())
                          : nullptr;
    }
    return cached.page;
}

} // namespace

ReferencedPage::ReferencedPage(const QString& path) : m_path(QFileInfo(path).absoluteFilePath()) {
    if (path.isEmpty() || t_shown.size() >= std::size_t(kMaxFragmentNesting) ||
        std::find(t_shown.begin(), t_shown.end(), m_path) != t_shown.end())
        return;
    m_page = LoadPage(path);
    if (m_page) {
        t_shown.push_back(m_path);
        m_entered = true;
    }
}

ReferencedPage::~ReferencedPage() {
    if (m_entered)
        t_shown.pop_back();
}
