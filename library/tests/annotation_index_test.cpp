/*
 * Checks how a drawing's annotation list is written to and read from an index file that lies
 * beside the drawing under the extension .gri. The plain fixture gives each test a temporary
 * folder and a scripted user, so that the messages a call raises can be counted. The PDM fixture
 * adds a fake product that logs the calls reaching it and can throw at a chosen one. Together the
 * tests pin what lands on disk, what the caller gets back, how often the user is told, and in what
 * order the repository calls and the file write happen.
 */
#include "library/annotation_index.h"

#include "platform/core/user_interaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <set>

#include <gtest/gtest.h>

namespace {

// The file closes when the function returns, so its bytes are there for the next call. A failed
// ASSERT leaves this helper only; the calling test is marked failed but goes on.
void Write(const QString& path, const QByteArray& text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

// A file that cannot be opened reads as empty, so an empty result does not tell an absent file
// from an empty one.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The arguments stand in the order in which the index holds its keys: user, version, comment,
// file, visible.
AnnotationItem Item(const QString& user, int version, const QString& comment, const QString& file,
                    bool visible) {
    AnnotationItem item;
    item.UserName = user;
    item.Version = version;
    item.Comment = comment;
    item.File = file;
    item.Visible = visible;
    return item;
}

struct AnnotationIndexFixture : ::testing::Test {
    void SetUp() override {
        auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
        // The pointer is taken before the move empties the unique_ptr. It stays valid as long as
        // the scope in `user` holds the service.
        asked = scripted.get();
        user = std::make_unique<platform::ScopedUserInteraction>(std::move(scripted));
        // Only a path: no test here creates the drawing, so reading and writing the index must not
        // depend on its being there.
        drawing = dir.filePath("plan.grb");
        index = dir.filePath("plan.gri");
    }
    QTemporaryDir dir;
    platform::ScriptedUserInteraction* asked = nullptr;
    std::unique_ptr<platform::ScopedUserInteraction> user;
    QString drawing, index;
};

} // namespace

// Only a dot inside the last path part, and not at its start, begins an extension: "/d.x/plan"
// keeps its folder's dot and "/d/.hidden" gains a second extension. An empty path stays empty, and
// a name of 300 letters must come back uncut.
TEST(AnnotationIndexName, ReplacesTheLastExtensionOrAddsOne) {
    const std::pair<QString, QString> cases[] = {
        {"/d/plan.grb", "/d/plan.gri"},
        {"/d/plan.v2.grb", "/d/plan.v2.gri"},
        {"/d/plan", "/d/plan.gri"},
        {"/d.x/plan", "/d.x/plan.gri"},
        {"/d/.hidden", "/d/.hidden.gri"},
        {"", ""},
        {QStringLiteral("/d/") + QString(300, u'я') + ".grb",
         QStringLiteral("/d/") + QString(300, u'я') + ".gri"},
    };
    for (const auto& [drawing, index] : cases)
        EXPECT_EQ(AnnotationIndexPath(drawing), index) << drawing.toStdString();
}

TEST_F(AnnotationIndexFixture, WhatIsWrittenReadsBackTheSame) {
    // The second item carries what could upset a text format: the largest 32-bit signed version,
    // the characters ; = [ ] inside a value, Cyrillic text and a file in a subfolder. The third
    // has an empty user and comment, which must come back as empty strings.
    const ZRAnnotationList list = {
        Item("designer", 2, "check", "plan-1.grn", true),
        Item(QStringLiteral("Пётр"), 2147483647, QStringLiteral("проверить размеры; = и [скобки]"),
             QStringLiteral("замечания/plan-2.grn"), false),
        Item("", 1, "", "plan-3.grn", true),
    };
    ASSERT_TRUE(WriteAnnotationIndex(drawing, list));
    // Pins the text itself, since a round trip alone would also pass if writer and reader shared a
    // wrong format: sections count from 0, the keys have a set order and true is written as 1.
    EXPECT_TRUE(Read(index).startsWith("[ANNOTATION0]\nUserName=designer\nVersion=2\nComment=check\n"
                                       "File=plan-1.grn\nVisible=1\n"));
    EXPECT_TRUE(Read(index).contains(QStringLiteral("UserName=Пётр").toUtf8())) << "UTF-8";
    ZRAnnotationList back;
    EXPECT_EQ(ReadAnnotationIndex(back, drawing), AnnotationIndexRead::Read);
    EXPECT_EQ(back, list);

    // Two written over five leave exactly two; none removes the file.
    ZRAnnotationList five(5, Item("u", 1, "c", "a.grn", true));
    // Five sections are laid down first, so a writer that left old sections behind would give a
    // count above 2.
    ASSERT_TRUE(WriteAnnotationIndex(drawing, five));
    ASSERT_TRUE(WriteAnnotationIndex(drawing, {list[0], list[2]}));
    EXPECT_EQ(Read(index).count("[ANNOTATION"), 2);
    ASSERT_TRUE(WriteAnnotationIndex(drawing, {}));
    EXPECT_FALSE(QFile::exists(index));
    // `back` still holds the three items read earlier, so this also shows that a read without an
    // index empties the caller's list.
    EXPECT_EQ(ReadAnnotationIndex(back, drawing), AnnotationIndexRead::Missing);
    EXPECT_TRUE(back.empty());
    // Neither the removal nor the read of an absent index is worth a message to the user.
    EXPECT_TRUE(asked->Asked().empty());
}

TEST_F(AnnotationIndexFixture, ReadsSectionsByTheirPrefixWithDefaults) {
    // A section counts when its name begins with ANNOTATION in either case, whatever follows: 7,
    // 2, S and 9 are taken, NOTE is not. Key names ignore case too, as "username" shows.
    Write(index, "[annotation7]\nUserName=a\nFile=a.grn\nVisible=5\n"
                 "[NOTE]\nUserName=skipped\nFile=n.grn\n"
                 "[ANNOTATION2]\nusername=b\nVersion=3\nFile=b.grn\nVisible=0\n"
                 "[ANNOTATIONS]\nUserName=c\nFile=c.grn\n"
                 "[ANNOTATION9]\nUserName=" +
                     QByteArray(1200, 'x') + "\nFile=d.grn\n");
    ZRAnnotationList list;
    ASSERT_EQ(ReadAnnotationIndex(list, drawing), AnnotationIndexRead::Read);
    // The items keep the order of the file, not of the section numbers: 7 comes before 2. Without
    // a Version the item gets 1, without a Comment an empty one, and without a Visible it is
    // shown; Visible=5 counts as true.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0], Item("a", 1, "", "a.grn", true));
    EXPECT_EQ(list[1], Item("b", 3, "", "b.grn", false));
    EXPECT_EQ(list[2], Item("c", 1, "", "c.grn", true));
    // A value is cut at 999 characters: of the 1200 written, the last 201 are dropped and the
    // section is still accepted.
    EXPECT_EQ(list[3].UserName.size(), 999);
    for (const AnnotationItem& item : list)
        EXPECT_TRUE(item.handle.isNull());
}

TEST_F(AnnotationIndexFixture, LongPathsWork) {
    // The length comes from nested folders because common file systems limit one name to 255
    // bytes. Each name added here takes 41 bytes in UTF-8, and the loop stops once the path has
    // 300 characters or more.
    QString folder = dir.path();
    while (folder.size() < 300)
        folder += QStringLiteral("/папка-с-длинным-именем");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString longDrawing = folder + "/plan.grb";
    ASSERT_TRUE(WriteAnnotationIndex(longDrawing, {Item("u", 4, "c", "plan-1.grn", true)}));
    ZRAnnotationList back;
    EXPECT_EQ(ReadAnnotationIndex(back, longDrawing), AnnotationIndexRead::Read);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Version, 4);
}

