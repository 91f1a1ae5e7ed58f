/*
 * Exercises the document layer as a user would: opening, painting, saving and closing drawings,
 * link checks, undo, fragment insertion, extra windows, the 3D gateway and the ruler steps. The
 * DocumentsTest fixture sets up a main frame, a document manager with one template, and a scripted
 * user: answers are queued before the step that asks, and the questions are read back afterwards
 * through Asked. Its tests read the shipped samples and write into a temporary folder. Part of the
 * window work waits in the event queue, so tests run processEvents before they look at the result
 * of a close. Tests outside the fixture call free functions on a bare document or on the session's
 * global container.
 */
#include "kernel_api/documents/fragment_insert.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/undo_commands.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_session_state.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/drawing/tests/ordinary_user.h"
#include "kernel_api/global_container.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/messages.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/tab_client.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

QString Sample(const char* name) {
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name));
}

// Gives an empty array for a path that cannot be opened, so before-and-after comparisons also work
// for missing files and folders.
QByteArray Bytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// ASSERT_TRUE returns from this helper alone, and needs it to be void; the calling test is marked
// as failed but runs on.
void Write(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A main window with an MDI client, the drawing template and a scripted user.
class DocumentsTest : public ::testing::Test {
protected:
    DocumentsTest() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        m_frame.createFrame("Ostrel");
        ui::setMainWindow(&m_frame);
        m_manager.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
    }
    // Documents are closed while the frame is still the main window, and waiting events run before
    // it is withdrawn. The members are destroyed only after this body.
    ~DocumentsTest() override {
        m_manager.CloseAllDocuments();
        QApplication::processEvents();
        ui::setMainWindow(nullptr);
    }
    // The cast holds because the constructor put a ScriptedUserInteraction into the scope.
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // Null both when nothing opened and when the document is of another class.
    CVek32Doc* Open(const QString& path) {
        return dynamic_cast<CVek32Doc*>(m_manager.OpenDocumentFile(path));
    }
    // The empty path makes the template start a new drawing instead of reading a file.
    CVek32Doc* New() {
        return dynamic_cast<CVek32Doc*>(m_manager.GetFirstDocTemplate()->OpenDocumentFile({}));
    }
    int Tabs() const {
        // A closed child may still be waiting for its deferred deletion, which processEvents does
        // not carry out outside a running event loop. Sending those events by hand removes such
        // windows before they are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return m_frame.mdiArea()->subWindowList().size();
    }

    // Members are destroyed in reverse order: the folder, the manager, the frame and last the
    // scripted user, so a question asked during teardown still meets the script.
    platform::ScopedUserInteraction m_scope;
    ui::MdiFrameWindow m_frame;
    CWSDocManager m_manager;
    QTemporaryDir m_dir;
};

TEST_F(DocumentsTest, OpensADrawingInAFrameTitledByItsFileName) {
    CVek32Doc* doc = Open(Sample("Bracket.grb"));
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetTitle(), "Bracket.grb");
    EXPECT_EQ(doc->GetPathName(), Sample("Bracket.grb"));
    EXPECT_FALSE(doc->IsModified());
    // The file is read a second time on its own, so the comparison does not depend on what the
    // document did while opening it.
    EXPECT_EQ(doc->GetDrawing().content(), *readGrbFile(Sample("Bracket.grb")).content);

    // Must hold before the next lines go on: front() on an empty list of frames is undefined.
    ASSERT_EQ(Tabs(), 1);
    auto* frame = m_manager.GetFirstDocTemplate()->GetFrames(doc).front();
    EXPECT_EQ(frame->text(), "Bracket.grb");
    EXPECT_EQ(m_frame.activeChild(), frame);
    auto* view = dynamic_cast<CZRTabView*>(frame->activeView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->GetDocument(), doc);
    EXPECT_EQ(doc->GetViews(), std::vector<CZRView*>{view});
    EXPECT_EQ(view->PageTabs()->count(), doc->GetDrawing().pageCount());

    // Opening the same file again brings the open document forward.
    EXPECT_EQ(Open(Sample("Bracket.grb")), doc);
    // The same pointer and still one tab: neither a second document nor a second frame was made.
    EXPECT_EQ(Tabs(), 1);
    EXPECT_TRUE(User().Asked().empty());
}

