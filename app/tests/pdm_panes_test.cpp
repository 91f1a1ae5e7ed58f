// The PDM panes in the running program with the folder-backed PDM product: its controls in the
// panes, the product's six messages, the explorer's open command and the assembly pane's cache.
#include "app/tests/folder_pdm_program.h"
#include "library/clipart_view.h"
#include "platform/core/texts.h"

namespace {

// Compared with the message box as a whole, so the product's own wording has to arrive unchanged.
const QString kRefused = QString::fromUtf16(u"Недопустимый способ вставки фрагмента");

class PdmPanes : public FolderPdmProgram {};

} // namespace

TEST_F(PdmPanes, InPdmModeEachPaneHostsItsKindsControlOnce) {
    // Added before the panes exist, so the favourites control finds it when it is first filled and
    // needs no refresh. The row is checked near the end of the test.
    m_pdm->Favourites() << "Parts/Flange.grb";
    PdmModeOn();
    // A title of 0 and an empty row skip those two checks. The search pane, 1015, uses both.
    const struct {
        unsigned pane;
        unsigned title;
        const char* row; // a row the control lists ("" none)
    } cases[] = {
        {1012, 42155, "Parts/"},
        {1013, 42154, "Plan.grb"},
        {1014, 42156, ""},
        {1015, 0, ""},
    };
    for (const auto& c : cases) {
        Show(c.pane);
        CCartulaFrame* frame = Frame(c.pane);
        ASSERT_TRUE(frame) << c.pane;
        ui::Window* control = frame->ControlWindow();
        ASSERT_TRUE(control && control->isWindow()) << c.pane;
        EXPECT_EQ(control->widget()->parentWidget(), frame->widget());
        // Two pixels are left free on each side for the frame's edge: a frame of 300 by 200 holds
        // a control of 296 by 196 at (2, 2).
        EXPECT_EQ(control->widget()->geometry(), frame->widget()->rect().adjusted(2, 2, -2, -2));
        if (c.title)
            EXPECT_EQ(Panes().findPane(c.pane)->title(), platform::LoadText(c.title)) << c.pane;
        if (*c.row)
            EXPECT_TRUE(Row(ListIn(control), c.row)) << c.pane;
        EXPECT_FALSE(Panes().images().icon(c.pane).isNull()) << "the product's icon, pane " << c.pane;
        // A second show and a refresh make no second control.
        frame->send(ui::msg::ShowWindow, 1);
        // The first show has already made the control. Comparing the pointer afterwards shows that
        // it was kept, not replaced by an equal one.
        frame->Refresh();
        EXPECT_EQ(frame->ControlWindow(), control);
    }
    // The search control lists what its field finds.
    auto* field = Frame(1015)->ControlWindow()->widget()->findChild<QLineEdit*>("search");
    ASSERT_TRUE(field);
    // No Enter follows; changing the field's text is enough for the list to be filled.
    field->setText("flange");
    EXPECT_TRUE(Row(ListIn(Frame(1015)->ControlWindow()), "Parts/Flange.grb"));
    EXPECT_TRUE(Row(ListIn(Frame(1014)->ControlWindow()), "Parts/Flange.grb")) << "the favourites";

    // PDM mode off: the controls go, and the message ids are fetched again.
    GlobalContainer::Instance().Application()->SetCartulaMode(false);
    // The controls and the ids go together. An id reads 0 until it is fetched again, which the
    // second check relies on.
    EXPECT_EQ(Frame(1012)->ControlWindow(), nullptr);
    EXPECT_EQ(CCartulaFrame::MessageIds()[1], 0u);
}