TEST_F(AnnotationIndexFixture, AnIndexNamingFilesOutsideTheFolderIsRefusedWhole) {
    ASSERT_TRUE(QDir(dir.path()).mkdir("sub"));
    QTemporaryDir elsewhere;
    Write(elsewhere.filePath("theirs.grn"), "x");
    // Both links have harmless names inside the folder, so the text of the path does not give them
    // away; only following the link shows that it leads out.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("theirs.grn"), dir.filePath("link.grn")));
    ASSERT_TRUE(QFile::link(elsewhere.path(), dir.filePath("outside")));
    // Each entry must be refused for its own reason: climbing out directly or by way of a
    // subfolder, an absolute path, a link to a file or through a folder, another extension, no
    // name, and a path that ends at the folder itself.
    const QString bad[] = {
        "../x.grn",
        "sub/../../x.grn",
        elsewhere.filePath("theirs.grn"),
        "link.grn",
        "outside/theirs.grn",
        "plan-1.txt",
        "",
        "sub/..",
    };
    for (const QString& file : bad) {
        // The first section is a good one, so a reader that dropped just the bad entry would
        // return one item and fail the check for an empty list.
        const QByteArray text = "[ANNOTATION0]\nFile=good.grn\n[ANNOTATION1]\nFile=" + file.toUtf8() + "\n";
        Write(index, text);
        const std::size_t messages = asked->Asked().size();
        // The list starts with a stale item to show that a refusal clears what the caller had.
        ZRAnnotationList list{Item("stale", 1, "", "stale.grn", true)};
        EXPECT_EQ(ReadAnnotationIndex(list, drawing), AnnotationIndexRead::Refused) << file.toStdString();
        EXPECT_TRUE(list.empty()) << file.toStdString();
        EXPECT_EQ(asked->Asked().size(), messages + 1) << file.toStdString() << ": said once";
        // Writing is refused as long as the index on disk is one that reading refuses. That holds
        // for the empty list below too, which would otherwise delete the file.
        EXPECT_FALSE(WriteAnnotationIndex(drawing, {Item("u", 1, "", "good.grn", true)}))
            << file.toStdString();
        EXPECT_FALSE(WriteAnnotationIndex(drawing, {})) << file.toStdString();
        EXPECT_EQ(Read(index), text) << file.toStdString() << ": never written over";
    }
    // Below the folder is inside it.
    Write(index, "[ANNOTATION0]\nFile=sub/inner.grn\n");
    // No file sub/inner.grn exists, so an entry is judged by where it points and not by whether
    // the annotation is there.
    ZRAnnotationList list;
    EXPECT_EQ(ReadAnnotationIndex(list, drawing), AnnotationIndexRead::Read);
}