TEST_F(DocumentsTest, TheViewPaintsThePageAndMapsPointsOntoIt) {
    CVek32Doc* doc = Open(Sample("Flange.grb"));
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CZRTabView*>(m_frame.activeChild()->activeView());
    m_frame.mainWidget()->resize(800, 600);
    m_frame.mainWidget()->show();
    m_frame.activeChild()->subWindow()->showMaximized();
    // Showing and maximizing take effect through events; without this the canvas could be grabbed
    // before it has its final size.
    QApplication::processEvents();
    const QImage picture = view->Canvas()->grab().toImage();
    ASSERT_GT(picture.width(), 100);
    // The white sheet fills the middle, and something is drawn on it.
    EXPECT_EQ(picture.pixelColor(picture.width() / 2, 5 + picture.height() / 2), QColor(Qt::white));
    // Counts dark pixels, with a lightness below 80 of 255, instead of comparing with a stored
    // picture, so differences in fonts or antialiasing do not matter.
    int dark = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            dark += picture.pixelColor(x, y).lightness() < 80;
    EXPECT_GT(dark, 50);

    const DrawingPage& page = doc->GetDrawing().page(0);
    // Goes from the page's origin to the device and back. toPoint rounds to whole pixels, so the
    // result can be off by part of a pixel; the tolerance is a hundredth of the page's size.
    const QPointF corner = view->WorldToDevice().map(QPointF(0, 0));
    const auto at = view->PointAt(corner.toPoint());
    ASSERT_TRUE(at.has_value());
    EXPECT_NEAR(at->point.x, 0, page.width / 100);
    EXPECT_NEAR(at->point.y, 0, page.height / 100);

    // A press on the page reaches the view with the point on the page.
    std::optional<ViewPoint> pressed;
    // The handler copies the payload into `pressed`, so the value can be checked after the message
    // has been handled.
    view->messageMap().onMessage(ui::msg::LButtonDown, [&](const ui::Message& m) {
        pressed = *ui::payloadAs<ViewPoint>(m);
        return ui::LResult{0};
    });
    QMouseEvent press(QEvent::MouseButtonPress, corner, view->Canvas()->mapToGlobal(corner), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    // sendEvent delivers at once, so `pressed` can be checked on the next line without running the
    // event loop.
    QApplication::sendEvent(view->Canvas(), &press);
    ASSERT_TRUE(pressed.has_value());
    EXPECT_NEAR(pressed->point.x, 0, page.width / 100);
}

TEST_F(DocumentsTest, FilesThatAreNotWholeDrawingsOpenNothingAndStayAsTheyWere) {
    const QString damaged = m_dir.filePath("damaged.grb");
    // Cut to 200 bytes, the file begins like a drawing but ends too early, unlike the foreign
    // file, which is wrong from its first byte.
    Write(damaged, Bytes(Sample("Bracket.grb")).left(200));
    const QString foreign = m_dir.filePath("foreign.grb");
    Write(foreign, "%PDF-1.4 not a drawing\n");
    // Neither can be opened as a file, by any user.
    const QString folder = m_dir.filePath("folder.grb");
    QDir(m_dir.path()).mkdir("folder.grb");
    const QString underFile = foreign + "/inner.grb";

    const struct {
        QString path;
        const char* says;
    } cases[] = {
        {damaged, "damaged.grb"},
        {foreign, "not an Ostrel drawing"},
        {m_dir.filePath("missing.grb"), "missing.grb"},
        {folder, "folder.grb"},
        {underFile, "inner.grb"},
    };
    for (const auto& c : cases) {
        const QByteArray before = Bytes(c.path);
        // Taken anew for each case, so that each must ask exactly one question more; the ASSERT
        // below also guards the calls of back().
        const std::size_t asked = User().Asked().size();
        EXPECT_EQ(Open(c.path), nullptr) << c.path.toStdString();
        ASSERT_EQ(User().Asked().size(), asked + 1) << c.path.toStdString();
        EXPECT_TRUE(User().Asked().back().text.contains(c.says)) << User().Asked().back().text.toStdString();
        EXPECT_EQ(User().Asked().back().icon, platform::MessageIcon::Error);
        EXPECT_EQ(Bytes(c.path), before);
    }
    EXPECT_TRUE(m_manager.GetDocuments().empty());
    EXPECT_EQ(Tabs(), 0);
}

TEST_F(DocumentsTest, NewDrawingsComeFromThePrototype) {
    CVek32Doc* first = New();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetTitle(), "Drawing1");
    EXPECT_TRUE(first->GetPathName().isEmpty());
    EXPECT_FALSE(first->IsModified());
    EXPECT_EQ(first->GetDrawing().content(), *readGrbFile(DefaultPrototypePath()).content);

    NewDocumentPrototypeOverride() = Sample("Plan.grb");
    CVek32Doc* second = New();
    // The override is shared by the whole process. It is cleared before the ASSERT, because a
    // failing ASSERT leaves the test and would hand the override on to later ones.
    NewDocumentPrototypeOverride().clear();
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetTitle(), "Drawing2");
    EXPECT_EQ(second->GetDrawing().content(), *readGrbFile(Sample("Plan.grb")).content);

    NewDocumentPrototypeOverride() = m_dir.filePath("no-such-prototype.grb");
    EXPECT_EQ(New(), nullptr);
    NewDocumentPrototypeOverride().clear();
    // One question in all: the missing prototype was reported, and the two drawings that did open
    // asked nothing.
    EXPECT_EQ(User().Asked().size(), 1u);
    EXPECT_EQ(Tabs(), 2);
}

