/*
 * Exercises clip-art views docked in panes of a frame window, over three libraries of one
 * workspace. Most views are made by Shown, which gives them a window, a pane with the same id and
 * their content; the tests then call methods or send messages and read back the entries, the shown
 * library or folder and the pane's title. Dialogs, menus, add-ons and the repository product are
 * replaced by test doubles, which must be installed before the view needs them. Views keep
 * pointers to libraries and hosted windows, so the order in which things are taken down matters.
 */
#include "kernel_api/documents/application_manager.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/window_messages.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/ca_list_ctrl.h"
#include "library/clipart_view.h"
#include "library/document_properties.h"
#include "library/library_ids.h"
#include "library/tests/pane_frame.h"
#include "library/tool_windows.h"
#include "library/ws_dialogs.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"
#include "platform/ui/docking.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/registered_messages.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QIcon>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// A real drawing, copied into library folders by the test that needs the properties of an actual
// document.
const QString kSample = QStringLiteral(OSTREL_SAMPLE_DIR "/Fasteners/Bolt plate.grb");

// Records the context menu's entries and answers with a chosen command.
struct MenuProxy : OstrelServerAppProxy {
    unsigned TrackPopupMenu(ui::MenuTemplate* menu, unsigned flags, int, int, ui::Window*, const unsigned*,
                            const unsigned* const*, const ZRIconCommandPair*, const QRect*,
                            unsigned) override {
        // Cleared on each call, so ids describes the latest menu alone.
        ids.clear();
        for (const ui::MenuItem& item : menu->items)
            ids.push_back(item.id);
        this->flags = flags;
        // The return value is the chosen command; it stays 0 until a test sets choice.
        return choice;
    }
    std::vector<unsigned> ids;
    unsigned flags = 0;
    unsigned choice = 0;
};

// Libraries 0, 1 and 2 are Bolts, Nuts and Washers, each with a folder of its own in the temporary
// directory; the tests refer to them by index.
struct ClipartFixture : ::testing::Test {
    void SetUp() override {
        ASSERT_TRUE(frame.isWindow());
        ui::setMainWindow(&frame);
        // Registered before a view exists, since the tests send the library notices under this id.
        g_wmWSViewCmd = ui::registerMessage(QStringLiteral("WM_WSVIEWCMD"));
        for (const char* name : {"Bolts", "Nuts", "Washers"}) {
            QDir(dir.path()).mkdir(name);
            libraries.push_back(work->CreateLibrary(name, dir.filePath(name)));
        }
        work->Rename("Work");
        // From here the workspace is reached through the group, and TearDown ends it with CloseAll
        // instead of deleting work.
        ASSERT_TRUE(WSGroup().AddWorkSpace(work, false));
    }
    void TearDown() override {
        // Views point at the libraries, so they go before the workspace closes; the main window is
        // reset while frame still exists.
        views.clear();
        WSGroup().CloseAll();
        ui::setMainWindow(nullptr);
    }
    // A view with its window and pane, content made.
    CClipartView& Shown(std::unique_ptr<CClipartView> view) {
        // Counts up from 11000. Views made by hand in the tests take ids such as 11050 or 11099,
        // well above what Shown reaches here.
        const unsigned id = 11000 + unsigned(views.size());
        EXPECT_TRUE(view->createChild(&frame, id, "STATIC"));
        // The pane gets the view's own control id, which is how Pane finds it again, and it exists
        // before the content is made.
        frame.panes.createPane(id, {200, 200}, ui::DockDirection::Left);
        EXPECT_TRUE(view->CreateContent(nullptr));
        views.push_back(std::move(view));
        return *views.back();
    }
    ui::DockingPane* Pane(const CClipartView& view) const { return frame.panes.findPane(view.controlId()); }

    PaneFrame frame;
    QTemporaryDir dir;
    CWorkSpace* work = new CWorkSpace;
    // Borrowed pointers: the workspace made these libraries, and the fixture does not delete them.
    std::vector<CZRLibrary*> libraries;
    // Declared after frame, so views that are still left are destroyed before their parent window.
    std::vector<std::unique_ptr<CClipartView>> views;
};

} // namespace