TEST_F(PdmPanes, APaneShowsASunkenEdgeAroundItsControlOrAloneWhenEmpty) {
    PdmModeOn();
    Show(1013);
    Show(1019); // no drawing: the assembly pane has no control
    const struct {
        unsigned pane;
        bool control;
    } cases[] = {{1013, true}, {1019, false}};
    for (const auto& c : cases) {
        QWidget* area = m_app.MainFrame()->GetPaneWindow(c.pane)->widget();
        // The minimum size keeps the sampled edge lines apart and the middle pixel inside them, so
        // a collapsed pane cannot pass by accident.
        ASSERT_TRUE(area && area->width() > 8 && area->height() > 8) << c.pane;
        // Grabbing draws the widget together with its children, so a control that covered the edge
        // would show up in the pixels.
        const QImage shown = area->grab().toImage();
        const QColor window = area->palette().color(QPalette::Base);
        const int right = shown.width() - 1, bottom = shown.height() - 1;
        // Sunken: dark above and left, light below and right, on both of its two lines.
        for (int line : {0, 1}) {
            // Samples are taken at half the height and half the width, away from the corners where
            // the dark and light sides meet. For a width of 100 the columns are 0 and 99, then 1
            // and 98.
            const QColor topLeft = shown.pixelColor(line, shown.height() / 2);
            const QColor bottomRight = shown.pixelColor(right - line, shown.height() / 2);
            EXPECT_NE(topLeft, window) << c.pane << ", line " << line;
            EXPECT_LT(topLeft.lightness(), bottomRight.lightness()) << c.pane << ", line " << line;
            EXPECT_EQ(shown.pixelColor(shown.width() / 2, line), topLeft) << c.pane << ", the top edge";
            EXPECT_EQ(shown.pixelColor(shown.width() / 2, bottom - line), bottomRight) << c.pane;
        }
        // With a control the middle pixel belongs to the control and may have any colour, so only
        // the empty pane is checked there.
        if (!c.control)
            EXPECT_EQ(shown.pixelColor(shown.width() / 2, shown.height() / 2), window) << "an empty pane";
    }
}

TEST_F(PdmPanes, WithoutThePdmLayerThePaneAsksTheProductForItsControl) {
    ASSERT_FALSE(Tessel().IsIntegrationOn());
    CCartulaFrame* desktop = Frame(1013);
    ASSERT_TRUE(desktop);
    // PDM mode stays off for the whole test. That the pane is available after the show is
    // therefore due to its control alone.
    EXPECT_FALSE(desktop->IsAvailable()) << "no control yet, no PDM mode";
    Show(1013);
    ASSERT_TRUE(desktop->ControlWindow());
    EXPECT_TRUE(desktop->IsAvailable());
    EXPECT_TRUE(Row(ListIn(desktop->ControlWindow()), "Plan.grb"));
    EXPECT_EQ(desktop->GetTitle(), QString::fromUtf16(u"Рабочий стол"));
    EXPECT_NE(CCartulaFrame::MessageIds()[0], 0u);
    // Destroying this control also resets the message ids to 0, so they are tied to the life of
    // the control and not only to PDM mode.
    desktop->DestroyControl();
    EXPECT_EQ(desktop->ControlWindow(), nullptr);
    EXPECT_EQ(CCartulaFrame::MessageIds()[0], 0u);
}

