/*
 * Reads and writes the list of annotation drawings stored beside a drawing, and mirrors the index
 * file into the PDM repository. Names read from an index pass AnnotationFileInFolder; one refused
 * name refuses the whole index, and WriteAnnotationIndex then leaves it untouched. Writing has a
 * fixed order: test the old index, look up the working copies, check out, replace the file, add a
 * new index to the repository. Repository look-ups and changes run inside PdmCall, so a fault
 * while updating, checking out or adding is reported and the local work goes on.
 */
#include "library/annotation_index.h"

#include "kernel_api/documents/vek32_doc.h"
#include "library/cartula_frame.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <functional>
#include <map>
#include <vector>

namespace {

constexpr unsigned kStrIndexNotWritten = 10068, kStrCheckTheFolder = 10747;
constexpr int kWorkingCopyCheckedOut = 2;
constexpr int kRepositoryPane = 2;

// Runs a call into the PDM layer; its fault is reported and the caller goes on. False after a
// fault.
bool PdmCall(const std::function<void()>& call) {
    // Catches the PDM layer's own fault type and nothing else. Delete comes after the report, as
    // the fault must not be used once deleted.
    try {
        call();
        return true;
    } catch (ZRPDMExceptionProxy& fault) {
        fault.ReportError(0, 0);
        fault.Delete();
        return false;
    }
}

void RefreshRepositoryPane() {
    if (CCartulaFrame* pane = CCartulaFrame::Find(kRepositoryPane))
        pane->RefreshControl();
}

QString FolderOf(const QString& path) {
    return QFileInfo(path).absolutePath();
}

// The slash after the folder name keeps a sibling from matching: with the folder /a/work,
// /a/work/x.grn passes and /a/work2/x.grn fails. The size test refuses the bare folder. This
// compares text, so the path must already be resolved.
bool IsInside(const QString& path, const QString& folder) {
    const QString prefix = QDir::cleanPath(folder) + u'/';
    return path.startsWith(prefix) && path.size() > prefix.size();
}

// The index's text: one section per annotation, in list order.
QByteArray IndexText(const ZRAnnotationList& list) {
    QByteArray text;
    const auto line = [&text](const char* key, const QString& value) {
        // One line per value: a line break in a text would start a key of its own.
        QString flat = value;
        flat.replace(u'\n', u' ').replace(u'\r', u' ');
        text += key;
        text += '=';
        text += flat.toUtf8();
        text += '\n';
    };
    // Sections are numbered from 0, so two annotations give [ANNOTATION0] and [ANNOTATION1]. The
    // reader goes by file order and does not use the number.
    for (std::size_t i = 0; i < list.size(); ++i) {
        const AnnotationItem& item = list[i];
        text += "[ANNOTATION" + QByteArray::number(qulonglong(i)) + "]\n";
        line("UserName", item.UserName);
        line("Version", QString::number(item.Version));
        line("Comment", item.Comment);
        line("File", item.File);
        line("Visible", QString::number(item.Visible ? 1 : 0));
    }
    return text;
}

struct Section {
    QString name;
    std::map<QString, QString> values; // keys in lower case
};

// The sections of an INI text in file order; keys compare without regard to case.
std::vector<Section> ReadSections(const QByteArray& bytes) {
    std::vector<Section> sections;
    for (QString line : QString::fromUtf8(bytes).split(u'\n')) {
        // Trimming also removes the carriage return left by Windows line ends.
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            sections.push_back({line.mid(1, line.size() - 2).trimmed(), {}});
            continue;
        }
        // Splitting at the first equals sign keeps later ones in the value: Comment=a=b gives a=b.
        // A line with no key, or one before the first section, is dropped. When a key is repeated
        // within a section, emplace keeps its first value.
        const qsizetype equals = line.indexOf(u'=');
        if (equals > 0 && !sections.empty())
            sections.back().values.emplace(line.left(equals).trimmed().toLower(),
                                           line.mid(equals + 1).trimmed());
    }
    return sections;
}