TEST_F(DocumentsTest, SaveAsWritesTheDrawingAndTheDocumentTakesTheNewName) {
    CVek32Doc* doc = New();
    ASSERT_NE(doc, nullptr);
    // The id 0 stands for a refused element, so anything else means that the circle went in.
    ASSERT_NE(doc->GetDrawing().addElement(0, {}, DrawingCircle{{50, 50}, 10}), 0u);
    EXPECT_TRUE(doc->IsModified());

    // Saving a drawing without a file asks for one; the extension is added.
    const QString target = m_dir.filePath("part");
    // Queued before the save that asks for it. The name has no extension, so "part" has to come
    // back as "part.grb" in path, title and tab.
    User().QueueFile(target);
    ASSERT_TRUE(doc->DoFileSave());
    EXPECT_EQ(doc->GetPathName(), target + ".grb");
    EXPECT_EQ(doc->GetTitle(), "part.grb");
    EXPECT_EQ(m_frame.activeChild()->text(), "part.grb");
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(*readGrbFile(target + ".grb").content, doc->GetDrawing().content());

    // Cancelling the chooser saves nothing.
    doc->SetModifiedFlag();
    // No file is queued this time, so the scripted chooser returns none and the save has to report
    // false.
    EXPECT_FALSE(doc->DoSave({}));
    EXPECT_TRUE(doc->IsModified());
}

TEST_F(DocumentsTest, AFailedSaveKeepsTheOldFileAndTheChanges) {
    const QString path = m_dir.filePath("kept.grb");
    Write(path, Bytes(Sample("Bracket.grb")));
    CVek32Doc* doc = Open(path);
    ASSERT_NE(doc, nullptr);
    doc->GetDrawing().addElement(0, {}, DrawingLine{{0, 0}, {10, 10}});

    // The folder does not exist, so the write cannot succeed. Afterwards the document must still
    // be modified and still carry its old path, or the next save would go to the wrong place.
    EXPECT_FALSE(doc->DoSave(m_dir.filePath("no/such/folder/x.grb")));
    ASSERT_EQ(User().Asked().size(), 1u);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_EQ(Bytes(path), Bytes(Sample("Bracket.grb")));
}

