// The view list and the group list in the frame's menus: what they list for the active drawing,
// the icons of their entries and what choosing an entry does.
#include "frame/default_toolbars.h"
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "frame/view_group_lists.h"
#include "kernel_api/documents/kernel_windows.h"
#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/documents/zr_doc_template.h"
#include "kernel_api/documents/zr_tab_view.h"
#include "kernel_api/drawing/tests/views_and_groups.h"
#include "kernel_api/global_container.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/program_icons.h"
#include "platform/ui/command_update.h"

#include <QApplication>
#include <QFile>
#include <QMainWindow>
#include <QMenu>
#include <QPixmap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// An icon of one solid colour, so that reading a single pixel tells which icon an entry was given.
QIcon Swatch(Qt::GlobalColor colour) {
    QPixmap pixmap(16, 16);
    pixmap.fill(colour);
    return QIcon(pixmap);
}

// The program's icon list: a line, a circle and a view icon where the kernel looks for them.
struct Program : OstrelServerAppProxy {
    // Returns whatever document the fixture last set, and null until Open() has run, which is the
    // "no drawing" case.
    CVek32Doc* GetActiveDocument() override { return document; }
    int GetIconCount() override { return int(icons.size()); }
    ZRIconHandle GetIcon(int index) override {
        // Hands out the address of an element in the vector, so the vector must not be resized
        // while a handle is in use; SetUp sizes it once. An index outside the list gives null, and
        // a slot that was never filled gives an empty icon.
        return index >= 0 && index < int(icons.size()) ? &icons[std::size_t(index)] : nullptr;
    }
    CVek32Doc* document = nullptr;
    std::vector<QIcon> icons;
};

struct ListsFixture : ::testing::Test {
    void SetUp() override {
        GetFrameHost() = FrameHost{};
        // The host's answers and the default toolbars are set before the frame is created, and
        // TearDown resets both so that the next test starts from the same state.
        GetFrameHost().EditionCode = [] { return 8u; };
        ResetDefaultToolBars();
        program.icons.resize(programicon::NamedView + 1);
        program.icons[programicon::Circle] = Swatch(Qt::red);
        program.icons[programicon::NamedView] = Swatch(Qt::blue);
        frame = std::make_unique<CMainFrame>();
        ASSERT_TRUE(frame->Create());
        ui::setMainWindow(frame.get());
        frame->mainWidget()->resize(1280, 900);
        frame->mainWidget()->show();
        documents.AddDocTemplate(std::make_unique<CZRDocTemplate>(1));
        // Only the address is registered. The program is a member of the fixture, so TearDown has
        // to unregister it before the fixture goes away.
        GlobalContainer::Instance().RegisterAppProxy(&program);
    }
    void TearDown() override {
        GlobalContainer::Instance().RegisterAppProxy(nullptr);
        // The documents are closed while the frame still exists, and the events this leaves are
        // handled before the frame is destroyed.
        documents.CloseAllDocuments();
        QApplication::processEvents();
        frame.reset();
        ui::setMainWindow(nullptr);
        GetFrameHost() = FrameHost{};
        ResetDefaultToolBars();
    }
    CVek32Doc* Open() {
        // Writes the sample drawing to a temporary file and opens that, so the document comes
        // about by the ordinary route through the template added in SetUp. The result is null if
        // the file did not open as a CVek32Doc.
        QFile file(dir.filePath("lists.grb"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(kViewsAndGroupsDrawing);
        file.close();
        auto* document = dynamic_cast<CVek32Doc*>(documents.OpenDocumentFile(file.fileName()));
        QApplication::processEvents();
        program.document = document;
        return document;
    }
    // The menu popup that holds the list, opened as the user opens it.
    ui::CommandBar* OpenPopupOf(unsigned listId) {
        // The search goes into submenus. The control found there may stand in any popup, and its
        // parent is the popup wanted.
        ui::Control* list = frame->commandBars()->menuBar()->findControl(listId, true);
        if (!list)
            return nullptr;
        // Sends the signal Qt gives just before a menu appears, which makes the list fill itself;
        // no menu is put on the screen. Entries are therefore only as fresh as the last call.
        emit list->parent()->menu()->aboutToShow();
        return list->parent();
    }
    // The captions of the popup's shown controls from the list on.
    static std::vector<std::pair<unsigned, QString>> Shown(const ui::CommandBar& popup) {
        std::vector<std::pair<unsigned, QString>> shown;
        for (int i = 0; i < popup.controlCount(); ++i)
            if (popup.control(i)->isVisible())
                shown.emplace_back(popup.control(i)->id(), popup.control(i)->caption());
        return shown;
    }
    // Asks the frame for the state of a command by the same routing its menus use, so a test sees
    // whether an entry is enabled without drawing it.
    ui::CommandUpdate Update(unsigned id) const {
        ui::CommandUpdate update(id);
        ui::routeUpdate(*frame, update);
        return update;
    }
    ui::ImageManager& Images() { return frame->commandBars()->images(); }

    QTemporaryDir dir;
    Program program;
    std::unique_ptr<CMainFrame> frame;
    CWSDocManager documents;
};

using Entries = std::vector<std::pair<unsigned, QString>>;

} // namespace

TEST_F(ListsFixture, TheViewListShowsTheDrawingsNamedViewsAndAnEntryShowsItsPageAndWindow) {
    ui::CommandBar* popup = OpenPopupOf(CViewListControl::kId);
    ASSERT_TRUE(popup) << "the View menu holds the view list";
    EXPECT_EQ(Shown(*popup), (Entries{{3900, "(no named views)"}})) << "no drawing: the list says so";
    EXPECT_FALSE(Update(3900).enabled());

    CVek32Doc* document = Open();
    ASSERT_TRUE(document);
    auto* view = dynamic_cast<CZRTabView*>(ZRGetActiveView());
    ASSERT_TRUE(view);
    // Opened a second time because the entries from the first opening were made without a drawing.
    popup = OpenPopupOf(CViewListControl::kId);
    EXPECT_EQ(Shown(*popup), (Entries{{3900, "Detail"}, {3901, "Second sheet"}}));
    EXPECT_TRUE(Update(3901).enabled());
    // Two views take ids 3900 and 3901, so 3902 is the first id past the list and must be
    // disabled.
    EXPECT_FALSE(Update(3902).enabled());
    ASSERT_TRUE(Images().hasIcon(3901));
    // The middle pixel of the blue swatch shows that the icon is the one in the NamedView slot.
    EXPECT_EQ(Images().icon(3901).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::blue));
    EXPECT_FALSE(popup->findControl(3901)->action()->icon().isNull()) << "the entry shows it";

