/*
 * Compares the open drawings with a map of what was last copied and queues the differences as
 * tasks for the writer. The map belongs to the calling thread; a task carries its own content,
 * path or list of entries, so it needs no lock. A new copy is queued ahead of the journal that
 * names it, while a dropped copy is deleted after the journal without it. Update, Adopt and Forget
 * do nothing while the copies are frozen.
 */
#include "kernel_api/diagnostics/recovery_copies.h"

#include "kernel_api/diagnostics/crash_journal.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/drawing/grb_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QUuid>

#include <set>

namespace {

constexpr char kCopySuffix[] = ".err";

// QSaveFile writes a temporary file and puts it in place at commit. A failed write makes commit
// return false, and the previous copy then stays.
bool WriteCopy(const QByteArray& text, const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    file.write(text);
    return file.commit();
}

} // namespace

QString RecoveryCopyPath(const QString& file, const QString& privateFolder, const QString& privateName) {
    if (!file.isEmpty()) {
        const QString beside = file + kCopySuffix;
        const QFileInfo copy(beside);
        // A folder, or a read-only file, that already has the copy's name rules this place out.
        const bool usable = !copy.exists() || (copy.isFile() && copy.isWritable());
        // The folder itself must be writable too, since the temporary file is made in it.
        if (usable && QFileInfo(QFileInfo(file).absolutePath()).isWritable())
            return beside;
    }
    return privateFolder.isEmpty() ? QString() : QDir(privateFolder).filePath(privateName);
}

CZRRecoveryCopies& CZRRecoveryCopies::Instance() {
    static CZRRecoveryCopies copies;
    return copies;
}

CZRRecoveryCopies::CZRRecoveryCopies() {
    m_writer.setMaxThreadCount(1);
}

CZRRecoveryCopies::~CZRRecoveryCopies() {
    m_writer.waitForDone();
}

QString CZRRecoveryCopies::CopyPathFor(const CVek32Doc& drawing) const {
    const QString base =
        drawing.GetPathName().isEmpty() ? drawing.GetTitle() : QFileInfo(drawing.GetPathName()).fileName();
    // For "plan.v2.grb" this gives "plan.v2-" followed by 12 hex digits and ".grb.err". The random
    // part keeps drawings with equal names apart in the shared folder.
    const QString unique = QStringLiteral("%1-%2.grb%3")
                               .arg(QFileInfo(base).completeBaseName(),
                                    QUuid::createUuid().toString(QUuid::Id128).left(12), kCopySuffix);
    return RecoveryCopyPath(drawing.GetPathName(), CrashJournal::Instance().Folder(), unique);
}

std::vector<JournalEntry> CZRRecoveryCopies::Entries() const {
    std::vector<JournalEntry> entries;
    for (const auto& [drawing, kept] : m_kept)
        entries.push_back({kept.copy, kept.file, 0});
    return entries;
}

void CZRRecoveryCopies::WriteJournal() {
    m_writer.start([entries = Entries()] {
        std::vector<JournalEntry> written;
        // Tested when the task runs, after the copies queued before it, so a copy that could not
        // be written is left out.
        for (const JournalEntry& e : entries)
            if (QFileInfo::exists(e.copy))
                written.push_back(e);
        CrashJournal::Instance().Write(written);
    });
}

void CZRRecoveryCopies::Drop(std::map<const CVek32Doc*, Kept>::iterator kept) {
    // Taken first, because the erase makes the iterator invalid.
    const QString copy = kept->second.copy;
    m_kept.erase(kept);
    // The journal stops naming the copy before the copy goes.
    WriteJournal();
    m_writer.start([copy] { QFile::remove(copy); });
}

void CZRRecoveryCopies::Update(const std::vector<CVek32Doc*>& drawings) {
    if (m_frozen)
        return;
    // Closed drawings are found by address alone, so one already destroyed is not touched here.
    const std::set<const CVek32Doc*> open(drawings.begin(), drawings.end());
    for (auto it = m_kept.begin(); it != m_kept.end();) {
        auto next = std::next(it);
        if (!open.count(it->first))
            Drop(it);
        it = next;
    }
    for (CVek32Doc* drawing : drawings) {
        auto kept = m_kept.find(drawing);
        if (!drawing->IsModified()) {
            if (kept != m_kept.end())
                Drop(kept);
            continue;
        }
        const std::uint64_t revision = drawing->GetDrawing().revision();
        if (kept != m_kept.end() && kept->second.revision == revision &&
            kept->second.file == drawing->GetPathName())
            continue;
        // The drawing got another file name: its old copy goes and a new place is chosen.
        if (kept != m_kept.end() && kept->second.file != drawing->GetPathName())
            Drop(kept), kept = m_kept.end();
        // Reusing the known path matters for private copies, whose name would otherwise be new at
        // each change.
        const QString copy = kept != m_kept.end() ? kept->second.copy : CopyPathFor(*drawing);
        if (copy.isEmpty())
            continue;
        m_kept[drawing] = {copy, drawing->GetPathName(), revision};
        // The content is taken now; turning it into text and writing it happen on the writer.
        m_writer.start(
            [content = drawing->GetDrawing().content(), copy] { WriteCopy(serializeGrb(content), copy); });
        WriteJournal();
    }
}

void CZRRecoveryCopies::Adopt(const CVek32Doc* drawing, const QString& copy) {
    if (m_frozen || !drawing)
        return;
    // Recording the present revision makes the next Update leave the copy alone until the drawing
    // changes.
    m_kept[drawing] = {copy, drawing->GetPathName(), drawing->GetDrawing().revision()};
    WriteJournal();
}

void CZRRecoveryCopies::Forget(const CVek32Doc* drawing) {
    if (m_frozen)
        return;
    if (auto kept = m_kept.find(drawing); kept != m_kept.end())
        Drop(kept);
}

void CZRRecoveryCopies::SetFrozen(bool frozen) {
    m_frozen = frozen;
}

void CZRRecoveryCopies::WaitForWrites() {
    m_writer.waitForDone();
}

QString CZRRecoveryCopies::CopyOf(const CVek32Doc* drawing) const {
    const auto kept = m_kept.find(drawing);
    return kept == m_kept.end() ? QString() : kept->second.copy;
}