TEST_F(DocumentsTest, AReadOnlyDrawingIsSavedUnderAnotherName) {
    const QString path = m_dir.filePath("locked.grb");
    Write(path, Bytes(Sample("Bracket.grb")));
    ::chmod(QFile::encodeName(path).constData(), 0444);
    CVek32Doc* doc = nullptr;
    {
        // Permission bits do not stop the superuser, so the file is opened as an ordinary user.
        // The change of user ends with this block, before the copy is saved.
        const OrdinaryUser user({m_dir.path(), path});
        if (!user.active())
            GTEST_SKIP() << "cannot become an ordinary user, and the superuser writes every file";
        doc = Open(path);
    }
    ASSERT_NE(doc, nullptr);
    // Asked after the ordinary user's scope has ended, so the document has to remember what it
    // found when it was opened.
    EXPECT_TRUE(doc->IsReadOnly());
    doc->SetModifiedFlag();
    User().QueueFile(m_dir.filePath("copy.grb"));
    ASSERT_TRUE(doc->DoFileSave());
    // One file question shows that DoFileSave went to the chooser instead of trying the read-only
    // path.
    ASSERT_EQ(User().AskedFiles().size(), 1u);
    EXPECT_EQ(doc->GetPathName(), m_dir.filePath("copy.grb"));
    EXPECT_FALSE(doc->IsReadOnly());
    EXPECT_EQ(Bytes(path), Bytes(Sample("Bracket.grb")));
}

TEST_F(DocumentsTest, ClosingTheFrameOfAModifiedDrawingAsksFirst) {
    const struct {
        platform::DialogResult answer;
        bool closed;
        bool saved;
    } cases[] = {
        {platform::DialogResult::Cancel, false, false},
        {platform::DialogResult::No, true, false},
        {platform::DialogResult::Yes, true, true},
    };
    for (const auto& c : cases) {
        // The same file is written afresh in each round, since the round that answers Yes changes
        // it.
        const QString path = m_dir.filePath("closing.grb");
        Write(path, Bytes(Sample("Bracket.grb")));
        CVek32Doc* doc = Open(path);
        ASSERT_NE(doc, nullptr);
        doc->GetDrawing().addElement(0, {}, DrawingLine{{0, 0}, {10, 10}});
        User().QueueAnswer(c.answer);
        m_frame.activeChild()->send(ui::msg::Close);
        QApplication::processEvents();
        EXPECT_EQ(m_manager.GetDocuments().empty(), c.closed) << int(c.answer);
        EXPECT_EQ(Tabs(), c.closed ? 0 : 1);
        // Whether a save took place is judged by the bytes on disk: they differ from the sample
        // only if the added line was written.
        EXPECT_EQ(Bytes(path) != Bytes(Sample("Bracket.grb")), c.saved);
        ASSERT_FALSE(User().Asked().empty());
        EXPECT_EQ(User().Asked().back().caption, QCoreApplication::applicationName()); // not "Save As"
        // The Cancel round leaves its document open. Closing it here makes the next round read the
        // file again instead of bringing this document forward.
        m_manager.CloseAllDocuments();
        QApplication::processEvents();
    }
}