TEST_F(ClipartFixture, ASecondEntryShowsTheDropDownListAndTheTitleFollowsTheEntry) {
    CClipartView& view = Shown(std::make_unique<CClipartView>(libraries[0]));
    ASSERT_NE(view.entryCombo, nullptr);
    EXPECT_EQ(view.entryCombo->objectName(), "1");
    // isVisibleTo asks whether the list would show if the view did, so the result does not depend
    // on the frame being on screen.
    EXPECT_FALSE(view.entryCombo->isVisibleTo(view.widget())) << "one entry: the list has the whole area";
    EXPECT_EQ(Pane(view)->title(), "Bolts");
    // With a sub-folder the name moves into angle brackets and the path follows it; without one
    // the title is the bare name.
    view.SetSubFolder("M8/");
    view.UpdatePaneTitle();
    EXPECT_EQ(Pane(view)->title(), "<Bolts>M8/");

    // Adding an entry also selects and shows it, so the title changes to Nuts without a call to
    // OnEntryChosen.
    view.AddLibrary(libraries[1]);
    EXPECT_TRUE(view.entryCombo->isVisibleTo(view.widget()));
    EXPECT_EQ(view.entryCombo->count(), 2);
    EXPECT_EQ(view.entryCombo->currentText(), "Nuts");
    EXPECT_EQ(Pane(view)->title(), "<Nuts>M8/") << "the sub-folder stays";
    EXPECT_EQ(Pane(view)->tabCaption(), "<Nuts>M8/");
    view.OnEntryChosen(0);
    EXPECT_EQ(view.Library(), libraries[0]);
}

TEST_F(ClipartFixture, RemovingAnEntryShowsTheOneThatTakesItsPlace) {
    // The new selection is the index before the removed one, but not below 0 while entries remain:
    // removing 2 of three selects 1, removing 1 selects 0, and removing 0 stays at 0, where the
    // next entry has moved up. With no entry left it is -1.
    const struct {
        int entries;
        int removed;
        int selected; // afterwards
        CZRLibrary* shown;
    } cases[] = {
        {3, 1, 0, libraries[0]},  // the middle one: the first
        {3, 2, 1, libraries[1]},  // the last one: the new last
        {3, 0, 0, libraries[1]},  // the first: the next moves up
        {2, 0, 0, libraries[1]},  // the first of two: the other, shown
        {1, 0, -1, libraries[0]}, // the only one: nothing shown changes
    };
    for (const auto& c : cases) {
        // A new view per case, so no case sees entries left by an earlier one.
        CClipartView& view = Shown(std::make_unique<CClipartView>(libraries[0]));
        // Starts at 1 because the view already has libraries[0] as its first entry.
        for (int i = 1; i < c.entries; ++i)
            view.AddLibrary(libraries[std::size_t(i)]);
        // OnRemoveEntry takes no index and works on the selected entry, so the entry to remove is
        // chosen first.
        view.OnEntryChosen(c.removed);
        view.OnRemoveEntry();
        EXPECT_EQ(view.EntryCount(), c.entries - 1);
        EXPECT_EQ(view.SelectedEntry(), c.selected) << c.entries << c.removed;
        EXPECT_EQ(view.entryCombo->currentIndex(), c.selected);
        EXPECT_EQ(view.Library(), c.removed == 0 && c.entries == 1 ? libraries[0] : c.shown)
            << c.entries << c.removed;
        // The drop-down list needs at least two entries: going from 3 to 2 keeps it, going from 2
        // to 1 hides it.
        EXPECT_EQ(view.entryCombo->isVisibleTo(view.widget()), c.entries - 1 > 1);
    }
}

