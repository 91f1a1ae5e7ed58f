/*
 * Orders the entries of the library browser, finds tree items by text, loads folder icons and
 * makes unused file names. Sorting rests on a name comparison that reads a number at the end as a
 * number, with file extensions compared before names. The comparisons can give the same sign both
 * ways round, so the sort accepts an order only when both directions agree. Icons are sought in
 * the local folder first, then fetched from the PDM repository and sought there again.
 */
#include "library/library_items.h"

#include "kernel_api/cartula_api.h"
#include "kernel_api/path_names.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/ws_item_data.h"

#include <QCursor>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>

#include <algorithm>

namespace {

// The longest run of digits at the end that leaves the first character in the stem.
qsizetype SuffixStart(QStringView text) {
    // Only the digits 0 to 9 count. "Part12" splits after "Part", "123" into "1" and "23", and "7"
    // has no suffix.
    qsizetype at = text.size();
    while (at > 1 && text[at - 1] >= u'0' && text[at - 1] <= u'9')
        --at;
    return at;
}

int Sign(int value) {
    return (value > 0) - (value < 0);
}

// Two runs of digits by the numbers they write, however long: 7 and 07 are equal.
int CompareNumbers(QStringView a, QStringView b) {
    const auto significant = [](QStringView digits) {
        qsizetype at = 0;
        // The last digit stays even if it is 0, so "000" becomes "0" and not an empty run.
        while (at < digits.size() - 1 && digits[at] == u'0')
            ++at;
        return digits.mid(at);
    };
    const QStringView x = significant(a), y = significant(b);
    // Without leading zeros the longer run is the larger number, and runs of equal length compare
    // as text. Nothing is converted, so no length can overflow.
    if (x.size() != y.size())
        return x.size() < y.size() ? -1 : 1;
    return Sign(x.compare(y));
}

int Collate(QStringView a, QStringView b) {
    return Sign(QString::localeAwareCompare(a, b));
}

// Views, not copies: a folder's sort compares thousands of names.
int CompareNames(QStringView a, QStringView b) {
    if (a.isEmpty())
        return -1;
    if (b.isEmpty())
        return 1;
    const bool underA = a.startsWith(u'_'), underB = b.startsWith(u'_');
    if (underA != underB)
        return underA ? -1 : 1;
    if (underA)
        return CompareNames(a.mid(1), b.mid(1));
    const qsizetype atA = SuffixStart(a), atB = SuffixStart(b);
    if (const int stems = Collate(a.left(atA), b.left(atB)))
        return stems;
    const QStringView suffixA = a.mid(atA), suffixB = b.mid(atB);
    // Two equal names without a number also end here, giving -1 whichever comes first, so callers
    // must not expect 0 for equal names.
    if (suffixA.isEmpty())
        return -1;
    if (suffixB.isEmpty())
        return 1;
    if (const int numbers = CompareNumbers(suffixA, suffixB))
        return numbers;
    return Collate(suffixA, suffixB);
}

// The file name up to its last "."; empty for a name whose only "." is its first character.
QString NameWithoutExtension(const QString& path) {
    const QString name = GetPathFileName(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name : name.left(dot);
}

// What two files' names compare by: the extension, then the name without it.
struct FileNameKey {
    explicit FileNameKey(const QString& path)
        : extension(GetPathFileExtension(path)), stem(NameWithoutExtension(path)) {}
    QString extension, stem;
};

// The extension decides first, so "z.bmp" comes before "a.drw".
int CompareFileNames(const FileNameKey& a, const FileNameKey& b) {
    const int extensions = Collate(a.extension, b.extension);
    return extensions ? extensions : CompareNames(a.stem, b.stem);
}

bool IsGroupKind(int kind) {
    return kind == CWSGItemData::KindGroup || kind == CWSGItemData::KindWorkspace;
}

bool IsDocumentKind(int kind) {
    return kind == CWSGItemData::KindDocument || kind == CWSGItemData::KindPictureDocument;
}

QString GroupName(const CWSGItemData& record) {
    return record.group ? record.group->GetName() : QString();
}

QString LibraryName(const CWSGItemData& record) {
    return record.library ? record.library->GetName() : QString();
}

} // namespace

int CompareItemNames(const QString& a, const QString& b) {
    return CompareNames(a, b);
}

// Groups and workspaces come first, then libraries, documents and pictures; both document kinds
// rank as one and compare by file name. A null record or an unlisted kind as the first one gives
// 0. A group against a workspace gives -1 both ways, which SortLibraryItems treats as no order.
int CompareLibraryItems(const CWSGItemData* a, const CWSGItemData* b, bool reverse) {
    if (!a || !b)
        return 0;
    const int x = a->kind, y = b->kind;
    int result = 0;
    if (IsGroupKind(x))
        result = x == y ? Sign(QString::compare(GroupName(*a), GroupName(*b))) : -1;
    else if (x == CWSGItemData::KindLibrary)
        result = y == CWSGItemData::KindGroup ? 1
                 : y == x                     ? Sign(QString::compare(LibraryName(*a), LibraryName(*b)))
                                              : -1;
    else if (IsDocumentKind(x) && IsDocumentKind(y))
        result = CompareFileNames(FileNameKey(a->name), FileNameKey(b->name));
    else if (IsDocumentKind(x))
        result = y == CWSGItemData::KindPicture ? -1 : 1;
    else if (x == CWSGItemData::KindPicture)
        result = y == x ? 0 : 1;
    return reverse ? -result : result;
}

void SortLibraryItems(std::vector<CWSGItemData*>& records) {
    // Each name is taken apart once, not at every comparison: a folder holds thousands.
    struct Entry {
        CWSGItemData* record;
        FileNameKey key;
    };
    std::vector<Entry> entries;
    entries.reserve(records.size());
    // A null record gets an empty key, which is not used because the comparison below checks the
    // records first.
    for (CWSGItemData* record : records)
        entries.push_back({record, FileNameKey(record ? record->name : QString())});
    const auto compare = [](const Entry& a, const Entry& b) {
        return a.record && b.record && IsDocumentKind(a.record->kind) && IsDocumentKind(b.record->kind)
                   ? CompareFileNames(a.key, b.key)
                   : CompareLibraryItems(a.record, b.record);
    };
    // An order only where both ways agree, as the tree's sort takes it.
    std::stable_sort(entries.begin(), entries.end(),
                     [&](const Entry& a, const Entry& b) { return compare(a, b) < 0 && compare(b, a) > 0; });
    // Only the pointers change places; the records stay where they are.
    for (std::size_t i = 0; i < entries.size(); ++i)
        records[i] = entries[i].record;
}

ui::TreeItem FindChildByText(const ui::TreeCtrl& tree, ui::TreeItem parent, ui::TreeItem previous,
                             const QString& text, bool caseSensitive) {
    // One walk over the children: a step to the next sibling looks the item up among all of them.
    const std::vector<ui::TreeItem> children = tree.children(parent);
    // The search starts after the previous match, so passing each result back in steps through all
    // matches. A previous item that is not a child of this parent ends the search with null.
    auto item = previous ? std::find(children.begin(), children.end(), previous) : children.begin();
    if (previous && item != children.end())
        ++item;
    const QString folded = text.toCaseFolded();
    for (; item < children.end(); ++item) {
        const QString itemText = tree.itemText(*item);
        const bool same = caseSensitive ? itemText == text
                                        : QString::localeAwareCompare(itemText.toCaseFolded(), folded) == 0;
        if (same)
            return *item;
    }
    return nullptr;
}

// The ending is matched as written, so "A.ICO" is not included.
QSet<QString> IconFileNames(const QFileInfoList& files) {
    QSet<QString> names;
    for (const QFileInfo& file : files)
        if (file.fileName().endsWith(QStringLiteral(".ico")))
            names.insert(file.fileName());
    return names;
}

namespace {

QIcon LoadIconFile(const QString& path, int size) {
    if (!QFileInfo(path).isFile())
        return {};
    QIcon icon(path);
    // An icon made from a file name can be non-null though the file holds no usable image, so a
    // pixmap is asked for as proof.
    return icon.pixmap(size, size).isNull() ? QIcon() : icon;
}

QIcon LoadLocalFolderIcon(const QString& folder, int size) {
    const QString base = AddLastBackslashToDir(folder);
    QIcon icon = LoadIconFile(base + QStringLiteral("icon.ico"), size);
    // "icon.ico" wins over "library.ico" when both can be loaded.
    return icon.isNull() ? LoadIconFile(base + QStringLiteral("library.ico"), size) : icon;
}

// Brings the folder's icon file from the PDM repository into the local folder.
void FetchFolderIconFromPdm(const QString& folder) {
    try {
        const auto repositoryFolder = Tessel().FindFolder(folder);
        if (!repositoryFolder)
            return;
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
        // Items that are not working copies are passed over, and the first of either icon name in
        // repository order is updated, ignoring case.
        for (const auto& item : repositoryFolder->GetItems()) {
            const auto copy = item.as<ZRPDMWorkingCopyProxy>();
            if (!copy)
                continue;
            const QString name = copy->GetName();
            if (name.compare(QStringLiteral("icon.ico"), Qt::CaseInsensitive) == 0 ||
                name.compare(QStringLiteral("library.ico"), Qt::CaseInsensitive) == 0) {
                copy->Update(0, 0);
                break;
            }
        }
        QGuiApplication::restoreOverrideCursor();
    } catch (const ZRPDMExceptionProxy& fault) {
        QGuiApplication::restoreOverrideCursor();
        fault.ReportError(0, 0);
    }
}

} // namespace

// The repository is asked only when no local icon loads. The result is null if there is still
// none, and that outcome is not remembered, so the next call asks again.
QIcon LoadFolderIcon(const QString& folder, int size) {
    QIcon icon = LoadLocalFolderIcon(folder, size);
    if (!icon.isNull())
        return icon;
    FetchFolderIconFromPdm(folder);
    return LoadLocalFolderIcon(folder, size);
}

// Gives nothing for a path without a folder separator or without a dot in the file name. The
// result is only tested for existence, not created or reserved, so use it promptly.
std::optional<QString> MakeFreeFileName(const QString& path) {
    const qsizetype slash = std::max(path.lastIndexOf(u'\\'), path.lastIndexOf(u'/'));
    if (slash < 0)
        return std::nullopt;
    const QString folder = path.left(slash + 1);
    const QString file = path.mid(slash + 1);
    const qsizetype dot = file.lastIndexOf(u'.');
    if (dot < 0)
        return std::nullopt;
    const QString extension = file.mid(dot);
    QString name = file.left(dot);
    while (name.endsWith(u' '))
        name.chop(1);
    qsizetype digits = name.size();
    // isDigit also accepts digits of other scripts, so the second test keeps the run to ASCII.
    while (digits > 0 && name[digits - 1].isDigit() && name[digits - 1] < u'\x80')
        --digits;
    qlonglong number = 1;
    bool ok = false;
    // "part 7.drw" starts at 8 and becomes "part8.drw", "part007.drw" also gives 8, and "part.drw"
    // starts at "part1.drw". Zero or a number too long for the type stays in the name and counting
    // starts at 1, so "part0.drw" becomes "part01.drw".
    if (const qlonglong found = name.mid(digits).toLongLong(&ok); ok && found > 0) {
        number = found + 1;
        name = name.left(digits).trimmed();
    }
    for (;; ++number) {
        const QString candidate = folder + name + QString::number(number) + extension;
        if (!QFileInfo::exists(candidate))
            return candidate;
    }
}