TEST_F(DocumentsTest, ATabsCloseButtonAsksOnceAndClosesOnlyItsOwnTab) {
    ui::TabClient strip;
    ASSERT_TRUE(strip.attach(&m_frame, ui::tabflag::CloseButton));
    m_frame.mainWidget()->show();
    const QString path = m_dir.filePath("closing.grb");
    Write(path, Bytes(Sample("Bracket.grb")));
    CVek32Doc* modified = Open(path);
    CVek32Doc* other = Open(Sample("Plan.grb"));
    ASSERT_TRUE(modified && other);
    modified->GetDrawing().addElement(0, {}, DrawingLine{{0, 0}, {10, 10}});
    QApplication::processEvents();
    // The close signal below names a tab by its index, so the test first makes sure that tab 0
    // belongs to the modified drawing.
    ASSERT_EQ(strip.childAt(0), m_manager.GetFirstDocTemplate()->GetFrames(modified).front());

    User().QueueAnswer(platform::DialogResult::Cancel);
    // Emitting the signal stands for a click on the tab's close button.
    emit strip.tabBar()->tabCloseRequested(0);
    QApplication::processEvents();
    EXPECT_EQ(User().Asked().size(), 1u);
    EXPECT_EQ(Tabs(), 2);

    User().QueueAnswer(platform::DialogResult::No);
    User().QueueAnswer(platform::DialogResult::Cancel); // for a second question, if one came
    emit strip.tabBar()->tabCloseRequested(0);
    QApplication::processEvents();
    // Asked keeps the questions of the whole test: one from the cancelled close and one from this,
    // so 2 means that no question came twice.
    EXPECT_EQ(User().Asked().size(), 2u);
    EXPECT_EQ(Tabs(), 1);
    // Plan.grb was opened last, so a close that went to the active document instead of the clicked
    // tab would show up here.
    EXPECT_EQ(m_manager.GetDocuments(), std::vector<ui::Document*>{other});
    EXPECT_EQ(Bytes(path), Bytes(Sample("Bracket.grb")));
}

TEST_F(DocumentsTest, ClosingOneOfTwoFramesKeepsTheDocument) {
    CVek32Doc* doc = Open(Sample("Plan.grb"));
    ASSERT_NE(doc, nullptr);
    ui::DocTemplate* docTemplate = doc->GetDocTemplate();
    ASSERT_NE(docTemplate->CreateNewFrame(doc), nullptr);
    ASSERT_EQ(Tabs(), 2);
    EXPECT_EQ(doc->GetViews().size(), 2u);
    // Makes the drawing modified; otherwise the missing question at the end would prove nothing
    // about the second frame.
    doc->GetDrawing().addElement(0, {}, DrawingLine{{0, 0}, {5, 5}});

    m_frame.activeChild()->send(ui::msg::Close);
    QApplication::processEvents();
    EXPECT_EQ(Tabs(), 1);
    EXPECT_EQ(doc->GetViews().size(), 1u);
    EXPECT_EQ(m_manager.GetDocuments(), std::vector<ui::Document*>{doc});
    EXPECT_TRUE(User().Asked().empty()); // not the last frame: nothing to ask
}

// The link check names each fragment's drawing that is gone or no longer a drawing, and only those.
TEST_F(DocumentsTest, CheckingLinksNamesTheBrokenOnes) {
    CVek32Doc* doc = New();
    ASSERT_NE(doc, nullptr);
    const QString gone = m_dir.filePath("gone.grb"), spoilt = m_dir.filePath("spoilt.grb");
    for (const QString& path : {gone, spoilt})
        Write(path, serializeGrb(readGrbFile(Sample("Flange.grb")).content.value()));

    EXPECT_EQ(doc->CheckLinks(), 0);
    for (const QString& path : {Sample("Flange.grb"), gone, spoilt})
        ASSERT_TRUE(PlaceFragment(*doc, 0, path, DrawingPoint{10, 10}));
    EXPECT_EQ(doc->CheckLinks(), 0);

    // Both files had to be whole drawings while they were placed, so they are spoilt only now: one
    // is removed, the other overwritten.
    ASSERT_TRUE(QFile::remove(gone));
    Write(spoilt, "not a drawing");
    EXPECT_EQ(doc->CheckLinks(), 2);

    const std::vector<platform::MessageBoxRequest>& asked = User().Asked();
    // Each of the three checks shows one message, so the entries stand in the order of the calls:
    // no links, all in place, two broken.
    ASSERT_EQ(asked.size(), 3u);
    EXPECT_EQ(asked[0].text, "This drawing links no other files.");
    EXPECT_EQ(asked[1].text, "All 3 linked files are in place.");
    EXPECT_EQ(asked[2].icon, platform::MessageIcon::Warning);
    EXPECT_TRUE(asked[2].text.contains(gone + ": the file is missing"));
    EXPECT_TRUE(asked[2].text.contains(spoilt + ": the file is not a whole drawing"));
    EXPECT_FALSE(asked[2].text.contains("Flange.grb"));
}

} // namespace