TEST_F(PdmPanes, ARepositoryDrawingGoesIntoTheActiveDrawingOrOpensWithoutOne) {
    PdmModeOn();
    Show(1013);
    QListWidget* desktop = ListIn(Frame(1013)->ControlWindow());

    // Without an active drawing it opens, bound to its PDM document for this open only.
    Act(desktop, "Plan.grb", "double click");
    ASSERT_EQ(Drawings().size(), 1u);
    CVek32Doc* plan = Drawings().front();
    EXPECT_EQ(plan->GetPathName(), m_tmp.filePath("local/Plan.grb"));
    EXPECT_EQ(plan->GetCartulaHandle(), m_pdm->HandleOf("Plan.grb"));
    // The handle for the next open is shared state outside the drawing. Left set, it could bind a
    // later, unrelated drawing to Plan.grb.
    EXPECT_TRUE(ZRCartulaAPI::Instance().NextOpenHandle().isNull());

    // With one, the fragment waits for its point and goes in as one element.
    Show(1014);
    m_pdm->Favourites() << "Parts/Flange.grb";
    // The favourite was added after the pane had been shown, so the list has to be filled again
    // before the row can be double-clicked.
    Frame(1014)->RefreshControl();
    // Counted before the double click, because the fragment enters the page only when the click at
    // (100, 50) gives the waiting command its point.
    const std::size_t before = plan->GetDrawing().page(0).elements.size();
    Act(ListIn(Frame(1014)->ControlWindow()), "Parts/Flange.grb", "double click");
    CZRTabView* view = ViewOf(*plan);
    ASSERT_NE(view->GetCommand(), nullptr);
    view->send(ui::msg::LButtonDown, 0, 0, ViewPoint{0, {100, 50}});
    EXPECT_GT(plan->GetDrawing().page(0).elements.size(), before);
    EXPECT_EQ(Drawings().size(), 1u) << "inserted, not opened";

    // A way of insertion the product refuses: its text, nothing sent.
    m_pdm->RefuseInsertKind(2);
    // Both calls are needed: the one before makes the product refuse kind 2, and this one makes it
    // the kind the insertion asks for.
    m_pdm->SetInsertKind(2);
    const std::size_t inserted = plan->GetDrawing().page(0).elements.size();
    Act(desktop, "Plan.grb", "Insert into the drawing");
    ASSERT_FALSE(User().Asked().empty());
    EXPECT_EQ(User().Asked().back().text, kRefused);
    // The command of the earlier insertion has ended by now, so a command found here could only
    // come from the refused one.
    EXPECT_EQ(view->GetCommand(), nullptr);
    EXPECT_EQ(plan->GetDrawing().page(0).elements.size(), inserted);
}

TEST_F(PdmPanes, ADocumentWhoseFileCannotBeHadIsNotOpenedAndTheBindingIsCleared) {
    PdmModeOn();
    Show(1013);
    // The fault lies in fetching the file, after the row has been chosen, so the command stops
    // with a handle already in play; the last check of this part shows it cleared.
    m_pdm->FailAt("GetDocumentFile");
    const std::size_t asked = User().Asked().size();
    Act(ListIn(Frame(1013)->ControlWindow()), "Plan.grb", "double click");
    EXPECT_TRUE(Drawings().empty());
    ASSERT_EQ(User().Asked().size(), asked + 1) << "the product's fault is reported";
    EXPECT_TRUE(User().Asked().back().text.contains("GetDocumentFile"));
    EXPECT_TRUE(ZRCartulaAPI::Instance().NextOpenHandle().isNull());
    // A file the product gives but that is no drawing: the open fails, the binding goes all the same.
    m_pdm->Heal();
    QFile bad(Repository("Bad.grb"));
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a drawing");
    // The data may sit in the QFile's buffer until the close, and the program reads the file while
    // this object is still in scope.
    bad.close();
    // The list was filled before Bad.grb existed, so without this refresh there would be no row to
    // act on.
    Frame(1013)->RefreshControl();
    Act(ListIn(Frame(1013)->ControlWindow()), "Bad.grb", "double click");
    EXPECT_TRUE(Drawings().empty());
    EXPECT_TRUE(ZRCartulaAPI::Instance().NextOpenHandle().isNull());
}