TEST_F(ClipartFixture, FolderEntriesComeFromTheFolderChooserAndKeepTheirSlash) {
    CClipartView& view = Shown(std::make_unique<CClipartView>(libraries[0]));
    // Each folder question takes the next queued answer: OnAddFolder gets Nuts, the first
    // OnChangeFolder the cancelled one, and the second gets Washers. Nuts comes without a closing
    // slash and Washers with one, yet both paths must end in exactly one.
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    scripted->QueueFile(dir.filePath("Nuts"));
    scripted->QueueFile(QString()); // cancelled
    scripted->QueueFile(dir.filePath("Washers") + "/");
    platform::ScopedUserInteraction user(std::move(scripted));
    view.OnAddFolder();
    // The new folder entry replaces the library as what is shown.
    EXPECT_EQ(view.Library(), nullptr);
    EXPECT_EQ(view.FolderPath(), dir.filePath("Nuts") + "/");
    EXPECT_EQ(Pane(view)->title(), dir.filePath("Nuts") + "/");
    // This is the cancelled question, so the path must stay as it was.
    view.OnChangeFolder();
    EXPECT_EQ(view.FolderPath(), dir.filePath("Nuts") + "/");
    view.OnChangeFolder();
    EXPECT_EQ(view.FolderPath(), dir.filePath("Washers") + "/");
    // Entry 1 is the folder that OnAddFolder added; changing the shown folder leaves it as it was
    // stored.
    EXPECT_EQ(view.entries[1]->folderPath, dir.filePath("Nuts") + "/") << "the entry keeps its folder";
}

TEST_F(ClipartFixture, LibraryNoticesDetachRefreshAndRebindByName) {
    CClipartView& view = Shown(std::make_unique<CClipartView>(libraries[0]));
    view.AddLibrary(libraries[1]);
    // Adding Nuts made it the shown entry; Bolts has to be shown again, because the notices below
    // are matched against its name.
    view.OnEntryChosen(0);
    // This workspace is not added to the group, so the view can learn of its libraries through the
    // messages alone.
    CWorkSpace other;
    CZRLibrary* sameName = other.CreateLibrary("Bolts", dir.filePath("Other"));
    CZRLibrary* otherName = other.CreateLibrary("Screws", dir.filePath("Other"));
    // The payload holds a plain CZRLibrary pointer, and std::any gives it back only under that
    // exact type. The result is 1 even though no name matches.
    EXPECT_EQ(view.send(g_wmWSViewCmd, wsview::LibraryChanged, 0, std::any(otherName)), 1);
    EXPECT_EQ(view.Library(), libraries[0]) << "another name changes nothing";
    // A library of the same name takes over both the shown library and the stored entry, though it
    // is a different object in another workspace.
    view.send(g_wmWSViewCmd, wsview::LibraryChanged, 0, std::any(sameName));
    EXPECT_EQ(view.Library(), sameName);
    EXPECT_EQ(view.entries[0]->library, sameName);

    // Detaches the view from a library of other, which is destroyed at the end of this test while
    // the view lives on until TearDown. The view falls back to the library's folder as a plain
    // path.
    view.send(g_wmWSViewCmd, wsview::LibraryDeleted, 0, std::any(sameName));
    EXPECT_EQ(view.Library(), nullptr);
    EXPECT_EQ(view.FolderPath(), sameName->GetPath(false));
    EXPECT_EQ(Pane(view)->title(), sameName->GetPath(false));
    EXPECT_EQ(view.entries[0]->library, nullptr) << "no entry keeps a library that goes";
    EXPECT_EQ(view.entries[1]->library, libraries[1]);
    // A code that the view has no case for gets the same result and is no error.
    EXPECT_EQ(view.send(g_wmWSViewCmd, 4242, 0), 1);
}