// Undo and redo of a drawing: whole blocks, and the menu entry naming the next step.
TEST(UndoCommandsTest, ABlockUndoesWholeAndTheEntryNamesTheNextStep) {
    CVek32Doc document;
    Drawing& drawing = document.GetDrawing();
    // Starts from a single empty page, so that the element counts below are known: one line alone,
    // then a block of two.
    drawing = Drawing(DrawingContent{.pages = {DrawingPage{.name = "A"}}});
    drawing.addElement(0, {}, DrawingLine{{0, 0}, {1, 0}});
    drawing.beginUndoBlock("Frame");
    drawing.addElement(0, {}, DrawingLine{{0, 0}, {0, 1}});
    drawing.addElement(0, {}, DrawingCircle{{0, 0}, 2});
    drawing.endUndoBlock();

    ui::CommandUpdate entry(1115);
    entry.inMenu = true;
    entry.currentText = QStringLiteral("&Undo\tCtrl+Z");
    QStringList names;
    // The names come newest first. The entry's text takes the name of the next step and loses the
    // part from the tab on, so "&Undo\tCtrl+Z" becomes "&Undo Frame".
    update_undo(&names, &document, &entry);
    EXPECT_TRUE(entry.enabled());
    EXPECT_EQ(entry.text(), QStringLiteral("&Undo Frame"));
    EXPECT_EQ(names, QStringList({"Frame", "Add element"}));

    EXPECT_EQ(undo_group(&document, 1), 1);
    EXPECT_EQ(drawing.page(0).elements.size(), 1u); // both of the block went
    // Hands the entry its own last text, as a menu opened again would. The result must not grow
    // into "&Undo Frame Add element".
    entry.currentText = *entry.text();
    update_undo(nullptr, &document, &entry);
    EXPECT_EQ(entry.text(), QStringLiteral("&Undo Add element")); // the earlier name is replaced

    ui::CommandUpdate button(1117); // a bar button keeps its own text
    update_redo(nullptr, &document, &button);
    EXPECT_TRUE(button.enabled());
    EXPECT_FALSE(button.text());

    // Five steps are asked for but one is left, so the return value is the number really undone.
    EXPECT_EQ(undo_group(&document, 5), 1);
    update_undo(nullptr, &document, &entry);
    EXPECT_FALSE(entry.enabled());
    EXPECT_EQ(entry.text(), QStringLiteral("&Undo"));
    // Both steps come back, the single line and then the block: 1 + 2 = 3 elements.
    EXPECT_EQ(redo_group(&document, 2), 2);
    EXPECT_EQ(drawing.page(0).elements.size(), 3u);
    EXPECT_EQ(undo_group(nullptr, 1), 0);
}

TEST(OpenFileStartFolder, TheActiveDrawingsFolderElseTheShippedSamples) {
    // The folder is taken from the path's text, so the file need not exist; an empty path stands
    // for no active drawing.
    EXPECT_EQ(OpenFileStartFolder("/work/parts/bracket.grb"), "/work/parts");
    EXPECT_EQ(OpenFileStartFolder({}), platform::AppendProgramPath(kSamplesFolder));
}