TEST_F(PdmPanes, ClosingADocumentsDrawingsSavesFirstAndStopsWhenASaveIsRefused) {
    PdmModeOn();
    Show(1013);
    QListWidget* desktop = ListIn(Frame(1013)->ControlWindow());
    Act(desktop, "Plan.grb", "double click");
    // The copy lies outside both the repository and the local folder and opens without a handle,
    // which makes it a drawing the product does not manage.
    QFile::copy(Sample("Flange.grb"), m_tmp.filePath("Own.grb"));
    CVek32Doc* own = Open(m_tmp.filePath("Own.grb"));
    ASSERT_EQ(Drawings().size(), 2u);
    ASSERT_TRUE(own && own->GetCartulaHandle().isNull());

    // Message 4 needs a document; with one only its drawings close.
    Act(desktop, "", "Close its drawings");
    EXPECT_EQ(Drawings().size(), 2u);
    Act(desktop, "Plan.grb", "Close its drawings");
    // Events are run before counting, so that a close which finishes in the event loop has taken
    // effect.
    QApplication::processEvents();
    ASSERT_EQ(Drawings().size(), 1u);
    EXPECT_EQ(Drawings().front(), own);

    // Message 3 without a document closes the drawings the product does not manage, asking first.
    own->SetModifiedFlag(true);
    // Cancel keeps the drawing open and still modified, so the second attempt asks again. No then
    // closes it without saving.
    User().QueueAnswer(platform::DialogResult::Cancel);
    Act(desktop, "", "Close all other drawings");
    EXPECT_EQ(Drawings().size(), 1u) << "the refused save stops the walk";
    User().QueueAnswer(platform::DialogResult::No);
    Act(desktop, "", "Close all other drawings");
    QApplication::processEvents();
    EXPECT_TRUE(Drawings().empty());
}

TEST_F(PdmPanes, AFolderOpensInABrowserWindowAndTheMessagesShowTheirPane) {
    PdmModeOn();
    Show(1012);
    QListWidget* repository = ListIn(Frame(1012)->ControlWindow());
    Act(repository, "Parts/", "double click");
    CClipartView* browser = nullptr;
    // The views form a linked list from Head() through Next(). The folder's window is recognised
    // by its mode, as the list can hold other views too.
    for (CClipartView* v = CClipartView::Head(); v; v = v->Next())
        if (v->mode == CClipartView::ModePdmFolder)
            browser = v;
    ASSERT_TRUE(browser);
    ASSERT_TRUE(browser->hostedWindow);
    EXPECT_EQ(browser->GetTitle(), "Parts");
    QListWidget* inFolder = ListIn(browser->hostedWindow);
    EXPECT_TRUE(Row(inFolder, "Parts/Flange.grb"));

    // The browser answers the same messages: a drawing opens from it.
    Act(inFolder, "Parts/Flange.grb", "double click");
    ASSERT_EQ(Drawings().size(), 1u);
    // The handle is that of the path from the repository's root, although the browser window shows
    // only the "Parts" folder.
    EXPECT_EQ(Drawings().front()->GetCartulaHandle(), m_pdm->HandleOf("Parts/Flange.grb"));
    // "Show the pane" brings back a closed pane, of a frame and of a browser window.
    Panes().closePane(Panes().findPane(1012));
    Act(repository, "Parts/", "Show the pane");
    EXPECT_FALSE(Panes().findPane(1012)->isClosed());
    // The browser has no fixed pane id such as 1012, so its pane is looked up from the window
    // itself.
    Panes().closePane(GetWindowDockingPane(browser));
    Act(inFolder, "Parts/Flange.grb", "Show the pane");
    EXPECT_FALSE(GetWindowDockingPane(browser)->isClosed());
    // A message of value 0 is none of the six.
    const auto windows = [] {
        std::size_t n = 0;
        for (CClipartView* v = CClipartView::Head(); v; v = v->Next())
            ++n;
        return n;
    };
    const std::size_t before = windows();
    // Ids that have not been fetched read 0, so a message numbered 0 must never be taken for one
    // of them. Had it been, a further browser window might have opened.
    Frame(1012)->send(0);
    EXPECT_EQ(windows(), before);
}