TEST_F(AnnotationIndexFixture, AnIndexThatCannotBeWrittenSaysSoAndChangesNothing) {
    // A folder under that name makes the write fail for every account, while permission bits would
    // not stop a test run as root.
    ASSERT_TRUE(QDir(dir.path()).mkdir("plan.gri")); // a folder where the file should be
    EXPECT_FALSE(WriteAnnotationIndex(drawing, {Item("u", 1, "", "a.grn", true)}));
    ASSERT_EQ(asked->Asked().size(), 1u);
    EXPECT_TRUE(QFileInfo(index).isDir());
    // An empty drawing path gives an empty index path, so there is nowhere to write; reading
    // reports Missing and not Refused.
    EXPECT_FALSE(WriteAnnotationIndex("", {Item("u", 1, "", "a.grn", true)}));
    ZRAnnotationList list;
    EXPECT_EQ(ReadAnnotationIndex(list, ""), AnnotationIndexRead::Missing);
    EXPECT_FALSE(CanOpenAnnotationIndex(""));
    EXPECT_TRUE(CanOpenAnnotationIndex(drawing)) << "a drawing outside the repository is annotated too";
}

namespace {

// A PDM product that keeps the drawing (and maybe its index) in its repository, logs each call
// and throws at the one named.
struct FakeProduct : ZRCartulaAPI {
    // A working copy that does no repository work: its methods log through the product, and Remove
    // leaves the local file alone, so a file gone after a run was deleted by the writer.
    struct Copy : ZRPDMWorkingCopyProxy {
        Copy(FakeProduct& product, QString path) : product(product), path(std::move(path)) {}
        QString GetName() const override { return path; }
        QString GetFolder() const override { return QStringLiteral("repository-folder"); }
        QString GetLocalPath() const override { return path; }
        void Update(int, int) override { product.Call("Update"); }
        int GetState() const override {
            // The tests expect a CheckOut after this state of 0.
            product.Call("GetState");
            return 0;
        }
        bool CheckOut(int, int, int, int) override {
            product.Call("CheckOut");
            // Keeps the file's content at the moment of the check-out, which shows whether the
            // write had already happened. When Call throws, this line is not reached and the
            // snapshot stays empty.
            product.indexAtCheckOut = Read(path);
            return true;
        }
        bool Remove(int, int) override {
            product.Call("Remove");
            return true;
        }
        FakeProduct& product;
        QString path;
    };
    struct Repository : ZRPDMFileRepositoryProxy {
        explicit Repository(FakeProduct& product) : product(product) {}
        bool SelectFiles(const QStringList&, std::vector<ZRPDMHandle<ZRPDMWorkingCopyProxy>>&) override {
            return false;
        }
        ZRPDMHandle<ZRPDMWorkingCopyProxy> AddFile(const QString& path, const QString& folder) override {
            product.Call("AddFile");
            // The counterpart for adding: the index must be whole on disk by now, since this is
            // the content the repository would take.
            product.indexAtAddFile = Read(path);
            product.addedTo = folder;
            product.kept.insert(path);
            return ZRPDMHandle<ZRPDMWorkingCopyProxy>(std::make_shared<Copy>(product, path));
        }
        FakeProduct& product;
    };