// The way to the 3D module is never missing and always says what the session's 3D module says.
TEST(ThreeDGateway, IsNeverMissingAndAgreesWithTheSessionsModule) {
    // `loaded` stands for a module that is present but brings no 3D operations; `operations`
    // counts its startups, to show which object a call reached.
    struct LoadedModule : ZRKernelModule {
        bool IsPresent() const override { return true; }
        int Kind() const override { return 2; }
    } loaded;
    struct Operations : ZR3DGateway {
        int started = 0;
        void OnStartup() override { ++started; }
    } operations;
    GlobalContainer& session = GlobalContainer::Instance();
    // Three things must hold together after each change: the gateway is not null, it reports the
    // same presence as the session's module, and Get3DGateway is non-null exactly when that module
    // is present.
    const auto agrees = [&session] {
        ZR3DGateway* gateway = CZRComMan_Is3D::GetIs3D();
        return gateway && gateway->IsPresent() == session._3DModule()->IsPresent() &&
               (Get3DGateway() != nullptr) == gateway->IsPresent();
    };

    // The container is one for the whole process, so the test first brings it to a known state
    // without a module.
    session.DetachModule(ZRModuleSlot::ThreeD);
    EXPECT_TRUE(agrees());
    EXPECT_EQ(Get3DGateway(), nullptr);
    CZRComMan_Is3D::GetIs3D()->OnStartup(); // nothing there: nothing happens

    session.AttachModule(ZRModuleSlot::ThreeD, &loaded); // a module without operations of its own
    EXPECT_TRUE(agrees());
    // The gateway has to pass on the kind of the attached module, 2, even though no operations
    // were set.
    EXPECT_EQ(CZRComMan_Is3D::GetIs3D()->Kind(), 2);

    Set3DGateway(&operations);
    EXPECT_TRUE(agrees());
    EXPECT_EQ(CZRComMan_Is3D::GetIs3D(), &operations);
    CZRComMan_Is3D::GetIs3D()->OnStartup();
    EXPECT_EQ(operations.started, 1);

    // Another module replaces it: its operations are no longer asked.
    session.AttachModule(ZRModuleSlot::ThreeD, &loaded);
    EXPECT_TRUE(agrees());
    EXPECT_NE(CZRComMan_Is3D::GetIs3D(), &operations);
    // The session outlives this test, so the gateway is cleared before the local structs go out of
    // scope.
    Set3DGateway(nullptr);
    EXPECT_TRUE(agrees());
    EXPECT_FALSE(CZRComMan_Is3D::GetIs3D()->IsPresent());
}

TEST_F(DocumentsTest, TheActiveViewIsTheActiveDrawingsAndNewWindowAddsOne) {
    EXPECT_EQ(ZRGetActiveView(), nullptr);
    CVek32Doc* doc = Open(Sample("Bracket.grb"));
    ASSERT_NE(doc, nullptr);
    ASSERT_EQ(doc->GetViews().size(), 1u);
    EXPECT_EQ(ZRGetActiveView(), doc->GetViews().front());

    // A further window: a second view, the frames numbered, the new one active.
    ASSERT_NE(new_window(doc), nullptr);
    ASSERT_EQ(doc->GetViews().size(), 2u);
    // The new view is the last in the document's list, so back() is the one that was just added.
    EXPECT_EQ(ZRGetActiveView(), doc->GetViews().back());
    std::vector<QString> titles;
    for (ui::DocChildFrame* frame : m_manager.GetFirstDocTemplate()->GetFrames(doc))
        titles.push_back(frame->text());
    EXPECT_EQ(titles, (std::vector<QString>{"Bracket.grb:1", "Bracket.grb:2"}));
    EXPECT_EQ(new_window(nullptr), nullptr);

    // A send reaches the window's own handling; without a window nothing is sent.
    EXPECT_EQ(OstrelSafeSendMessage(&m_frame, ui::msg::MdiGetActive), m_frame.activeChild()->handle());
    // The helper takes a null window and answers 0, so callers need no test of their own.
    EXPECT_EQ(OstrelSafeSendMessage(nullptr, ui::msg::MdiGetActive), 0);
}

