/*
 * Checks how library items are ordered, recorded, named and referred to, mostly through tables of
 * input and expected result. The order is tested from the inside out: names, then records of
 * different kinds, then a whole list. The icon test needs a repository, so FolderProduct plays one
 * with folders on disk: once it is installed, LoadFolderIcon can get a missing icon through a
 * working copy that Update brings into the local folder. Item records are reference-counted, and
 * each test releases those it makes.
 */
#include "kernel_api/cartula_api.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/fragment_path.h"
#include "library/library_items.h"
#include "library/ws_item_data.h"
#include "platform/core/user_interaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Touch(const QString& path, const QByteArray& bytes = "x") {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// Digits compare by their value, so Part2 stands before Part10 and 123 after 14; the last case,
// with 20 and 21 digits, does so beyond what 64 bits hold. A leading underscore goes before a
// letter. A result of 0 is no general sign of equality: Part2 against itself gives 0, but Alpha or
// an empty name against itself gives -1.
TEST(CompareItemNames, OrdersNumberedNamesByTheirNumbers) {
    const struct {
        const char* a;
        const char* b;
        int expected;
    } cases[] = {
        {"Part2", "Part10", -1},
        {"Part10", "Part2", 1},
        {"Part", "Part1", -1},
        {"Part1", "Part", 1},
        {"_Zeta", "Alpha", -1},
        {"Alpha", "_Zeta", 1},
        {"__a", "_b", -1},
        {"A07", "A7", -1},
        {"Alpha", "Alpha", -1},
        {"", "", -1},
        {"", "a", -1},
        {"a", "", 1},
        {"Part2", "Part2", 0},
        {"123", "14", 1},
        {"x99999999999999999999", "x100000000000000000000", -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompareItemNames(c.a, c.b), c.expected) << c.a << " / " << c.b;
}

// The kind decides first: a group stands before a library, a library before a drawing and a
// drawing before a picture. The last argument turns the sign round, so an equal pair stays at 0.
TEST(CompareLibraryItems, GroupsLibrariesDrawingsThenPictures) {
    CWorkSpace workspace;
    workspace.Create(QStringLiteral("W"));
    CZRLibGroup* group = workspace.CreateGroup(QStringLiteral("G"));
    CZRLibrary* library = workspace.CreateLibrary(QStringLiteral("L"), QStringLiteral("l"));
    CWSGItemData* g = CWSGItemData::Make(CWSGItemData::KindGroup, group);
    CWSGItemData* l = CWSGItemData::Make(CWSGItemData::KindLibrary, library, &workspace);
    CWSGItemData* z = CWSGItemData::Make(CWSGItemData::KindDocument, QStringLiteral("/l/z.grb"));
    CWSGItemData* x = CWSGItemData::Make(CWSGItemData::KindPictureDocument, QStringLiteral("/l/x.abc"));
    CWSGItemData* b = CWSGItemData::Make(CWSGItemData::KindPicture, QStringLiteral("/l/b.bmp"));
    const struct {
        CWSGItemData* a;
        CWSGItemData* b;
        int expected;
    } cases[] = {{l, g, 1}, {g, l, -1}, {l, z, -1}, {z, l, 1}, {b, z, 1}, {z, b, -1}, {x, z, -1}, {b, b, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(CompareLibraryItems(c.a, c.b, false), c.expected) << c.a->kind << " " << c.b->kind;
        EXPECT_EQ(CompareLibraryItems(c.a, c.b, true), -c.expected);
    }
    // Make returns a record with one reference, the test's own, so one Release each is enough.
    for (CWSGItemData* record : {g, l, z, x, b})
        record->Release();
}

TEST(SortLibraryItems, PutsAFoldersFilesInTheTreesOrder) {
    // Pictures compare equal among themselves: they keep the order they came in.
    const struct {
        int kind;
        const char* path;
    } sorted[] = {
        {CWSGItemData::KindPictureDocument, "/l/_x.abc"}, {CWSGItemData::KindPictureDocument, "/l/x.abc"},
        {CWSGItemData::KindDocument, "/l/Part.grb"},      {CWSGItemData::KindDocument, "/l/Part2.grb"},
        {CWSGItemData::KindDocument, "/l/Part10.grb"},    {CWSGItemData::KindDocument, "/l/Part010b.grb"},
        {CWSGItemData::KindDocument, "/l/Q.grb"},         {CWSGItemData::KindPicture, "/l/z.bmp"},
        {CWSGItemData::KindPicture, "/l/a.png"},
    };
    std::vector<CWSGItemData*> records;
    for (const auto& c : sorted)
        records.push_back(CWSGItemData::Make(CWSGItemData::Kind(c.kind), QString::fromUtf8(c.path)));
    // The numbers are positions in the sorted table. Record 8, a.png, stands ahead of 7, z.bmp,
    // and the sort must keep equal records in the order they came, which is why the expected list
    // swaps these two. The kind outweighs the name here as well: x.abc ends up before Part.grb.
    std::vector<CWSGItemData*> shuffled = {records[4], records[8], records[2], records[6], records[0],
                                           records[7], records[5], records[3], records[1]};
    SortLibraryItems(shuffled);
    std::vector<CWSGItemData*> expected = records;
    std::swap(expected[7], expected[8]); // a.png came before z.bmp
    EXPECT_EQ(shuffled, expected);
    for (CWSGItemData* record : records)
        record->Release();
}

TEST(ItemRecord, EqualityEmptinessAndCopies) {
    CWSGItemData* drawing = CWSGItemData::Make(CWSGItemData::KindDocument, QStringLiteral("/lib/A.grb"));
    CWSGItemData* sameIgnoringCase =
        CWSGItemData::Make(CWSGItemData::KindDocument, QStringLiteral("/lib/a.GRB"));
    CWSGItemData* picture = CWSGItemData::Make(CWSGItemData::KindPicture, QStringLiteral("/lib/A.grb"));
    CWSGItemData* placeholder = CWSGItemData::Make(CWSGItemData::KindPlaceholder, QStringLiteral(" "));
    // Equal compares the kind as well as the path and ignores case in the path: A.grb matches
    // a.GRB, but a picture with the very same path differs.
    EXPECT_TRUE(drawing->Equal(*sameIgnoringCase));
    EXPECT_FALSE(drawing->Equal(*picture));
    EXPECT_FALSE(placeholder->IsEmpty());

    CWorkSpace workspace;
    CZRLibrary* library = workspace.CreateLibrary(QStringLiteral("L"), QStringLiteral("l"));
    CWSGItemData* libraryRecord = CWSGItemData::Make(CWSGItemData::KindLibrary, library, &workspace);
    EXPECT_EQ(libraryRecord->GroupOf(), nullptr);
    EXPECT_EQ(libraryRecord->LibraryOf(), library);
    CWSGItemData* groupRecord = CWSGItemData::Make(CWSGItemData::KindWorkspace, &workspace);
    EXPECT_EQ(groupRecord->LibraryOf(), nullptr);

    // One reference from Make and two added make 3. The copy counts on its own from 1, so
    // releasing it leaves the 3 untouched, and the three releases give up the drawing, which is
    // why the list below leaves it out.
    drawing->AddRef();
    drawing->AddRef();
    CWSGItemData* copy = drawing->Copy();
    EXPECT_EQ(copy->RefCount(), 1);
    copy->Release();
    EXPECT_EQ(drawing->RefCount(), 3);
    for (int i = 0; i < 3; ++i)
        drawing->Release();
    for (CWSGItemData* record : {sameIgnoringCase, picture, placeholder, libraryRecord, groupRecord})
        record->Release();
}

// A number at the end of the name is raised, part7 to part8. Without one, counting starts at 1 and
// passes names already taken: with a1.grb on disk, a.grb gives a2.grb. The name moves on even if
// the given file does not exist, and spaces around the number are dropped, so "M 10 " gives M11. A
// path without an extension or without a folder gives no result.
TEST(MakeFreeFileName, CountsOnFromTheNameOrFromOne) {
    QTemporaryDir dir;
    const QString folder = dir.path() + u'/';
    Touch(folder + "a.grb");
    Touch(folder + "part7.grb");
    EXPECT_EQ(MakeFreeFileName(folder + "a.grb"), folder + "a1.grb");
    Touch(folder + "a1.grb");
    EXPECT_EQ(MakeFreeFileName(folder + "a.grb"), folder + "a2.grb");
    EXPECT_EQ(MakeFreeFileName(folder + "part7.grb"), folder + "part8.grb");
    EXPECT_EQ(MakeFreeFileName(folder + "M 10 .grb"), folder + "M11.grb");
    EXPECT_EQ(MakeFreeFileName("C:\\Lib\\b.grb"), "C:\\Lib\\b1.grb");
    EXPECT_EQ(MakeFreeFileName(folder + "noextension"), std::nullopt);
    EXPECT_EQ(MakeFreeFileName("bare.grb"), std::nullopt);
}

namespace {

// A PDM product whose repository is a folder: a local folder's working copies are the files of
// the repository folder of the same name; Update copies one in.
class FolderProduct : public ZRCartulaAPI {
public:
    FolderProduct(QString repository, QString local)
        : m_repository(std::move(repository)), m_local(std::move(local)) {}

    class Copy : public ZRPDMWorkingCopyProxy {
    public:
        Copy(QString source, QString local, bool fails) : m_source(source), m_local(local), m_fails(fails) {}
        QString GetName() const override { return QFileInfo(m_source).fileName(); }
        QString GetLocalPath() const override { return m_local; }
        // The exception comes before the copy, so a failed update leaves no file in the local
        // folder. QFile::copy does not overwrite, so a local file that already exists stays as it
        // is.
        void Update(int, int) override {
            if (m_fails)
                throw ZRPDMExceptionProxy(QStringLiteral("The repository is off line."));
            QFile::copy(m_source, m_local);
        }

    private:
        QString m_source, m_local;
        bool m_fails;
    };

    class Folder : public ZRPDMRepositoryFolderProxy {
    public:
        Folder(const FolderProduct& product) : m_product(product) {}
        std::vector<ZRPDMHandle<ZRPDMProxy>> GetItems() const override {
            // Each copy takes the value of fails at the moment of listing, so a test must set it
            // before the folder is asked for its items.
            std::vector<ZRPDMHandle<ZRPDMProxy>> items;
            for (const QFileInfo& file : QDir(m_product.m_repository).entryInfoList(QDir::Files))
                items.emplace_back(std::make_shared<Copy>(
                    file.filePath(), m_product.m_local + u'/' + file.fileName(), m_product.fails));
            return items;
        }
        QString GetLocalPath() const override { return m_product.m_local; }

    private:
        const FolderProduct& m_product;
    };

    // Knows one folder only and answers any other path with an empty handle. Both paths are
    // cleaned first, so a closing or doubled slash makes no difference.
    ZRPDMHandle<ZRPDMRepositoryFolderProxy> FindRepositoryFolder(const QString& path) const override {
        if (QDir::cleanPath(path) != QDir::cleanPath(m_local))
            return {};
        return ZRPDMHandle<ZRPDMRepositoryFolderProxy>(std::make_shared<Folder>(*this));
    }
    bool ConnectTessel() override { return true; }

    bool fails = false;

private:
    QString m_repository, m_local;
};

} // namespace

TEST(LoadFolderIcon, TakesTheFolderFilesThenTheRepositorysAndReportsItsFaults) {
    QTemporaryDir dir;
    QDir(dir.path()).mkpath("own");
    QDir(dir.path()).mkpath("repository");
    QDir(dir.path()).mkpath("local");
    QDir(dir.path()).mkpath("empty");
    const QString shipped = QStringLiteral(OSTREL_SAMPLE_DIR "/Fasteners/icon.ico");
    ASSERT_TRUE(QFile::copy(shipped, dir.filePath("own/library.ico")));
    ASSERT_TRUE(QFile::copy(shipped, dir.filePath("repository/icon.ico")));
    EXPECT_FALSE(LoadFolderIcon(dir.filePath("own"), 16).isNull());
    EXPECT_TRUE(LoadFolderIcon(dir.filePath("empty"), 16).isNull());

    platform::ScopedUserInteraction answers(std::make_unique<platform::ScriptedUserInteraction>());
    // Install takes ownership; the raw pointer is kept to switch fails and may be used only until
    // the previous product is put back at the end.
    auto* product = new FolderProduct(dir.filePath("repository"), dir.filePath("local"));
    auto previous = ZRCartulaAPI::Install(std::unique_ptr<ZRCartulaAPI>(product));
    ASSERT_TRUE(Tessel().Connect());
    // The failing round comes first, while the local folder is still empty: no icon is returned
    // and the scripted service records one message. The second round can then get the icon only by
    // copying it from the repository.
    product->fails = true;
    EXPECT_TRUE(LoadFolderIcon(dir.filePath("local"), 16).isNull());
    EXPECT_EQ(static_cast<platform::ScriptedUserInteraction&>(answers.Service()).Asked().size(), 1u);
    product->fails = false;
    EXPECT_FALSE(LoadFolderIcon(dir.filePath("local"), 16).isNull());
    EXPECT_TRUE(QFile::exists(dir.filePath("local/icon.ico")));
    // The integration switch and the installed product outlast this test, so both are reset for
    // the tests that follow.
    Tessel().SetIntegrationOn(false);
    ZRCartulaAPI::Install(std::move(previous));
}

// The reference is the library's name in angle brackets, the sub-folder as given, and the part of
// the path after its last backslash, slash or colon. The sub-folder is not worked out from the
// path: with an empty one, the file in D:\Lib\Bolts is referred to as M10.grb directly under
// Parts. The full path is kept as passed.
TEST(FragmentPath, FillsThePathAndWithALibraryItsReference) {
    CWorkSpace workspace;
    CZRLibrary* parts = workspace.CreateLibrary(QStringLiteral("Parts"), QStringLiteral("p"));
    const struct {
        const char* path;
        const CZRLibrary* library;
        const char* subFolder;
        const char* reference;
    } cases[] = {
        {"D:\\Lib\\Bolts\\M10.grb", parts, "Bolts\\", "<Parts>Bolts\\M10.grb"},
        {"D:\\Lib\\Bolts\\M10.grb", parts, "", "<Parts>M10.grb"},
        {"D:/Lib/a.grb", parts, "", "<Parts>a.grb"},
        {"C:a.grb", parts, "", "<Parts>a.grb"},
        {"a.grb", parts, "", "<Parts>a.grb"},
        {"/libs/m8.grb", nullptr, "", ""},
    };
    for (const auto& c : cases) {
        CFragmentPath record;
        SetFragmentPath(c.path, c.library, c.subFolder, &record);
        EXPECT_EQ(record.fullPath, c.path);
        EXPECT_EQ(record.libraryReference, c.reference) << c.path;
    }
    // Without a library the reference is left as it was.
    CFragmentPath reused;
    reused.libraryReference = QStringLiteral("<Old>x.grb");
    SetFragmentPath("/libs/m8.grb", nullptr, "", &reused);
    EXPECT_EQ(reused.libraryReference, "<Old>x.grb");

    CFragmentPath full;
    full.SetFlag(4);
    full.pointX = 3;
    full.insertKind = 2;
    full.contextVariables[QStringLiteral("mass")] = {QStringLiteral("12")};
    full.fragmentVariables.values[QStringLiteral("d")] = 8;
    CFragmentPath copy;
    copy = full;
    EXPECT_EQ(copy, full);
    EXPECT_TRUE(copy.HasFlag(4));
}