TEST_F(PdmPanes, TheExplorerOpensAWorkingCopyInTheDesktopsProgramUnlessTheProductKeepsIt) {
    std::vector<QString> opened;
    // The opener is replaced by one that records the path, so the test starts no desktop program.
    // Returning true reports the file as opened.
    ZRPDMExplorerSelectCommand::Opener() = [&](const QString& path) {
        opened.push_back(path);
        return true;
    };
    PdmModeOn();
    Show(1012);
    QListWidget* repository = ListIn(Frame(1012)->ControlWindow());
    Act(repository, "Plan.grb", "double click");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], m_tmp.filePath("local/Plan.grb"));
    EXPECT_TRUE(Drawings().empty()) << "the explorer's own command, not the insert message";
    // With this on, the same double click on the same row reaches no opener: the count below stays
    // at the 1 of the first click.
    m_pdm->KeepInside(true);
    Act(repository, "Plan.grb", "double click");
    EXPECT_EQ(opened.size(), 1u);
    // The command is run directly here, without a pane, on the local folder as the selected
    // object; it has to decline a folder by returning false.
    ZRPDMExplorerSelectCommand command;
    EXPECT_FALSE(command.Execute(m_pdm->FindRepositoryFolder(m_tmp.filePath("local")).as<ZRPDMProxy>(), {}))
        << "only working copies open";
}

TEST_F(PdmPanes, AProductFaultIsReportedAndLeavesThePaneEmpty) {
    const char* operations[] = {"Desktop", "CreateControl", "GetMessageId"};
    for (const char* operation : operations) {
        // Each round starts from a healed product, so only one operation fails at a time and the
        // message can be put down to it.
        m_pdm->Heal();
        m_pdm->FailAt(operation);
        const std::size_t asked = User().Asked().size();
        // The layer and the mode are taken down and raised again with the fault in place, because
        // a control is made only on the way up; one left from the last round would hide the
        // failure.
        Tessel().SetIntegrationOn(false);
        GlobalContainer::Instance().Application()->SetCartulaMode(false);
        PdmModeOn();
        Show(1013);
        EXPECT_EQ(Frame(1013)->ControlWindow(), nullptr) << operation;
        // Building a pane may meet the fault more than once, so the number of reports is left open
        // here. Handling a single message, further down, must give exactly one.
        EXPECT_GT(User().Asked().size(), asked) << operation;
    }
    // A fault while a message is handled: reported, nothing done.
    m_pdm->Heal();
    // The pane is empty after the last failed round. The refresh makes its control now, before the
    // next fault is set, since the double click needs a list.
    Frame(1013)->Refresh();
    m_pdm->FailAt("GetMessageData");
    const std::size_t asked = User().Asked().size();
    Act(ListIn(Frame(1013)->ControlWindow()), "Plan.grb", "double click");
    EXPECT_TRUE(Drawings().empty());
    EXPECT_EQ(User().Asked().size(), asked + 1);
}