TEST_F(ClipartFixture, PropertiesWithNothingSelectedEditTheShownLibrary) {
    QDir(dir.path()).mkdir("Moved");
    // The drawings are in place before the views are made, so the first listing already has Bolt.
    ASSERT_TRUE(QFile::copy(kSample, dir.filePath("Moved/Plate.grb")));
    ASSERT_TRUE(QFile::copy(kSample, dir.filePath("Bolts/Bolt.grb")));
    // The browser hears of the change as the tree of the drawing-menu pane would.
    struct Browser : ui::Window {
        // Keeps the code and the payload of each notice, so a test can check how many came and for
        // which library.
        std::vector<std::pair<ui::WParam, std::any>> told;
        bool OnWndMsg(const ui::Message& m, ui::LResult& result) override {
            if (m.id != g_wmWSViewCmd)
                return Window::OnWndMsg(m, result);
            told.emplace_back(m.wParam, m.payload);
            result = 1;
            return true;
        }
    } browser;
    ASSERT_TRUE(browser.createChild(&frame, 900, "STATIC"));
    // The locator refers to a local window, so it is cleared again at the end of the test.
    SetBrowserWindowLocator([&] { return &browser; });
    CClipartView& view = Shown(std::make_unique<CClipartView>(libraries[0]));
    // Two views show the same library and a third shows a folder, to tell apart who must refresh
    // after a change.
    CClipartView& other = Shown(std::make_unique<CClipartView>(libraries[0]));
    CClipartView& folder = Shown(std::make_unique<CClipartView>(dir.filePath("Nuts") + "/"));
    // Reads the labels as displayed, which leave out the extension: Bolt.grb is listed as Bolt.
    const auto labels = [](CClipartView& v) {
        QStringList shown;
        for (int row = 0; row < v.listCtrl->count(); ++row)
            shown << v.listCtrl->itemText(row);
        return shown;
    };
    const auto enabled = [](CClipartView& v) {
        ui::CommandUpdate update(755);
        // Goes through the same entry point as the command below, but with UpdateCode, so it asks
        // for the state and runs nothing.
        v.OnCmdMsg(755, ui::UpdateCode, &update, nullptr);
        return update.enabled();
    };
    EXPECT_TRUE(enabled(view));
    EXPECT_FALSE(enabled(folder)) << "a folder has no properties of its own";

    platform::ScopedUserInteraction scope(std::make_unique<platform::ScriptedUserInteraction>());
    // The scripted object was moved into the scope, so it is fetched back from there; the cast
    // holds because exactly that type was put in.
    auto& user = static_cast<platform::ScriptedUserInteraction&>(scope.Service());
    // The cases run in order on one library. The folder changes in the last case, so the two
    // before it still find Bolt in Bolts.
    const struct {
        const char* what;
        bool selected;
        // Matters for the library dialog alone. In the first case another dialog opens, and the
        // handler cancels it although ok is true.
        bool ok;
        unsigned dialog;
        QString folderAfter;
        QStringList listed; // by both views of the library
    } cases[] = {
        {"a selected drawing: its own properties",
         true,
         true,
         kDocumentPropertiesTemplate,
         dir.filePath("Bolts"),
         {"Bolt"}},
        {"nothing selected, cancelled", false, false, CLibraryDlg::Template, dir.filePath("Bolts"), {"Bolt"}},
        {"nothing selected, another folder",
         false,
         true,
         CLibraryDlg::Template,
         dir.filePath("Moved"),
         {"Plate"}},
    };
    for (const auto& c : cases) {
        browser.told.clear();
        // Selection and focused row are both set for every case, so neither is left over from the
        // case before.
        view.listCtrl->select(0, c.selected);
        view.listCtrl->setFocusedRow(c.selected ? 0 : -1);
        // Runs while the dialog is open and plays the user's part: it types a folder, presses OK
        // and reports how the dialog ended.
        user.SetDialogHandler([&](const platform::DialogRequest& request) {
            auto* dialog = dynamic_cast<CLibraryDlg*>(request.dialog);
            if (!dialog || !c.ok)
                return platform::DialogResult::Cancel;
            // The edit field is found by its object name, which is its control id written as a
            // decimal number.
            dialog->findChild<QLineEdit*>(QString::number(CLibraryDlg::Folder))
                ->setText(dir.filePath("Moved"));
            dialog->OnOK();
            // OnOK may leave the dialog open, so the answer follows the dialog's own result and
            // does not assume success.
            return dialog->result() == QDialog::Accepted ? platform::DialogResult::Ok
                                                         : platform::DialogResult::Cancel;
        });
        // The list of dialogs grows over the cases, so each case checks for exactly one more than
        // before.
        const std::size_t asked = user.Dialogs().size();
        view.OnCmdMsg(755, ui::CommandCode, nullptr, nullptr);
        ASSERT_EQ(user.Dialogs().size(), asked + 1) << c.what;
        EXPECT_EQ(user.Dialogs().back(), c.dialog) << c.what;
        EXPECT_EQ(libraries[0]->GetFolder(), c.folderAfter) << c.what;
        EXPECT_EQ(labels(view), c.listed) << c.what;
        EXPECT_EQ(labels(other), c.listed) << c.what << ": every view of the library";
        // True for the last case alone: the first opens another dialog and the second is
        // cancelled. Without a change the browser must hear nothing.
        const bool changed = c.dialog == CLibraryDlg::Template && c.ok;
        ASSERT_EQ(browser.told.size(), changed ? 1u : 0u) << c.what;
        if (changed) {
            EXPECT_EQ(browser.told[0].first, wsview::LibraryContentChanged);
            EXPECT_EQ(std::any_cast<CZRLibrary*>(browser.told[0].second), libraries[0]);
        }
    }
    EXPECT_EQ(labels(folder), QStringList()) << "the folder view is not another view of the library";
    SetBrowserWindowLocator(nullptr);
}