    // The second entry is chosen first: the view goes to page 1, and then back to page 0 with the
    // other window. Both the page and the window have to change each time.
    frame->send(ui::msg::Command, 3901);
    EXPECT_EQ(view->GetActivePage(), 1);
    EXPECT_EQ(view->GetGC().GetWindowSet(), (ZRRect{0, 0, 297, 210}));
    frame->send(ui::msg::Command, 3900);
    EXPECT_EQ(view->GetActivePage(), 0);
    EXPECT_EQ(view->GetGC().GetWindowSet(), (ZRRect{40, 40, 60, 60}));

    // An icon the program's list does not hold is taken off the entry; opening again lists
    // each view once.
    program.icons[programicon::NamedView] = QIcon();
    popup = OpenPopupOf(CViewListControl::kId);
    EXPECT_EQ(Shown(*popup).size(), 2u);
    EXPECT_FALSE(Images().hasIcon(3900));
}

TEST_F(ListsFixture, MakingTheViewListRegistersItsEntriesIcons) {
    ASSERT_TRUE(Open());
    ui::CommandBar* popup =
        frame->commandBars()->menuBar()->findControl(CViewListControl::kId, true)->parent();
    // Takes away the icons that were already registered; otherwise the checks below would pass
    // whatever the new control does.
    Images().removeIcon(3900);
    Images().removeIcon(3901);
    ui::Control* made = popup->addControl(ui::ControlType::Button, CViewListControl::kId);
    // Adding a plain button with this id yields the list control, whose creation is what registers
    // the icons. The popup is not opened here.
    ASSERT_TRUE(dynamic_cast<CViewListControl*>(made));
    EXPECT_TRUE(Images().hasIcon(3900));
    EXPECT_TRUE(Images().hasIcon(3901));
}

TEST_F(ListsFixture, TheGroupListNamesTheSelectedElementsGroupsThenTheElementAndEachSelects) {
    CVek32Doc* document = Open();
    ASSERT_TRUE(document);
    // Replaces the document's stored selection outright, in place of clicking in the drawing.
    const auto select = [&](std::vector<ZRObjectID> ids) { document->GetStoreSelection() = std::move(ids); };
    const auto listed = [&] { return Shown(*OpenPopupOf(CGroupListControl::kId)); };

    const Entries none{{9000, "(the selection is in no group)"}};
    select({1});
    EXPECT_EQ(listed(), none) << "an element of no group";
    select({2, 3});
    EXPECT_EQ(listed(), none) << "two elements";
    EXPECT_FALSE(Update(9000).enabled());

    select({2});
    // Element 2 belongs to two groups, which come first, and the element itself is the last entry.
    // The ids run on from 9000 without a gap.
    EXPECT_EQ(listed(), (Entries{{9000, "Bolts"}, {9001, "Frame"}, {9002, "Circle 2"}}));
    for (unsigned id : {9000u, 9001u})
        EXPECT_TRUE(Images().hasIcon(id)) << id;
    ASSERT_TRUE(Images().hasIcon(9002));
    EXPECT_EQ(Images().icon(9002).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red)) << "the circle's";
    EXPECT_FALSE(Update(9003).enabled());

    // "Bolts" holds elements 2 and 3, and "Frame" gives 2 alone. Entry 9002 selects the element
    // and none of its groups.
    const struct {
        unsigned command;
        std::vector<ZRObjectID> selected;
    } picks[] = {{9000, {2, 3}}, {9001, {2}}, {9002, {2}}};
    for (const auto& pick : picks) {
        // Set again before each command, because the entries depend on the selection and the
        // previous pick may have left two elements selected, a state with no groups listed.
        select({2});
        frame->send(ui::msg::Command, pick.command);
        EXPECT_EQ(document->GetStoreSelection(), pick.selected) << pick.command;
    }

    // A deleted member is no longer selected with its group.
    ASSERT_TRUE(document->DeleteElements({3}, 0));
    select({2});
    frame->send(ui::msg::Command, 9000);
    EXPECT_EQ(document->GetStoreSelection(), (std::vector<ZRObjectID>{2}));
}
