// Files dropped on the main window and library objects dragged onto it.
#include "app/ostrel_app.h"
#include "frame/main_frame.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/cartula_frame.h"
#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/drop_target.h"
#include "platform/ui/messages.h"
#include "platform/ui/registered_messages.h"
#include "platform/ui/view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMdiArea>
#include <QMimeData>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

QString Sample(const char* name) {
    return platform::AppendProgramPath(QStringLiteral("%1/%2").arg(kSamplesFolder, name));
}

size_t PageElements(CVek32Doc& document) {
    return document.GetDrawing().page(0).elements.size();
}

// In screen coordinates, as a drop reports its point.
QPoint CentreOf(QWidget* widget) {
    return widget->mapToGlobal(widget->rect().center());
}

// Windows of their own stand beside a main window kept small in a corner of the screen.
const QRect kFrameCorner(0, 0, 400, 300);
// The main window ends before x 400 and y 300, so this rectangle lies wholly outside it. Its
// centre, (499, 399), can therefore belong only to the window standing there.
const QRect kBesideFrame(450, 350, 100, 100);

// A PDM product whose working copies may not be opened outside it.
class RefusingPdm : public ZRCartulaAPI {
public:
    // Of the answers given here the tests look only at the context variable: Project with the
    // value P-17 must turn up in the request of a dropped file.
    class Copy : public ZRPDMWorkingCopyProxy {
    public:
        QString GetName() const override { return "copy"; }
        QString GetLocalPath() const override { return {}; }
        void Update(int, int) override {}
        std::map<QString, CartulaContextVariableValue> ReadContextVariables() const override {
            return {{"Project", {"P-17"}}};
        }
    };
    explicit RefusingPdm(QString refused) : m_refused(std::move(refused)) {}
    // Each path counts as a working copy, whatever it is, so the PDM has a say in every file that
    // is dropped.
    ZRPDMHandle<ZRPDMWorkingCopyProxy> FindWorkingCopy(const QString&) const override {
        return ZRPDMHandle<ZRPDMWorkingCopyProxy>(std::make_shared<Copy>());
    }
    bool CanOpenFileFromTessel(const ZRPDMWorkingCopyProxy&) const override { return false; }

private:
    QString m_refused;
};

// A PDM browser pane standing on the screen.
class ShownPdmBrowser : public CCartulaFrame {
public:
    // The widget has no parent and is really shown, so that looking up the window under a screen
    // point can find it.
    ShownPdmBrowser() : CCartulaFrame(0) {
        auto* w = new QWidget;
        attachWidget(w, "CartulaFrame");
        w->setGeometry(kBesideFrame);
        w->show();
    }
};