TEST_F(ClipartFixture, PaneSettingsRoundTripWithTheirDefaults) {
    CClipartView& view = Shown(std::make_unique<CClipartView>(libraries[0]));
    view.AddLibrary(libraries[1]);
    view.SetSubFolder("M8/");
    view.UpdatePaneTitle();
    // Differs from the default of 1, as showFolders does from false, so a value that failed to
    // load would show.
    view.style = 3;
    view.showFolders = true;
    view.OnAddFolder(); // cancelled: no person
    auto store = ui::PropExchange::forStoring("Pane");
    // No pane is passed, so the visibility is stored as -1 and not as one of the states 0, 1 or 2.
    view.DoPropExchange(store.get(), nullptr);
    auto keys = ui::PropExchange::fromXml(store->toXml(), "Pane");
    // What is expected of a view showing Nuts with sub-folder M8/ and two entries: the shown name
    // and sub-folder have keys of their own, and the entries follow under numbered keys, where a
    // library entry leaves its folder key empty.
    const struct {
        const char* key;
        QString value;
    } stored[] = {
        {"ClipartView_WindowType", "0"},       {"ClipartView_AppKey", ""},
        {"ClipartView_Title", "<Nuts>M8/"},    {"ClipartView_WindowID", "0"},
        {"ClipartView_WasVisible", "-1"},      {"ClipartView_ClipArtViewStyle", "3"},
        {"ClipartView_ShowExtensions", "0"},   {"ClipartView_ShowFolders", "1"},
        {"ClipartView_Name", "Nuts"},          {"ClipartView_Library", "1"},
        {"ClipartView_AddPath", "M8/"},        {"ClipartView_ClipArtFolderCount", "2"},
        {"ClipartView_ClipArtLib0", "Bolts"},  {"ClipartView_ClipArtFolder0", ""},
        {"ClipartView_ClipArtLib1", "Nuts"},   {"ClipartView_CartulaRoot", ""},
        {"ClipartView_CartulaClassRoot", "0"},
    };
    for (const auto& s : stored) {
        QString value = "unset";
        // Reading with the default "unset" tells a key that is missing from one stored with an
        // empty value.
        keys->exchange(s.key, value, "unset");
        // Flags may be written as words or digits; both forms are brought to 0 and 1 before
        // comparing.
        EXPECT_EQ(value.replace("true", "1").replace("false", "0"), s.value) << s.key;
    }

    // The layout loader makes an add-on view with the pane's title; the settings give its mode.
    auto loaded = std::make_unique<CClipartView>("", 0, "Pane title", nullptr, false);
    // The unique_ptr keeps the view until it joins views at the end, so the checks go through this
    // pointer.
    CClipartView* raw = loaded.get();
    // Shown is not used here because it calls CreateContent, whereas this view takes its mode and
    // entries from DoPropExchange.
    ASSERT_TRUE(raw->createChild(&frame, 11099, "STATIC"));
    frame.panes.createPane(11099, {100, 100}, ui::DockDirection::Left);
    auto load = ui::PropExchange::fromXml(store->toXml(), "Pane");
    raw->DoPropExchange(load.get(), nullptr);
    EXPECT_EQ(raw->mode, CClipartView::ModeLibrary);
    // The settings hold just the name Nuts; the library is found by that name among the open
    // workspaces.
    EXPECT_EQ(raw->Library(), libraries[1]);
    EXPECT_EQ(raw->style, 3);
    EXPECT_TRUE(raw->showFolders);
    EXPECT_EQ(raw->EntryCount(), 2);
    EXPECT_EQ(raw->SelectedEntry(), 1);
    // The path is that of the library alone; the sub-folder is kept apart and appears in the
    // title.
    EXPECT_EQ(raw->FolderPath(), libraries[1]->GetPath(false));
    EXPECT_EQ(Pane(*raw)->title(), "<Nuts>M8/");
    views.push_back(std::move(loaded));

    // An empty section loads the defaults.
    auto empty = ui::PropExchange::fromXml("<Pane/>", "Pane");
    // Has neither window nor pane, and loading must work without them. The folder passed here does
    // not survive as an entry: the empty section gives a count of 0.
    CClipartView fresh(QStringLiteral("/x/"));
    fresh.DoPropExchange(empty.get(), nullptr);
    EXPECT_EQ(fresh.style, 1);
    EXPECT_FALSE(fresh.showExtensions || fresh.showFolders);
    EXPECT_EQ(fresh.EntryCount(), 0);
    EXPECT_EQ(fresh.wasVisible, -1);
    EXPECT_TRUE(fresh.cartulaFolder.isNull());
}