TEST_F(DocumentsTest, LibraryRequestsInsertFragmentsOneUndoStepEach) {
    CVek32Doc* doc = Open(Sample("Plan.grb"));
    ASSERT_NE(doc, nullptr);
    auto* view = dynamic_cast<CZRTabView*>(m_frame.activeChild()->activeView());
    ASSERT_NE(view, nullptr);
    const ui::MsgId request = ui::registerMessage(QStringLiteral("WM_ZRCOMMAND"));
    // Counts through the document at each call, since insertions and undos change the page's
    // elements.
    const auto count = [&] { return doc->GetDrawing().page(0).elements.size(); };
    const std::size_t before = count();
    const std::size_t flange = readGrbFile(Sample("Flange.grb")).content->pages.front().elements.size();

    CFragmentPath fragment;
    fragment.fullPath = Sample("Flange.grb");
    // The second way: at the fragment's own place, at once.
    view->send(request, fragment_request::InsertSecond, 0, &fragment);
    EXPECT_EQ(count(), before + flange);
    // The last element has the same geometry as the last one in the file, so the fragment went in
    // without being moved.
    EXPECT_EQ(doc->GetDrawing().page(0).elements.back().geometry,
              readGrbFile(Sample("Flange.grb")).content->pages.front().elements.back().geometry);
    // A single undo brings back the old count, so the elements of the fragment form one undo step.
    doc->GetDrawing().undo();
    EXPECT_EQ(count(), before);

    // The first way waits for a picked point; a right click gives it up.
    view->send(request, fragment_request::Insert, 0, &fragment);
    // The request only starts a command; nothing is inserted until a point arrives.
    ASSERT_NE(view->GetCommand(), nullptr);
    view->send(ui::msg::RButtonDown, 0, 0, ViewPoint{0, {10, 10}});
    EXPECT_EQ(view->GetCommand(), nullptr);
    EXPECT_EQ(count(), before);
    view->send(request, fragment_request::Insert, 0, &fragment);
    view->send(ui::msg::LButtonDown, 0, 0, ViewPoint{0, {100, 50}});
    EXPECT_EQ(view->GetCommand(), nullptr);
    ASSERT_EQ(count(), before + flange);
    // Compares bounding boxes, which works for whatever kind of element comes last. The point
    // (100, 50) is added to the fragment's own coordinates, so a left edge at 20 would move to
    // 120.
    const BoundingBox moved = boundingBox(doc->GetDrawing().page(0).elements.back().geometry);
    const BoundingBox own =
        boundingBox(readGrbFile(Sample("Flange.grb")).content->pages.front().elements.back().geometry);
    EXPECT_DOUBLE_EQ(moved.minX, own.minX + 100);
    EXPECT_DOUBLE_EQ(moved.minY, own.minY + 50);
    doc->GetDrawing().undo();
    EXPECT_EQ(count(), before);

    // A selection is kept as a copy; a file that is not a drawing changes nothing and says why.
    CFragmentPath selected = fragment;
    selected.libraryReference = QStringLiteral("<Parts>Flange.grb");
    view->send(request, fragment_request::Selected, 0, &selected);
    // The sender's struct is emptied after the call; a view that had kept only its address would
    // now show an empty path.
    selected.fullPath.clear();
    EXPECT_EQ(view->SelectedFragment().libraryReference, "<Parts>Flange.grb");
    EXPECT_EQ(view->SelectedFragment().fullPath, Sample("Flange.grb"));
    Write(m_dir.filePath("bad.grb"), "not a drawing");
    fragment.fullPath = m_dir.filePath("bad.grb");
    view->send(request, fragment_request::InsertSecond, 0, &fragment);
    EXPECT_EQ(count(), before);
    // The one question comes from the bad file; the insertions, the cancelled pick and the
    // selection before it asked nothing.
    EXPECT_EQ(User().Asked().size(), 1u);
}

TEST(RulerTickStep, TicksStayApartAtEveryScale) {
    const struct {
        double pixelsPerMm;
        double step;
    } cases[] = {{100, 0.1}, {40, 0.2}, {12, 0.5},   {6, 1},       {3, 2},
                 {1.5, 5},   {1, 10},   {0.05, 200}, {1e-6, 10000}};
    // The step is the smallest of the series 1, 2, 5, 10 and so on whose ticks stand at least 6
    // pixels apart. At 1.5 pixels per mm a step of 2 gives 3 pixels and 5 gives 7.5, so 5 is
    // taken; at 12 a step of 0.5 gives exactly 6, which is enough. The last case shows the upper
    // limit: 10000 is returned although its ticks are only 0.01 pixel apart.
    for (const auto& c : cases)
        EXPECT_EQ(RulerTickStep(c.pixelsPerMm, 6), c.step) << c.pixelsPerMm;
}