// Runs the whole program with a real window, because where a file lands is decided by the screen
// position of the drop.
class DropFiles : public ::testing::Test {
protected:
    DropFiles() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
        EXPECT_TRUE(m_app.InitInstance());
        m_app.MainFrame()->widget()->resize(900, 700);
        // Lets the new size take effect before a test computes points from the widgets.
        QApplication::processEvents();
    }
    ~DropFiles() override {
        // Integration and the installed PDM are global and would reach the next test. Integration
        // is switched off first, and the PDM is removed only after the program has ended.
        Tessel().SetIntegrationOn(false);
        m_app.ExitInstance();
        ZRCartulaAPI::Install(nullptr);
        QApplication::processEvents();
    }
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    CVek32Doc* OpenOne(const char* sample) {
        auto* doc = dynamic_cast<CVek32Doc*>(m_app.OpenDocumentFile(Sample(sample)));
        QApplication::processEvents();
        return doc;
    }
    QPoint OnView(CVek32Doc& doc) {
        auto* view = dynamic_cast<CZRTabView*>(doc.GetViews().front());
        return CentreOf(view->Canvas());
    }
    // The middle of the document area is free only as long as no drawing is open, so tests use it
    // before opening one.
    QPoint OnEmptyArea() { return CentreOf(m_app.MainFrame()->mdiArea()); }
    // Sends the drop straight to the main window, with no drag before it, and handles the events
    // it caused before returning.
    void Drop(QStringList files, QPoint at) {
        m_app.MainFrame()->send(ui::msg::DropFiles, 0, 0, ui::DroppedFiles{std::move(files), at});
        QApplication::processEvents();
    }
    size_t Documents() { return m_app.GetDocManager()->GetDocuments().size(); }
    // The file is closed, and so fully written, when the local object goes out of scope.
    QString TempFile(const char* name, const QByteArray& content) {
        QFile file(m_tmp.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        return file.fileName();
    }

    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

TEST_F(DropFiles, OneDrawingOnAViewIsInsertedThereAsOneUndoStep) {
    CVek32Doc* plan = OpenOne("Plan.grb");
    ASSERT_TRUE(plan);
    const size_t before = PageElements(*plan);
    const size_t undoSteps = plan->GetDrawing().undoNames().size();
    Drop({Sample("Flange.grb")}, OnView(*plan));
    EXPECT_EQ(Documents(), 1u);
    // One fragment element: the drawing placed by reference where it was dropped.
    ASSERT_EQ(PageElements(*plan), before + 1);
    // A new element goes to the end of the page; the pointer is null if it is anything but a
    // fragment.
    const auto* placed = std::get_if<DrawingFragment>(&plan->GetDrawing().page(0).elements.back().geometry);
    ASSERT_TRUE(placed);
    EXPECT_EQ(placed->path, Sample("Flange.grb"));
    auto* view = dynamic_cast<CZRTabView*>(plan->GetViews().front());
    // The drop was made at the canvas centre, so the same pixel turned into drawing coordinates is
    // where the fragment's origin must be.
    const auto at = view->PointAt(view->Canvas()->rect().center());
    ASSERT_TRUE(at);
    EXPECT_NEAR(placed->origin.x, at->point.x, 1e-9);
    EXPECT_NEAR(placed->origin.y, at->point.y, 1e-9);
    EXPECT_EQ(plan->GetDrawing().undoNames().size(), undoSteps + 1);
    plan->GetDrawing().undo();
    EXPECT_EQ(PageElements(*plan), before);
    EXPECT_TRUE(User().Asked().empty());
}

TEST_F(DropFiles, ADrawingOnTheEmptyAreaOpensAndTwoOnAViewBothOpen) {
    Drop({Sample("Bracket.grb")}, OnEmptyArea());
    ASSERT_EQ(Documents(), 1u);
    auto* bracket = dynamic_cast<CVek32Doc*>(m_app.GetDocManager()->GetDocuments().front());
    const size_t before = PageElements(*bracket);
    // The number of files decides: a single one would be inserted into the view under it, while
    // two are opened beside it, giving 1 + 2 = 3 drawings.
    Drop({Sample("Flange.grb"), Sample("Plan.grb")}, OnView(*bracket));
    EXPECT_EQ(Documents(), 3u);
    EXPECT_EQ(PageElements(*bracket), before);
}

TEST_F(DropFiles, WhatCannotBeInsertedSaysWhyAndChangesNothing) {
    CVek32Doc* plan = OpenOne("Plan.grb");
    ASSERT_TRUE(plan);
    QDir(m_tmp.path()).mkdir("folder.grb");
    // A folder named like a drawing, a missing file, a picture that cannot be read, an empty
    // drawing and a name of 304 characters, more than the 255 that common file systems allow.
    const QString cases[] = {
        m_tmp.filePath("folder.grb"),
        m_tmp.filePath("missing.grb"),
        TempFile("text.bmp", "not a picture"),
        TempFile("empty.grb", ""),
        m_tmp.filePath(QString(300, 'x') + ".grb"),
    };
    const size_t before = PageElements(*plan);
    for (const QString& path : cases) {
        // The questions pile up over the loop, so each case is measured from its own start and
        // must add exactly one.
        const size_t asked = User().Asked().size();
        Drop({path}, OnView(*plan));
        EXPECT_EQ(User().Asked().size(), asked + 1) << path.toStdString();
        EXPECT_EQ(PageElements(*plan), before) << path.toStdString();
        EXPECT_EQ(Documents(), 1u) << path.toStdString();
    }
    EXPECT_FALSE(plan->IsModified());
}

TEST_F(DropFiles, APdmBrowserTakesItsOwnDropsAndThePdmMayRefuseAnOpen) {
    // The main window is made small so that it does not lie under the browser's centre.
    m_app.MainFrame()->widget()->setGeometry(kFrameCorner);
    ShownPdmBrowser browser;
    QApplication::processEvents();
    Drop({Sample("Bracket.grb")}, CentreOf(browser.widget()));
    EXPECT_EQ(Documents(), 0u);

    ZRCartulaAPI::Install(std::make_unique<RefusingPdm>(Sample("Flange.grb")));
    Tessel().SetIntegrationOn(true);
    // The same drop opens a drawing when no PDM objects, as an earlier test shows, so the refusal
    // is what keeps the count at 0.
    Drop({Sample("Flange.grb")}, OnEmptyArea());
    EXPECT_EQ(Documents(), 0u);
}

// A view that keeps the requests it is sent.
class RecordingView : public ui::View {
public:
    RecordingView() { attachWidget(new QWidget, "View"); }
    // Takes the insert request before the base class sees it, so nothing is inserted. A request
    // without a record is stored as null and still counts; other messages go on as usual.
    bool OnWndMsg(const ui::Message& m, ui::LResult& result) override {
        if (m.id == ui::registerMessage(QStringLiteral("WM_ZRCOMMAND"))) {
            const auto* request = ui::payloadAs<CFragmentPath*>(m);
            requests.push_back(request ? *request : nullptr);
            result = 0;
            return true;
        }
        return ui::View::OnWndMsg(m, result);
    }
    // The view does not own these records. They are read after both drops are over, so a record
    // has to outlive the message that brought it.
    std::vector<CFragmentPath*> requests;
};

TEST_F(DropFiles, EachDropOnAViewHasARecordOfItsOwnWithThePointAndPdmContext) {
    RecordingView view;
    m_app.MainFrame()->widget()->setGeometry(kFrameCorner);
    view.widget()->setGeometry(kBesideFrame);
    view.widget()->show();
    QApplication::processEvents();
    ZRCartulaAPI::Install(std::make_unique<RefusingPdm>(QString()));
    Tessel().SetIntegrationOn(true);
    const QPoint at = CentreOf(view.widget());
    Drop({Sample("Flange.grb")}, at);
    Drop({Sample("Plan.grb")}, at);
    ASSERT_EQ(view.requests.size(), 2u);
    // With one shared record the second drop would overwrite the path and point of the first
    // before its view had used them.
    ASSERT_NE(view.requests[0], view.requests[1]);
    EXPECT_EQ(view.requests[0]->fullPath, Sample("Flange.grb"));
    EXPECT_EQ(QPoint(view.requests[0]->pointX, view.requests[0]->pointY), at);
    EXPECT_EQ(view.requests[0]->contextVariables.at("Project").text, "P-17");
    EXPECT_EQ(view.requests[1]->fullPath, Sample("Plan.grb"));
}

TEST(LibraryDrag, TheFirstOfferedKindDecidesByTheClipboardCount) {
    // One drawing, no libraries and two groups, so each row of the table can be worked out from
    // these counts.
    CClipObj clip;
    clip.files = {"/lib/a.grb"};
    clip.groups.resize(2);
    const struct {
        QStringList formats;
        ui::DropEffect effect;
    } cases[] = {
        {{kDrawingsFormat}, ui::DropEffect::Move},
        {{kLibrariesFormat}, ui::DropEffect::None}, // none dragged
        {{kGroupsFormat}, ui::DropEffect::Move},
        {{kLibrariesFormat, kDrawingsFormat}, ui::DropEffect::Move}, // drawings are asked first
        {{kGroupsFormat, kLibrariesFormat}, ui::DropEffect::None},   // libraries before groups
        {{"text/plain"}, ui::DropEffect::None},
        {{}, ui::DropEffect::None},
    };
    // The order of the offered formats does not matter. With groups and libraries offered,
    // libraries are asked first, and their count of 0 gives None although two groups are there.
    for (const auto& c : cases)
        EXPECT_EQ(LibraryDropEffect(c.formats, clip), c.effect) << c.formats.join(",").toStdString();
}

TEST_F(DropFiles, DraggedLibraryDrawingsOpenAndOtherDataDoesNothing) {
    CClipObj& clip = WSClipObj();
    // The clip object is shared by the whole process, so it is emptied before use and again at the
    // end.
    clip.ClearObject();
    clip.files = {Sample("Bracket.grb"), Sample("Flange.grb")};
    QMimeData other;
    other.setText("text");
    m_app.MainFrame()->OnDrop(other, {});
    EXPECT_EQ(Documents(), 0u);
    // Another process's drag of the same format names its own clip object's drawings.
    QMimeData foreign;
    // Carries the very bytes of a local drag but in a plain data object, so neither the format nor
    // the content can be what makes a drag count as local.
    foreign.setData(kDrawingsFormat, ui::LocalDragData(kDrawingsFormat, 1).data(kDrawingsFormat));
    EXPECT_EQ(m_app.MainFrame()->OnDragOver(foreign, {}), ui::DropEffect::None);
    m_app.MainFrame()->OnDrop(foreign, {});
    EXPECT_EQ(Documents(), 0u);
    const ui::LocalDragData drawings(kDrawingsFormat, 1);
    EXPECT_EQ(m_app.MainFrame()->OnDragOver(drawings, {}), ui::DropEffect::Move);
    m_app.MainFrame()->OnDrop(drawings, {});
    // The drawings come from the clip object, which lists two; the dropped data only says which
    // kind to take.
    EXPECT_EQ(Documents(), 2u);
    clip.ClearObject();
}

} // namespace