TEST_F(ClipartFixture, ASavedLibraryNoWorkspaceKnowsOrARelativeFolderListsNothing) {
    // A name that cannot be resolved still serves as the title and keeps an entry, but yields no
    // library and no path. The third case declares two entries and ends up with one.
    const struct {
        QByteArray xml;
        QString title;
        int entries;
    } cases[] = {
        {R"(<Pane ClipartView_Name="Gone" ClipartView_Library="1"/>)", "Gone", 1},
        {R"(<Pane ClipartView_Name="relative/dir" ClipartView_Library="0"/>)", "relative/dir", 1},
        {R"(<Pane ClipartView_Name="Gone" ClipartView_Library="1" ClipartView_ClipArtFolderCount="2")"
         R"( ClipartView_ClipArtLib0="Gone" ClipartView_ClipArtFolder1="rel"/>)",
         "Gone", 1},
    };
    for (const auto& c : cases) {
        CClipartView view("", 0, "", nullptr, false);
        view.DoPropExchange(ui::PropExchange::fromXml(c.xml, "Pane").get(), nullptr);
        EXPECT_EQ(view.mode, CClipartView::ModeLibrary);
        EXPECT_EQ(view.Library(), nullptr);
        // A relative path would be resolved against the current directory and list unrelated
        // files, so it must come out empty.
        EXPECT_EQ(view.FolderPath(), "") << c.xml.constData();
        EXPECT_EQ(view.GetTitle(), c.title);
        EXPECT_EQ(view.EntryCount(), c.entries) << c.xml.constData();
        if (view.EntryCount() > 0) {
            // Choosing the entry takes another way to the folder than loading does, so the path is
            // checked again afterwards.
            view.OnEntryChosen(view.EntryCount() - 1);
            EXPECT_EQ(view.FolderPath(), "") << "never the current directory";
        }
    }
}