    // The call is logged before it throws, so a failing call still shows up in the expected
    // sequence. An empty throwAt matches no name and lets all calls through.
    void Call(const char* name) const {
        calls.push_back(name);
        if (throwAt == name)
            throw ZRPDMExceptionProxy(QStringLiteral("the product failed in ") + name);
    }
    ZRPDMHandle<ZRPDMWorkingCopyProxy> FindWorkingCopy(const QString& path) const override {
        // The two lookups get names of their own so that a case can fail one and not the other.
        // The fault comes before the look into `kept`, so it strikes for a file the repository
        // does not hold as well.
        Call(path.endsWith(".gri") ? "FindIndex" : "FindDrawing");
        if (!kept.contains(path))
            return {};
        return ZRPDMHandle<ZRPDMWorkingCopyProxy>(
            std::make_shared<Copy>(const_cast<FakeProduct&>(*this), path));
    }
    ZRPDMHandle<ZRPDMFileRepositoryProxy> FileRepository() const override {
        Call("FileRepository");
        return ZRPDMHandle<ZRPDMFileRepositoryProxy>(
            std::make_shared<Repository>(const_cast<FakeProduct&>(*this)));
    }

    std::set<QString> kept;
    std::string throwAt;
    mutable std::vector<std::string> calls;
    QByteArray indexAtCheckOut, indexAtAddFile;
    QString addedTo;
};

struct PdmFixture : AnnotationIndexFixture {
    // GoogleTest calls only the most derived SetUp, so the base one must be called here or
    // `asked`, `drawing` and `index` stay unset.
    void SetUp() override {
        AnnotationIndexFixture::SetUp();
        auto fake = std::make_unique<FakeProduct>();
        product = fake.get();
        previous = ZRCartulaAPI::Install(std::move(fake));
        Tessel().SetIntegrationOn(true);
    }
    // The integration switch and the installed product outlive the test, so both are put back;
    // otherwise later tests would meet the fake.
    void TearDown() override {
        Tessel().SetIntegrationOn(false);
        ZRCartulaAPI::Install(std::move(previous));
    }
    FakeProduct* product = nullptr;
    std::unique_ptr<ZRCartulaAPI> previous;
};

} // namespace