// The fallback stands for a missing key alone; text that is not a number gives 0. So an annotation
// without a Visible line is shown, while Visible=abc hides it.
int IntOf(const Section& section, const char* key, int fallback) {
    const auto it = section.values.find(QString::fromLatin1(key).toLower());
    if (it == section.values.end())
        return fallback;
    bool ok = false;
    const int value = it->second.toInt(&ok);
    return ok ? value : 0;
}

// Names and comments are read into a buffer of 1000 characters.
constexpr int kTextRoom = 999;

// A negative room means no limit. The File key is read that way, since a shortened path would name
// another file.
QString TextOf(const Section& section, const char* key, int room = -1) {
    const auto it = section.values.find(QString::fromLatin1(key).toLower());
    const QString text = it == section.values.end() ? QString() : it->second;
    return room < 0 ? text : text.left(room);
}

} // namespace

QString AnnotationIndexPath(const QString& drawingPath) {
    if (drawingPath.isEmpty())
        return {};
    const qsizetype slash = drawingPath.lastIndexOf(u'/');
    const qsizetype dot = drawingPath.lastIndexOf(u'.');
    // The dot must have at least one character between it and the last slash. So /a/b.grb gives
    // /a/b.gri, but /a/.grb gives /a/.grb.gri, and the dot in /a.b/plan belongs to the folder,
    // giving /a.b/plan.gri.
    const bool hasExtension = dot > slash + 1;
    return (hasExtension ? drawingPath.left(dot) : drawingPath) + QStringLiteral(".gri");
}

std::optional<QString> AnnotationFileInFolder(const QString& file, const QString& drawingFolder) {
    if (file.isEmpty() || drawingFolder.isEmpty() ||
        !file.endsWith(QStringLiteral(".grn"), Qt::CaseInsensitive))
        return std::nullopt;
    const QString folder = QDir::cleanPath(QDir(drawingFolder).absolutePath());
    const QString full = CVek32Doc::FindPathName(file, folder);
    if (!IsInside(full, folder))
        return std::nullopt;
    // A link inside the folder may still lead out of it.
    const QFileInfo info(full);
    // A dangling link does not exist for exists(), hence the second test; its canonical path is
    // empty and it is refused. A name not yet on disk skips this step, so the name of a new
    // annotation can be checked before it is saved.
    if (info.exists() || info.isSymLink()) {
        const QString real = info.canonicalFilePath();
        // The folder is made canonical as well, so a drawing folder that is itself reached through
        // a link still matches.
        const QString realFolder = QFileInfo(folder).canonicalFilePath();
        if (real.isEmpty() || !IsInside(real, realFolder))
            return std::nullopt;
    }
    return full;
}

AnnotationIndexRead ReadAnnotationIndexFile(const QString& indexPath, ZRAnnotationList& list) {
    list.clear();
    QFile file(indexPath);
    if (indexPath.isEmpty() || !QFileInfo(indexPath).isFile() || !file.open(QIODevice::ReadOnly))
        return AnnotationIndexRead::Missing;
    const QString folder = FolderOf(indexPath);
    // Items gather in a local list that is handed over only after the last section has passed. A
    // refusal halfway thus leaves the caller an empty list, not part of one.
    ZRAnnotationList read;
    for (const Section& section : ReadSections(file.readAll())) {
        if (!section.name.startsWith(QStringLiteral("ANNOTATION"), Qt::CaseInsensitive))
            continue;
        AnnotationItem item;
        item.UserName = TextOf(section, "UserName", kTextRoom);
        item.Version = IntOf(section, "Version", 1);
        item.Comment = TextOf(section, "Comment", kTextRoom);
        item.File = TextOf(section, "File");
        item.Visible = IntOf(section, "Visible", 1) != 0;
        if (!AnnotationFileInFolder(item.File, folder))
            return AnnotationIndexRead::Refused;
        item.File = CVek32Doc::SimplifyPathName(CVek32Doc::FindPathName(item.File, folder), folder);
        read.push_back(std::move(item));
    }
    list = std::move(read);
    return AnnotationIndexRead::Read;
}