TEST_F(ClipartFixture, AnAddOnViewStoresItsPaneStateAndOnlyItsOwnKeys) {
    struct AddOn : CZRApplication {
        AddOn() : CZRApplication("Tools") {}
        ui::Window* CreateFloatingWindow(int id, ui::Window* parent) override {
            // Refuses every other id, which gives the second view below its case of an add-on that
            // makes no window.
            if (id != 5)
                return nullptr;
            window = std::make_unique<ui::Window>();
            window->createChild(parent, 1, "STATIC");
            window->setText("Measure");
            QPixmap pixmap(16, 16);
            pixmap.fill(Qt::red);
            // The hosted window's icon ends up in the pane's image list, which is checked below.
            window->widget()->setWindowIcon(QIcon(pixmap));
            return window.get();
        }
        // The add-on owns the window; the view's hostedWindow is a plain pointer to it.
        std::unique_ptr<ui::Window> window;
    } addOn;
    // The view finds its add-on by the name Tools, so the add-on is registered before the view
    // makes its content.
    CZRApplicationManager::Instance().AddApplication(&addOn);
    CClipartView& view = Shown(std::make_unique<CClipartView>("Tools", 5, "Stored", nullptr, false));
    EXPECT_EQ(view.hostedWindow, addOn.window.get());
    // The window's own text replaces the title Stored; a view that gets no window keeps the title
    // it was given.
    EXPECT_EQ(view.GetTitle(), "Measure");
    EXPECT_EQ(Pane(view)->title(), "Measure");
    EXPECT_FALSE(frame.panes.images().icon(view.controlId()).isNull());
    auto other = std::make_unique<CClipartView>("Tools", 6, "No window", nullptr, false);
    ASSERT_TRUE(other->createChild(&frame, 11050, "STATIC"));
    EXPECT_FALSE(other->CreateContent(nullptr)) << "the add-on made no window";
    EXPECT_EQ(other->GetTitle(), "No window");

    ui::DockingPane* pane = Pane(view);
    frame.panes.showPane(pane, false);
    // Each step starts from the pane as the previous one left it: first shown (1), then set to
    // hide automatically (2), then closed (0).
    const struct {
        int state;
        std::function<void()> make;
    } states[] = {
        {1, [] {}},
        {2, [&] { frame.panes.toggleAutoHide(pane); }},
        {0, [&] { frame.panes.closePane(pane); }},
    };
    for (const auto& s : states) {
        s.make();
        auto store = ui::PropExchange::forStoring("Pane");
        // The pane is passed this time, so its present state is what gets stored.
        view.DoPropExchange(store.get(), pane);
        auto keys = ui::PropExchange::fromXml(store->toXml(), "Pane");
        // No state has the value -5, so a missing key cannot pass for a stored one.
        int saved = -5;
        keys->exchange("ClipartView_WasVisible", saved, -5);
        EXPECT_EQ(saved, s.state);
        QString style = "none";
        keys->exchange("ClipartView_ClipArtViewStyle", style, "none");
        EXPECT_EQ(style, "none") << "an add-on view stores only the five first keys";
    }
    // The add-on is a local object, so the manager must drop its pointer before the test returns.
    CZRApplicationManager::Instance().RemoveApplication(&addOn);
}

TEST_F(ClipartFixture, TheContextMenuEndsWithTheEntryCommands) {
    MenuProxy proxy;
    // The container is given the address of a local object, so it is reset at the end of the test.
    GlobalContainer::Instance().RegisterAppProxy(&proxy);
    CClipartView& view = Shown(std::make_unique<CClipartView>(libraries[0]));
    const std::vector<unsigned> entryCommands = {1140, 1141, 1159, 1158};
    // The right button over the thumbnail list.
    QWidget* viewport = view.listCtrl->view()->viewport();
    QContextMenuEvent click(QContextMenuEvent::Mouse, {10, 10}, viewport->mapToGlobal(QPoint(10, 10)));
    QApplication::sendEvent(viewport, &click);
    ASSERT_GE(proxy.ids.size(), 4u);
    // Compares the tail alone, because the commands ahead of these four belong to other parts of
    // the menu.
    EXPECT_EQ(std::vector<unsigned>(proxy.ids.end() - 4, proxy.ids.end()), entryCommands);
    EXPECT_EQ(proxy.flags, 0x100u);
    view.AddLibrary(libraries[1]);
    // From now on the menu answers with this command, and showFolders turning true proves that the
    // view ran it.
    proxy.choice = 1140;
    view.ShowContextMenu({10, 10});
    EXPECT_EQ(proxy.ids.back(), 1160u) << "with two entries one can be removed";
    EXPECT_TRUE(view.showFolders) << "the chosen command ran";
    GlobalContainer::Instance().ResetAppProxy();
}