TEST_F(PdmPanes, TheAssemblyPaneKeepsOneControlPerDrawingPath) {
    PdmModeOn();
    Show(1019);
    CCartulaAssemblyWnd* assembly = Assembly();
    ASSERT_TRUE(assembly);
    // These documents are never opened in the program. The pane is driven by calling its handlers
    // directly, and a path is all that tells the documents apart.
    CVek32Doc first, twin, second;
    first.SetPathName(m_tmp.filePath("local/Plan.grb"));
    twin.SetPathName(m_tmp.filePath("local/Plan.grb"));
    second.SetPathName(m_tmp.filePath("local/Other.grb"));

    assembly->OnActiveDocumentChanged(nullptr, &first);
    const auto made = assembly->CurrentControl();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->GetWindow()->widget()->parentWidget(), assembly->widget());
    // A different document object with the same path: the cached control is found by path, so the
    // product is not asked for a second one.
    assembly->OnActiveDocumentChanged(&first, &twin);
    EXPECT_EQ(assembly->CurrentControl().get(), made.get()) << "one path, one control";
    assembly->OnActiveDocumentChanged(&twin, &second);
    ASSERT_TRUE(assembly->CurrentControl());
    EXPECT_NE(assembly->CurrentControl().get(), made.get());
    EXPECT_FALSE(made->GetWindow()->widget()->isVisible()) << "the other drawing's control is hidden";

    // Closing the drawing not shown takes its control and leaves the pane without one.
    assembly->OnDocumentClosed(&first);
    // The control was made for "first" but goes for "twin" as well, since both stand for the one
    // cache entry of their path.
    EXPECT_FALSE(assembly->FindControl(&twin));
    // Although "second" keeps its cached control, none is current after the close. The next switch
    // to it brings the control back.
    EXPECT_FALSE(assembly->CurrentControl());
    EXPECT_TRUE(assembly->FindControl(&second));
    assembly->OnActiveDocumentChanged(nullptr, &second);
    EXPECT_TRUE(assembly->CurrentControl());

    // A drawing without a file has none; a product fault is reported and gives none.
    CVek32Doc unsaved;
    // With an empty path there is nothing to keep a control under, so the pane shows none and
    // reports no error.
    assembly->OnActiveDocumentChanged(&second, &unsaved);
    EXPECT_FALSE(assembly->CurrentControl());
    m_pdm->FailAt("CreateControlFor");
    CVek32Doc third;
    third.SetPathName(m_tmp.filePath("local/Third.grb"));
    const std::size_t asked = User().Asked().size();
    assembly->OnActiveDocumentChanged(&unsaved, &third);
    EXPECT_FALSE(assembly->CurrentControl());
    EXPECT_EQ(User().Asked().size(), asked + 1);
    assembly->ReleaseAllControls();
    EXPECT_FALSE(assembly->FindControl(&second));
}

namespace {
// A product that switches the drawing again while the pane asks it for a drawing's structure.
class ReenteringPdm : public FolderPdm {
public:
    using FolderPdm::FolderPdm;
    // Reached in the middle of a switch, while the pane waits for the drawing's structure. The
    // hook is taken out before it runs, so it fires once and cannot call itself through a nested
    // request.
    ZRPDMHandle<ZRPDMProxy> NomenclatureObjectOf(const QString& path, CartulaHandle handle) const override {
        if (auto again = std::exchange(during, nullptr))
            again();
        return FolderPdm::NomenclatureObjectOf(path, handle);
    }
    // Mutable because the const query above has to clear it.
    mutable std::function<void()> during;
};
} // namespace

TEST_F(PdmPanes, TheAssemblyPaneIgnoresASwitchWhileItSwitches) {
    auto* pdm = new ReenteringPdm(m_tmp.filePath("repository"), m_tmp.filePath("local"));
    // Install takes ownership, so the raw pointer kept above is only for setting the hook. This
    // comes before PDM mode is turned on, so the panes get their controls from the new product.
    ZRCartulaAPI::Install(std::unique_ptr<ZRCartulaAPI>(pdm));
    // The fixture's helpers go through this pointer, which would otherwise still name the product
    // that has just been replaced.
    m_pdm = pdm;
    PdmModeOn();
    Show(1019);
    CCartulaAssemblyWnd* assembly = Assembly();
    CVek32Doc first, inner;
    first.SetPathName(m_tmp.filePath("local/Plan.grb"));
    inner.SetPathName(m_tmp.filePath("local/Inner.grb"));
    // Armed just before the one switch that should trigger it; armed earlier, another request for
    // a structure could have used it up.
    pdm->during = [&] { assembly->OnActiveDocumentChanged(&first, &inner); };
    assembly->OnActiveDocumentChanged(nullptr, &first);
    EXPECT_TRUE(assembly->FindControl(&first));
    // Had the inner switch run, "inner" would now have a cache entry, and the outer switch would
    // have gone on from a state changed under it.
    EXPECT_FALSE(assembly->FindControl(&inner)) << "the switch inside was not made";
    EXPECT_EQ(assembly->CurrentControl().get(), assembly->FindControl(&first).get());
    assembly->ReleaseAllControls();
}