AnnotationIndexRead ReadAnnotationIndex(ZRAnnotationList& list, const QString& drawingPath) {
    list.clear();
    const QString index = AnnotationIndexPath(drawingPath);
    if (index.isEmpty())
        return AnnotationIndexRead::Missing;
    // A fault here is reported, and the index is then read as it stands on disk.
    PdmCall([&index] {
        if (auto copy = Tessel().FindFile(index))
            copy->Update(false, true);
    });
    const AnnotationIndexRead result = ReadAnnotationIndexFile(index, list);
    if (result == AnnotationIndexRead::Refused)
        platform::ShowMessageBox(
            QStringLiteral(
                "The annotation list \"%1\" names a file outside the drawing's folder. The drawing is "
                "opened without its annotations, and the list is left as it is.")
                .arg(index),
            QString(), platform::MessageButtons::Ok, platform::MessageIcon::Warning);
    return result;
}

bool WriteAnnotationIndex(const QString& drawingPath, const ZRAnnotationList& list) {
    const QString index = AnnotationIndexPath(drawingPath);
    if (index.isEmpty())
        return false;
    // The list read here is dropped, only the verdict counts. The test stands before the
    // empty-list branch, so a refused index is not removed either.
    ZRAnnotationList kept;
    if (ReadAnnotationIndexFile(index, kept) == AnnotationIndexRead::Refused)
        return false;
    const bool pdm = Tessel().IsIntegrationOn();
    ZRPDMHandle<ZRPDMWorkingCopyProxy> drawingCopy, indexCopy;
    if (pdm)
        PdmCall([&] {
            // The index is looked up only when the drawing is a working copy. For a drawing
            // outside the repository both handles stay empty, and the steps below touch just the
            // local file.
            drawingCopy = Tessel().FindFile(drawingPath);
            if (drawingCopy)
                indexCopy = Tessel().FindFile(index);
        });

    if (list.empty()) {
        // A fault in the repository keeps the local file as well, so the two do not part. With no
        // working copy the call has nothing to do and succeeds, and a file already absent counts
        // as removed.
        const bool removed = PdmCall([&] {
            if (indexCopy) {
                indexCopy->Remove(false, true);
                RefreshRepositoryPane();
            }
        });
        return removed && (!QFileInfo::exists(index) || QFile::remove(index));
    }

    // A copy already checked out is left alone. A failed check-out does not end the function: the
    // write below is still tried and decides the result.
    if (pdm && indexCopy)
        PdmCall([&] {
            if (indexCopy->GetState() != kWorkingCopyCheckedOut)
                indexCopy->CheckOut(true, false, true, true);
        });

    // QSaveFile writes to a temporary file and puts it in place at commit, so a failed or short
    // write leaves the old index whole.
    QSaveFile file(index);
    const QByteArray text = IndexText(list);
    if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size() || !file.commit()) {
        platform::ShowMessageBox(platform::LoadText(kStrIndexNotWritten) +
                                     platform::LoadText(kStrCheckTheFolder),
                                 QString(), platform::MessageButtons::Ok, platform::MessageIcon::Error);
        return false;
    }

    // Comes after the commit because the file must exist on disk before it is added. The result
    // stays true if adding fails, since the index itself has been written.
    if (pdm && drawingCopy && !indexCopy)
        PdmCall([&] {
            if (auto repository = Tessel().FileRepository()) {
                indexCopy = repository->AddFile(index, drawingCopy->GetFolder());
                RefreshRepositoryPane();
            }
        });
    return true;
}

bool CanOpenAnnotationIndex(const QString& drawingPath) {
    const QString index = AnnotationIndexPath(drawingPath);
    if (index.isEmpty())
        return false;
    ZRPDMHandle<ZRPDMWorkingCopyProxy> copy;
    // A fault in the look-up means no, the absence of a working copy means yes, and otherwise the
    // PDM layer decides.
    if (!PdmCall([&] { copy = Tessel().FindFile(index); }))
        return false;
    return !copy || ZRCartulaAPI::Instance().CanOpenFileFromTessel(*copy.get());
}