TEST_F(PdmFixture, TheIndexFollowsTheRepositoryAndGoesOnPastEachFault) {
    const ZRAnnotationList list{Item("u", 2, "c", "plan-1.grn", true)};
    struct Case {
        const char* name;
        bool indexKept;    // the index is in the repository already
        bool emptyList;    // writing removes the index
        std::string fault; // the call that throws; empty: none
        std::vector<std::string> calls;
        bool written; // the writer's answer
        bool fileAfter;
    };
    // The call lists are compared whole and in order, so an extra call fails a case too. Most
    // faults cost only the repository step and the file is still written. The removal is the
    // exception: when the product cannot remove its copy, the local file stays and the writer
    // answers false.
    const Case cases[] = {
        {"new index is added after it is written",
         false,
         false,
         "",
         {"FindDrawing", "FindIndex", "FileRepository", "AddFile"},
         true,
         true},
        {"kept index is checked out before it is written",
         true,
         false,
         "",
         {"FindDrawing", "FindIndex", "GetState", "CheckOut"},
         true,
         true},
        {"kept index is removed there, then here",
         true,
         true,
         "",
         {"FindDrawing", "FindIndex", "Remove"},
         true,
         false},
        {"fault finding the drawing: written, not added",
         false,
         false,
         "FindDrawing",
         {"FindDrawing"},
         true,
         true},
        {"fault finding the index: treated as new",
         false,
         false,
         "FindIndex",
         {"FindDrawing", "FindIndex", "FileRepository", "AddFile"},
         true,
         true},
        {"fault asking the state: written anyway",
         true,
         false,
         "GetState",
         {"FindDrawing", "FindIndex", "GetState"},
         true,
         true},
        {"fault checking out: written anyway",
         true,
         false,
         "CheckOut",
         {"FindDrawing", "FindIndex", "GetState", "CheckOut"},
         true,
         true},
        {"fault getting the repository",
         false,
         false,
         "FileRepository",
         {"FindDrawing", "FindIndex", "FileRepository"},
         true,
         true},
        {"fault adding: the file stays written",
         false,
         false,
         "AddFile",
         {"FindDrawing", "FindIndex", "FileRepository", "AddFile"},
         true,
         true},
        {"fault removing: the file stays",
         true,
         true,
         "Remove",
         {"FindDrawing", "FindIndex", "Remove"},
         false,
         true},
    };
    for (const Case& c : cases) {
        // An old index lies on disk in every case, including those where the repository does not
        // know it; its user name "old" is what the check-out snapshot is tested for.
        Write(index, "[ANNOTATION0]\nUserName=old\nFile=old.grn\n");
        // Set anew for each case, because AddFile puts the index into `kept` and the next case
        // would find it there.
        product->kept = {drawing};
        if (c.indexKept)
            product->kept.insert(index);
        product->throwAt = c.fault;
        product->calls.clear();
        product->indexAtCheckOut.clear();
        product->indexAtAddFile.clear();
        const std::size_t messages = asked->Asked().size();
        EXPECT_EQ(WriteAnnotationIndex(drawing, c.emptyList ? ZRAnnotationList{} : list), c.written)
            << c.name;
        EXPECT_EQ(product->calls, c.calls) << c.name;
        // Expects exactly one message for a case with a fault and none for the others.
        EXPECT_EQ(asked->Asked().size(), messages + (c.fault.empty() ? 0 : 1))
            << c.name << ": each fault said";
        EXPECT_EQ(QFile::exists(index), c.fileAfter) << c.name;
        if (c.fileAfter && !c.emptyList && c.written) {
            EXPECT_TRUE(Read(index).contains("UserName=u")) << c.name;
        }
        if (!product->indexAtCheckOut.isEmpty())
            EXPECT_TRUE(product->indexAtCheckOut.contains("UserName=old")) << c.name << ": checked out first";
        if (!product->indexAtAddFile.isEmpty()) {
            EXPECT_TRUE(product->indexAtAddFile.contains("UserName=u")) << c.name << ": added whole";
            // This is the answer of GetFolder on a working copy. The index has none when it is
            // being added, so the folder comes from the drawing's copy.
            EXPECT_EQ(product->addedTo, "repository-folder") << c.name;
        }
    }

    // Reading brings the working copy up to date first, and reads on past a fault.
    for (const std::string fault : {"", "Update", "FindIndex"}) {
        Write(index, "[ANNOTATION0]\nUserName=r\nFile=r.grn\n");
        product->kept = {drawing, index};
        product->throwAt = fault;
        product->calls.clear();
        ZRAnnotationList back;
        EXPECT_EQ(ReadAnnotationIndex(back, drawing), AnnotationIndexRead::Read) << fault;
        EXPECT_EQ(back.size(), 1u) << fault;
        // Reading starts with the lookup of the index and does not ask for the drawing first,
        // unlike writing.
        EXPECT_EQ(product->calls.front(), "FindIndex") << fault;
    }
    // A fault looking up the index refuses it outside the PDM layer.
    product->throwAt = "FindIndex";
    EXPECT_FALSE(CanOpenAnnotationIndex(drawing));
    product->throwAt.clear();
    // The same index opens once the fault is gone, so the refusal above came from the lookup and
    // not from the content.
    EXPECT_TRUE(CanOpenAnnotationIndex(drawing));
}