namespace {
// A PDM product whose repository control is a real window; it may refuse by throwing.
struct RepositoryProduct : ZRCartulaAPI {
    struct Control : ZRPDMControlProxy {
        // Hands out a plain pointer; the control keeps the window.
        ui::Window* GetWindow() const override { return window.get(); }
        // Counts the call and leaves the window alone, so a test can tell how many controls were
        // let go.
        void Destroy() override { ++*destroyed; }
        std::unique_ptr<ui::Window> window = std::make_unique<ui::Window>();
        int* destroyed = nullptr;
    };
    // Message n has the id 0xC100 + n, so the test sends 0xC102 for message 2 and 0xC105 for
    // message 5.
    unsigned GetMessageId(int index) const override { return 0xC100 + unsigned(index); }
    ZRPDMHandle<ZRPDMControlProxy> CreateControl(int kind, int, CartulaHandle, const QRect&,
                                                 ui::Window* parent, int) override {
        // Throws before a control exists, so a refusal leaves nothing to destroy.
        if (fails)
            throw ZRPDMExceptionProxy("The repository is offline.");
        EXPECT_EQ(kind, 2);
        auto control = std::make_shared<Control>();
        control->window->createChild(parent, 5, "STATIC");
        control->window->setText("Window text");
        // Points into the product, so the product must outlive the controls it made.
        control->destroyed = &destroyed;
        return ZRPDMHandle<ZRPDMControlProxy>(control);
    }
    bool fails = false;
    mutable int destroyed = 0;
};
} // namespace

TEST_F(ClipartFixture, APdmFolderViewHostsTheProductsControlOrStaysEmpty) {
    auto scripted = std::make_unique<platform::ScriptedUserInteraction>();
    platform::ScopedUserInteraction user(std::move(scripted));
    auto& asked = static_cast<platform::ScriptedUserInteraction&>(user.Service());
    auto owned = std::make_unique<RepositoryProduct>();
    // Install takes the product over, so this pointer is kept to switch fails and to read the
    // count; it is valid until the previous product is put back.
    RepositoryProduct* product = owned.get();
    auto previous = ZRCartulaAPI::Install(std::move(owned));

    const QUuid folder = QUuid::createUuid();
    // The last argument is the kind that CreateControl expects to receive, 2.
    auto first = std::make_unique<CClipartView>(9, &folder, 2);
    CClipartView& view = Shown(std::move(first));
    ASSERT_NE(view.hostedWindow, nullptr);
    EXPECT_EQ(view.GetTitle(), "Window text");
    EXPECT_EQ(Pane(view)->title(), "Window text");
    EXPECT_EQ(view.send(0xC102), 1) << "message 2";
    // The pane is closed first, so that finding it open afterwards can only come from message 5.
    frame.panes.closePane(Pane(view));
    EXPECT_EQ(view.send(0xC105), 1) << "message 5 shows the view's pane";
    EXPECT_FALSE(Pane(view)->isClosed());

    // A second view with a control keeps the ids while the first lets go.
    auto second = std::make_unique<CClipartView>(10, &folder, 2);
    CClipartView& other = Shown(std::move(second));
    // Destroys the first view's control once and drops its window, and the title falls back to the
    // text of message 3393. The message ids are shared, so letting go here must not stop the
    // second view from hearing them.
    view.CloseCartulaFolder();
    EXPECT_EQ(product->destroyed, 1);
    EXPECT_EQ(view.hostedWindow, nullptr);
    EXPECT_EQ(Pane(view)->title(), ZRGetMessage(3393));
    frame.panes.closePane(Pane(other));
    other.send(0xC105);
    EXPECT_FALSE(Pane(other)->isClosed()) << "the other view still hears its messages";

    // The product throws: reported, the pane stays empty.
    product->fails = true;
    // Made by hand because Shown expects CreateContent to succeed, and here it must return false.
    auto third = std::make_unique<CClipartView>(11, &folder, 2);
    CClipartView* failing = third.get();
    ASSERT_TRUE(failing->createChild(&frame, 11077, "STATIC"));
    frame.panes.createPane(11077, {100, 100}, ui::DockDirection::Left);
    EXPECT_FALSE(failing->CreateContent(nullptr));
    EXPECT_EQ(failing->hostedWindow, nullptr);
    // The exception does not leave CreateContent: its text reaches the user as a single message.
    ASSERT_EQ(asked.Asked().size(), 1u);
    EXPECT_EQ(asked.Asked()[0].text, "The repository is offline.");
    EXPECT_EQ(Pane(*failing)->title(), ZRGetMessage(3393));
    views.push_back(std::move(third));
    // The views let go of their controls while the product that counts them is still installed;
    // the earlier product comes back after that.
    views.clear();
    ZRCartulaAPI::Install(std::move(previous));
}
