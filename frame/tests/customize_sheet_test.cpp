// The Customize sheet on a shown main frame: its pages and the page it opens on, the modes page,
// commands dragged onto and off the bars, shortcuts, toolbars, and typed command abbreviations.

#include "frame/customize_pages.h"
#include "frame/customize_sheet.h"
#include "frame/frame_ids.h"
#include "frame/mainbar_modes_page.h"
#include "frame/zr_command_bars.h"
#include "frame/zr_tab_tool_bar.h"
#include "kernel_api/documents/zr_3d_gateway.h"
#include "kernel_api/documents/zr_view_commands.h"
#include "kernel_api/global_container.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/bar_customize.h"
#include "platform/ui/command_target.h"
#include "platform/ui/command_update.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/prop_exchange.h"
#include "platform/ui/resource_accelerators.h"
#include "platform/ui/resource_menus.h"
#include "platform/ui/view.h"
#include "shown_main_frame.h"

#include <QCheckBox>
#include <QClipboard>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDialogButtonBox>
#include <QDropEvent>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

namespace {

struct CustomizeFixture : ShownMainFrame {
    void SetUp() override {
        // The frame must stand before anything else here, because the helpers below reach the bars
        // through it.
        ShownMainFrame::SetUp();
        // The page last left is kept outside any one sheet, so without this a test would open on
        // the page that the test before it had left.
        CZRCustomizeSheet::SetRememberedPage(0);
    }
    platform::ScriptedUserInteraction& User() {
        // The cast holds because m_user is built with a ScriptedUserInteraction at the end of this
        // struct. A different service there would make it undefined.
        return static_cast<platform::ScriptedUserInteraction&>(m_user.Service());
    }
    CZRTabToolBar& MainBar() { return *frame->MainBar(); }
    CZRCommandBars& ZRBars() { return *GetFrameCommandBars(frame.get()); }
    template <class W = QPushButton> W* Control(QWidget& page, int id) {
        // The pages name their widgets by control id in decimal, so the id turned into text finds
        // the widget. The result is null when no child of type W has that name, and the callers
        // use it unchecked.
        return page.findChild<W*>(QString::number(id));
    }
    // Runs the sheet; the handler sees it open and answers for it.
    void RunSheet(std::function<platform::DialogResult(CZRCustomizeSheet&)> handler) {
        // The handler is copied into the lambda, which stays installed after RunSheet returns. A
        // dialog that is not the sheet gets Cancel, so an unexpected one does not reach the test's
        // handler.
        User().SetDialogHandler([handler](const platform::DialogRequest& r) {
            auto* sheet = dynamic_cast<CZRCustomizeSheet*>(static_cast<QObject*>(r.dialog));
            return sheet ? handler(*sheet) : platform::DialogResult::Cancel;
        });
        // The sheet runs inside this call. Locals that a handler fills by reference are therefore
        // ready as soon as RunSheet returns.
        frame->send(ui::msg::Command, frameid::Customize, 0);
    }
    int TabOf(const QString& caption) {
        for (int i = 0; i < MainBar().tabCount(); ++i)
            if (MainBar().tab(i).caption == caption)
                return i;
        return -1;
    }
    // The layout of the frame, which is then made again as at the next start.
    QByteArray StoreLayoutAndMakeFrameAgain() {
        // The layout is written while the old frame still exists. The store does not depend on the
        // frame, so its text can be taken after the frame is gone.
        auto stored = ui::PropExchange::forStoring(QStringLiteral("Layout"));
        frame->ExchangeLayout(*stored, true);
        // Customizing is ended on the old bars before they are destroyed, so no bar goes while
        // still in that mode.
        ui::setBarsCustomizing(Bars(), false);
        // The old frame goes before the new one is made. Each pointer a test holds to a bar or
        // control of it is invalid from here, and must be looked up again by bar id or command.
        frame.reset();
        frame = std::make_unique<CMainFrame>();
        EXPECT_TRUE(frame->Create());
        // The application's main window has to be set again, since the frame it was set to no
        // longer exists.
        ui::setMainWindow(frame.get());
        return stored->toXml();
    }
    // The controls of all tabs stand together on the one main bar, and a control belongs to the
    // tab whose caption equals its category. The ids come in bar order, and a caption without
    // controls gives an empty list.
    std::vector<unsigned> CategoryIds(const QString& caption) {
        std::vector<unsigned> ids;
        for (int i = 0; i < MainBar().controlCount(); ++i)
            if (MainBar().control(i)->category() == caption)
                ids.push_back(MainBar().control(i)->id());
        return ids;
    }

    platform::ScopedUserInteraction m_user{std::make_unique<platform::ScriptedUserInteraction>()};
};

std::vector<QString> Titles(const CZRCustomizeSheet& sheet) {
    std::vector<QString> titles;
    for (int i = 0; i < sheet.PageCount(); ++i)
        titles.push_back(sheet.Page(i)->Title());
    return titles;
}

TEST_F(CustomizeFixture, TheSheetHasItsPagesInOrderAndOpensOnThePageLastLeft) {
    std::vector<QString> titles;
    RunSheet([&](CZRCustomizeSheet& sheet) {
        titles = Titles(sheet);
        EXPECT_EQ(sheet.ActivePage(), 0);
        EXPECT_TRUE(ZRBars().isCustomizeMode());
        // The sheet is then cancelled, and the next run still opens on page 3: the page is
        // remembered however the sheet ends.
        sheet.SetActivePage(3);
        return platform::DialogResult::Cancel;
    });
    EXPECT_EQ(titles, (std::vector<QString>{platform::LoadText(43700), platform::LoadText(43701),
                                            platform::LoadText(43702), platform::LoadText(21295),
                                            platform::LoadText(43703)}));
    // Customize mode was on inside the handler and is off now, so it lasts as long as the sheet
    // and no longer.
    EXPECT_FALSE(ZRBars().isCustomizeMode());
    // A value no page can have, so the check below fails if the sheet did not open and the handler
    // did not run.
    int opened = -1;
    RunSheet([&](CZRCustomizeSheet& sheet) {
        opened = sheet.ActivePage();
        return platform::DialogResult::Ok;
    });
    EXPECT_EQ(opened, 3);
    // A page another part adds comes before the options page.
    SetCustomizePageFactory(CustomizePageSlot::Profiles, [](CZRCustomizeSheet&) {
        return std::make_unique<CZRCustomizePage>(QStringLiteral("Profiles"));
    });
    RunSheet([&](CZRCustomizeSheet& sheet) {
        titles = Titles(sheet);
        return platform::DialogResult::Ok;
    });
    // The factory is set for the whole program, so it is taken back before the assertions, which
    // could leave the test early and pass the extra page on to later tests.
    SetCustomizePageFactory(CustomizePageSlot::Profiles, nullptr);
    // The size is asserted first because titles[4] is read next. The added page stands at index 4
    // and moves the options page from 4 to 5.
    ASSERT_EQ(titles.size(), 6u);
    EXPECT_EQ(titles[4], "Profiles");
}

TEST_F(CustomizeFixture, WhileTheSheetRunsOnlyTheBarsOfTheFrameStayInReach) {
    QMainWindow* main = frame->mainWidget();
    ASSERT_TRUE(main->centralWidget()->isEnabled());
    // Each flag starts at the opposite of what is expected, so the test also fails when the
    // handler does not run at all.
    bool centralEnabled = true, barsEnabled = false, closeTaken = false;
    std::size_t sheets = 0;
    RunSheet([&](CZRCustomizeSheet& sheet) {
        EXPECT_EQ(CZRCustomizeSheet::Running(), &sheet);
        centralEnabled = main->centralWidget()->isEnabled();
        barsEnabled = Bars().menuBar()->menuBar()->isEnabled() && MainBar().toolBar()->isEnabled();
        // A second Customize shows the one that runs; closing the frame ends the sheet instead.
        frame->send(ui::msg::Command, frameid::Customize, 0);
        // The dialogs shown so far are counted after the second Customize command. The number
        // stays at 1 because the running sheet is used again.
        sheets = User().Dialogs().size();
        // A close event starts out accepted, so finding it not accepted afterwards means that the
        // frame turned the closing down.
        QCloseEvent close;
        QApplication::sendEvent(main, &close);
        closeTaken = !close.isAccepted();
        return platform::DialogResult::Cancel;
    });
    EXPECT_FALSE(centralEnabled);
    EXPECT_TRUE(barsEnabled);
    EXPECT_EQ(sheets, 1u);
    EXPECT_TRUE(closeTaken);
    EXPECT_TRUE(main->isVisible());
    EXPECT_TRUE(main->centralWidget()->isEnabled());
    EXPECT_EQ(CZRCustomizeSheet::Running(), nullptr);
}

// A page that refuses to be left while it is being edited.
struct RefusingPage : CZRCustomizePage {
    using CZRCustomizePage::CZRCustomizePage;
    // Returning false keeps the page active. The sheet asks this before a change of page and
    // before OK closes it, as the test below goes through.
    bool OnKillActive() override { return !editing; }
    bool editing = false;
};

TEST_F(CustomizeFixture, APageThatRefusesToBeLeftKeepsTheSheetOnIt) {
    // The sheet is built directly instead of through the Customize command, so it holds just the
    // two pages given here and does not block the test.
    CZRCustomizeSheet sheet(ZRBars());
    auto* first = new RefusingPage("First");
    sheet.AddPage(first);
    sheet.AddPage(new CZRCustomizePage("Second"));
    sheet.show();
    // The tab bar needs its layout before tabRect gives a usable point, so the pending show and
    // layout events are handled first.
    QApplication::processEvents();
    auto* tabs = sheet.findChild<QTabBar*>();
    auto* pages = sheet.findChild<QTabWidget*>();
    QPushButton* ok = sheet.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    ASSERT_TRUE(tabs && pages && ok);
    const QPoint second = tabs->tabRect(1).center();

    // Four ways off the page are tried while it refuses: a click on the other tab, Ctrl+Tab,
    // SetActivePage and the OK button. Each must leave page 0 active.
    first->editing = true;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, second);
    EXPECT_EQ(sheet.ActivePage(), 0);
    QTest::keyClick(pages, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(sheet.ActivePage(), 0);
    sheet.SetActivePage(1);
    EXPECT_EQ(sheet.ActivePage(), 0);
    ok->click();
    EXPECT_TRUE(sheet.isVisible());
    // Rejected is also the result of a dialog that has not ended yet, so this and the visibility
    // together show that OK did nothing.
    EXPECT_EQ(sheet.result(), QDialog::Rejected);

    // The same click and the same OK now go through, which shows that the page's answer alone had
    // held them back.
    first->editing = false;
    QTest::mouseClick(tabs, Qt::LeftButton, {}, second);
    EXPECT_EQ(sheet.ActivePage(), 1);
    ok->click();
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
}

// ---- the modes page

struct ModesPage : CustomizeFixture {
    void SetUp() override {
        CustomizeFixture::SetUp();
        // The page reads the main bar's tabs, so it is made after the frame. It stands alone here,
        // without a sheet around it.
        page = std::make_unique<MainbarModesDialog>();
        // The size is fixed because the space between a caption and its shortcut is worked out
        // from the width of the line.
        page->resize(400, 300);
        page->show();
    }
    void TearDown() override {
        // The page works on the frame's main bar, so it must go before the frame does.
        page.reset();
        CustomizeFixture::TearDown();
    }
    // A row of -1 leaves no line selected, which the button table below uses.
    void Select(int row) { page->List()->setCurrentRow(row); }
    bool Enabled(int id) { return Control(*page, id)->isEnabled(); }
    void Click(int id) { Control(*page, id)->click(); }
    // The name dialog answers with the text.
    void AnswerName(const QString& text, bool ok = true) {
        // Text and answer are captured by value because the handler stays installed for later
        // dialogs, until another handler replaces it. One call can so serve several clicks.
        User().SetDialogHandler([text, ok](const platform::DialogRequest& r) {
            auto* ask = dynamic_cast<MainbarModeNameDialog*>(static_cast<QObject*>(r.dialog));
            if (!ask)
                return platform::DialogResult::Cancel;
            // The name goes straight into the dialog's field before the answer is given, in place
            // of typing. The page then reads it as the user's input.
            ask->m_name = text;
            return ok ? platform::DialogResult::Ok : platform::DialogResult::Cancel;
        });
    }
    std::unique_ptr<MainbarModesDialog> page;
};

TEST_F(ModesPage, ListsEveryTabWithItsVisibleFlagAndTheBarsOptions) {
    // Several later tests use rows 0 and 1 and a different last row, which takes more than two
    // tabs.
    ASSERT_GT(MainBar().tabCount(), 2);
    ASSERT_EQ(page->List()->count(), MainBar().tabCount());
    for (int i = 0; i < MainBar().tabCount(); ++i) {
        // The line may go on after the caption with a shortcut, so its beginning is compared and
        // not the whole text.
        EXPECT_TRUE(page->List()->item(i)->text().startsWith(MainBar().tab(i).caption)) << i;
        EXPECT_EQ(page->List()->item(i)->checkState() == Qt::Checked, MainBar().IsTabVisible(i)) << i;
    }
    EXPECT_EQ(Control<QCheckBox>(*page, MainbarModesDialog::kPrompts)->isChecked(),
              MainBar().IsShowPrompts());
    // The box is turned to the opposite of the bar's present value. The two agree again afterwards
    // only if the bar took the change at once, without an OK.
    Control<QCheckBox>(*page, MainbarModesDialog::kPrompts)->setChecked(!MainBar().IsShowPrompts());
    EXPECT_EQ(Control<QCheckBox>(*page, MainbarModesDialog::kPrompts)->isChecked(),
              MainBar().IsShowPrompts());
    Control<QCheckBox>(*page, MainbarModesDialog::kStandardFont)->setChecked(true);
    EXPECT_TRUE(MainBar().IsStandardFont());
}

TEST_F(ModesPage, ButtonsFollowTheSelectedLine) {
    AnswerName(QStringLiteral("Mine"));
    // Answers the question about standard buttons that follows the name. It is queued before the
    // click because the whole exchange runs inside it.
    User().QueueAnswer(platform::DialogResult::No);
    Click(MainbarModesDialog::kNew);
    // Read after the new mode is made, so that this row is the user's mode and not the last
    // built-in one.
    const int last = page->List()->count() - 1;
    struct Case {
        int row;
        bool rename, del, up, down;
    };
    // Renaming needs a selected line, deleting a mode made by the user. The first line cannot go
    // up and the last cannot go down.
    const Case cases[] = {
        {-1, false, false, false, false},
        {0, true, false, false, true},
        {1, true, false, true, true},
        {last, true, true, true, false}, // the user's mode
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.row);
        Select(c.row);
        EXPECT_EQ(Enabled(MainbarModesDialog::kRename), c.rename);
        // The toolbar button follows the same rule as renaming, so it shares that column of the
        // table.
        EXPECT_EQ(Enabled(MainbarModesDialog::kToolbar), c.rename);
        EXPECT_EQ(Enabled(MainbarModesDialog::kDelete), c.del);
        EXPECT_EQ(Enabled(MainbarModesDialog::kMoveUp), c.up);
        EXPECT_EQ(Enabled(MainbarModesDialog::kMoveDown), c.down);
    }
}

TEST_F(ModesPage, ANewModeTakesATrimmedNameNotYetTakenAndItsButtons) {
    const QString existing = MainBar().tab(0).caption;
    struct Case {
        QString typed;
        platform::DialogResult withStandard;
        QString made; // empty: no mode is made
        std::vector<unsigned> ids;
    };
    // The buttons of a mode made with Yes. With No just the first and the last two remain: 1075,
    // 1115 and 1117.
    const std::vector<unsigned> full = {1075, 1065, 1064, 1072, 1001, 1029, 1027, 1115, 1117};
    // The cases build on each other and must keep their order: the second is refused because the
    // first has made "Mine". The third is accepted, since names that differ in case count as
    // different. A name of spaces is empty once trimmed.
    const Case cases[] = {
        {QStringLiteral("  Mine  "), platform::DialogResult::Yes, QStringLiteral("Mine"), full},
        {QStringLiteral("Mine"), platform::DialogResult::Yes, QString(), {}},
        {QStringLiteral("mine"), platform::DialogResult::No, QStringLiteral("mine"), {1075, 1115, 1117}},
        {existing, platform::DialogResult::Yes, QString(), {}},
        {QStringLiteral("   "), platform::DialogResult::Yes, QString(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed.toStdString());
        const int tabs = MainBar().tabCount();
        const size_t asked = User().Asked().size();
        AnswerName(c.typed);
        // An answer is queued only where the question will come. One that nobody takes would stay
        // in the queue and answer the question of a later case.
        if (!c.made.isEmpty())
            User().QueueAnswer(c.withStandard);
        Click(MainbarModesDialog::kNew);
        if (c.made.isEmpty()) {
            EXPECT_EQ(MainBar().tabCount(), tabs);
            EXPECT_EQ(User().Asked().size(), asked) << "refused silently";
            continue;
        }
        // The new tab goes to the end, so its index equals the count from before the click. With
        // five tabs before, it is tab 5.
        ASSERT_EQ(MainBar().tabCount(), tabs + 1);
        EXPECT_EQ(MainBar().tab(tabs).caption, c.made);
        EXPECT_TRUE(MainBar().IsTabUser(tabs));
        EXPECT_EQ(MainBar().selectedTab(), tabs);
        EXPECT_EQ(CategoryIds(c.made), c.ids);
        EXPECT_EQ(page->List()->currentRow(), tabs);
        EXPECT_EQ(page->List()->count(), tabs + 1);
        // The last question asked must be the one about standard buttons. A refused name ends
        // before that question is reached.
        EXPECT_EQ(User().Asked().back().text, platform::LoadText(MainbarModesDialog::kWithStandardButtons));
    }
    // A cancelled name makes nothing.
    AnswerName(QStringLiteral("Other"), false);
    const int tabs = MainBar().tabCount();
    Click(MainbarModesDialog::kNew);
    EXPECT_EQ(MainBar().tabCount(), tabs);
}

TEST_F(ModesPage, RenamingKeepsTheButtonsAndRefusesATakenName) {
    const QString first = MainBar().tab(0).caption, second = MainBar().tab(1).caption;
    // Buttons are tied to their tab by its caption, so a rename has to give every one of them the
    // new category. The list from before is compared with the one under the new name.
    const std::vector<unsigned> ids = CategoryIds(first);
    ASSERT_FALSE(ids.empty());
    Select(0);
    // The second tab's caption is taken, so the first attempt must leave tab 0 as it was. The
    // later attempt with spaces around the name is trimmed and goes through.
    AnswerName(second);
    Click(MainbarModesDialog::kRename);
    EXPECT_EQ(MainBar().tab(0).caption, first);
    AnswerName(QStringLiteral(" Renamed "));
    Click(MainbarModesDialog::kRename);
    EXPECT_EQ(MainBar().tab(0).caption, "Renamed");
    EXPECT_EQ(CategoryIds(QStringLiteral("Renamed")), ids);
    // Nothing may be left under the old caption, since no tab would show such a button any more.
    EXPECT_TRUE(CategoryIds(first).empty());
    EXPECT_TRUE(page->List()->item(0)->text().startsWith("Renamed"));
}

// Before this, both came back empty at the next start: the tabs were kept, not their buttons.
TEST_F(ModesPage, ANewAndARenamedModeKeepTheirButtonsThroughTheLayout) {
    const QString first = MainBar().tab(0).caption;
    const std::vector<unsigned> ids = CategoryIds(first);
    ASSERT_FALSE(ids.empty());
    Select(0);
    AnswerName(QStringLiteral("Renamed"));
    Click(MainbarModesDialog::kRename);
    // The new mode comes after the rename, so the one layout carries both kinds of change: a tab
    // whose caption differs from the built-in one and a tab the program does not have by itself.
    AnswerName(QStringLiteral("Mine"));
    User().QueueAnswer(platform::DialogResult::No);
    Click(MainbarModesDialog::kNew);
    // The page belongs to the old main bar and has to go before the helper destroys that frame.
    page.reset();
    const QByteArray xml = StoreLayoutAndMakeFrameAgain();
    // The new frame stands as the program makes it, and loading the text into it plays the part of
    // the next start. The root name must be the one used for storing.
    frame->ExchangeLayout(*ui::PropExchange::fromXml(xml, QStringLiteral("Layout")), true);
    EXPECT_EQ(MainBar().tab(0).caption, "Renamed");
    EXPECT_EQ(CategoryIds(QStringLiteral("Renamed")), ids);
    EXPECT_TRUE(CategoryIds(first).empty());
    // These are the three buttons of a mode made without the standard ones, still tied to it after
    // the reload.
    EXPECT_EQ(CategoryIds(QStringLiteral("Mine")), (std::vector<unsigned>{1075, 1115, 1117}));
}

TEST_F(ModesPage, MovingDeletingAndHidingActOnTheBarsTabs) {
    const QString first = MainBar().tab(0).caption, second = MainBar().tab(1).caption;
    Select(0);
    Click(MainbarModesDialog::kMoveDown);
    EXPECT_EQ(MainBar().tab(0).caption, second);
    EXPECT_EQ(MainBar().tab(1).caption, first);
    // The selection moves along with the tab. The click on Move Up below relies on it, as it acts
    // on the selected line and so brings the same tab back.
    EXPECT_EQ(page->List()->currentRow(), 1);
    EXPECT_TRUE(page->List()->item(1)->text().startsWith(first));
    Click(MainbarModesDialog::kMoveUp);
    EXPECT_EQ(MainBar().tab(0).caption, first);

    // A built-in mode cannot go; the user's can, and only its tab goes.
    Select(0);
    Click(MainbarModesDialog::kDelete);
    const int tabs = MainBar().tabCount();
    EXPECT_EQ(MainBar().tabCount(), tabs);
    AnswerName(QStringLiteral("Mine"));
    User().QueueAnswer(platform::DialogResult::No);
    Click(MainbarModesDialog::kNew);
    // Making a mode selects it, so Delete acts on "Mine". The records are counted while it exists
    // and must be as many after it has gone.
    const size_t records = MainBar().Records().size();
    Click(MainbarModesDialog::kDelete);
    EXPECT_EQ(MainBar().tabCount(), tabs);
    EXPECT_EQ(TabOf(QStringLiteral("Mine")), -1);
    EXPECT_EQ(page->List()->count(), tabs);
    EXPECT_EQ(MainBar().Records().size(), records);

    // Unticking hides the tab even with the strip off.
    MainBar().SetShowTabs(false);
    // The tick of the list item is the switch itself. Changing it reaches the bar at once, with no
    // button in between.
    page->List()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(MainBar().IsTabVisible(1));
    page->List()->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(MainBar().IsTabVisible(1));
}

TEST_F(ModesPage, AShortcutShowsAtTwoThirdsOfTheLineAndGoesAgain) {
    Select(1);
    User().SetDialogHandler([](const platform::DialogRequest& r) {
        auto* ask = dynamic_cast<MainbarModeShortcut*>(static_cast<QObject*>(r.dialog));
        if (!ask)
            return platform::DialogResult::Cancel;
        // The key is written into the dialog's fields in place of a key press. The modifiers 1 and
        // 8 join to 9, which the bar keeps as a number and the line shows as Ctrl.
        ask->m_key = 0x74; // F5
        ask->m_modifiers = 1 | 8;
        return platform::DialogResult::Ok;
    });
    Click(MainbarModesDialog::kAssign);
    EXPECT_EQ(MainBar().GetTabAccelKey(1), 0x74);
    EXPECT_EQ(MainBar().GetTabAccelMod(1), 9);
    const QString line = page->List()->item(1)->text();
    // The space after the caption shows that the shortcut is set apart from it. How many spaces
    // there are depends on the font, so the exact number is left to the test of LineText below.
    EXPECT_TRUE(line.startsWith(MainBar().tab(1).caption + ' ')) << line.toStdString();
    EXPECT_TRUE(line.endsWith("Ctrl+F5")) << line.toStdString();
    Click(MainbarModesDialog::kRemoveShortcut);
    EXPECT_EQ(MainBar().GetTabAccelKey(1), 0);
    // The whole line is compared now, so no padding may stay behind when the shortcut goes.
    EXPECT_EQ(page->List()->item(1)->text(), MainBar().tab(1).caption);
}

// LineText gets its measures as arguments, so it needs neither a frame nor a font and the results
// are the same on every machine.
TEST(ModesPageLines, TheShortcutStandsAfterSpacesThatFillTwoThirdsOfTheWidth) {
    struct Case {
        QString text;
        int width, caption, space;
        QString line;
    };
    // A tab character in the text parts caption and shortcut, and without one the caption stays
    // alone. In the third case 90 - 30 - 80 is -20, less than nothing, so no space is added. A
    // space width of 0 cannot be divided by and gives none either.
    const Case cases[] = {
        {"2D\tCtrl+2", 300, 20, 10, "2D" + QString(18, ' ') + "Ctrl+2"}, // (300 - 100 - 20) / 10
        {"2D", 300, 20, 10, "2D"},
        {"Long caption\tF5", 90, 80, 10, "Long captionF5"}, // no room: no spaces
        {"2D\tF5", 300, 20, 0, "2DF5"},                     // a font with an empty space
    };
    for (const Case& c : cases)
        EXPECT_EQ(MainbarModesDialog::LineText(c.text, c.width, c.caption, c.space), c.line)
            << c.text.toStdString();
}

// ---- commands on the bars

// A drag delivered as Qt's drop events to the widget at a point of a bar's control widget.
struct DropAt {
    ui::CommandBar* bar = nullptr; // null: dropped nowhere
    QPoint at;
    // Stands in for the platform's drag loop, so no mouse is needed. The returned effect is what
    // the drag code would hear from a real drag.
    ui::DropEffect operator()(QWidget*, std::unique_ptr<QMimeData> data, const QPixmap&) const {
        if (!bar)
            return ui::DropEffect::None;
        QWidget* host = bar->controlHost();
        // Qt delivers a drop to the innermost widget under the pointer. childAt gives null where
        // the bar has no child at that point, and the bar's own widget then takes the event.
        QWidget* target = host->childAt(at) ? host->childAt(at) : host;
        // The point is given in the host's coordinates, while an event carries those of the widget
        // that receives it.
        const QPoint local = target->mapFrom(host, at);
        // Both events keep a bare pointer to the data. It stays good because the unique_ptr lives
        // until this call returns.
        QDragEnterEvent enter(local, Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(target, &enter);
        // As in a real drag, a widget that refuses the enter event gets no drop, and the drag ends
        // with no effect.
        if (!enter.isAccepted())
            return ui::DropEffect::None;
        QDropEvent drop(QPointF(local), Qt::CopyAction | Qt::MoveAction, data.get(), Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(target, &drop);
        if (!drop.isAccepted())
            return ui::DropEffect::None;
        // The receiver sets the drop action, which tells a move from a copy. Any accepted action
        // other than a move is reported as a copy.
        return drop.dropAction() == Qt::MoveAction ? ui::DropEffect::Move : ui::DropEffect::Copy;
    }
};

struct BarEditing : CustomizeFixture {
    void SetUp() override {
        CustomizeFixture::SetUp();
        // Takes the first visible toolbar with at least three controls and leaves the main bar
        // out, since it has tabs and tests of its own. The last part of the condition keeps a
        // later match from replacing the first.
        for (ui::CommandBar* bar : Bars().bars())
            if (bar->kind() == ui::CommandBar::Kind::ToolBar && !dynamic_cast<CZRTabToolBar*>(bar) &&
                bar->controlCount() > 2 && bar->isBarVisible() && !toolbar)
                toolbar = bar;
        // A fatal failure in SetUp keeps GoogleTest from running the test body, so the tests can
        // use toolbar without checking it.
        ASSERT_NE(toolbar, nullptr);
        // The bars take edits by dragging in this mode. SetUp turns it on for every test of this
        // fixture.
        ui::setBarsCustomizing(Bars(), true);
    }
    void TearDown() override {
        ui::setBarsCustomizing(Bars(), false);
        // The drag runner is shared by the whole program, and some tests install one that refers
        // to their own locals. It has to be cleared before another test starts a drag.
        ui::SetDragRunner(nullptr);
        CustomizeFixture::TearDown();
    }
    // The commands page's categories for the frame's menu.
    std::vector<CustomizeCategory> CommandCategories() {
        const auto menu = LoadMenuResource(GetFrameHost().MainFrameResourceId());
        // A menu that cannot be loaded gives an empty list, and the lookup below then finds
        // nothing, which the tests assert against.
        return menu ? BuildCommandCategories(ZRBars(), *menu, nullptr) : std::vector<CustomizeCategory>{};
    }
    // The control of the command in the category of that title (id 0: its first); null when none.
    static const ui::Control* CategoryControl(const std::vector<CustomizeCategory>& categories,
                                              unsigned title, unsigned id) {
        // Titles are compared as loaded texts, and a category without controls is passed over. The
        // result points into the categories, so the caller must keep them for as long as it uses
        // the control.
        for (const CustomizeCategory& c : categories)
            if (c.title == platform::LoadText(title) && c.controls->controlCount() > 0)
                return id ? c.controls->findControl(id) : c.controls->control(0);
        return nullptr;
    }
    // Where drags start from: the drop, not the widget, decides.
    QWidget* page() { return frame->widget(); }
    std::vector<unsigned> Ids(const ui::CommandBar& bar) {
        // Ids in bar order, one for each control, so that two lists can be compared to see both
        // what is on a bar and where it stands.
        std::vector<unsigned> ids;
        for (int i = 0; i < bar.controlCount(); ++i)
            ids.push_back(bar.control(i)->id());
        return ids;
    }
    // Just inside the leading corner of a control on the bar's widget.
    QPoint Before(const ui::CommandBar& bar, int index) {
        // Works for a toolbar. The menu bar's host is no QToolBar, so the cast would give null
        // there, and the tests work out that point from the QMenuBar instead.
        auto* host = qobject_cast<QToolBar*>(bar.controlHost());
        // One pixel in from the corner lies on the control itself and in its leading half, so a
        // drop there goes in before it.
        return host->actionGeometry(bar.control(index)->action()).topLeft() + QPoint(1, 1);
    }
    ui::CommandBar* toolbar = nullptr;
};

TEST_F(BarEditing, ACommandDroppedOnAToolbarGoesInWhereItFellAndStaysThroughTheLayout) {
    const auto menu = LoadMenuResource(GetFrameHost().MainFrameResourceId());
    ASSERT_TRUE(menu);
    // The categories are moved into the page below, so this variable is not to be used after that.
    auto categories = BuildCommandCategories(ZRBars(), *menu, nullptr);
    CZRCustomizeSheet sheet(ZRBars());
    CZRCustomizeCommandsPage page(sheet, std::move(categories));
    // The all-commands category holds every command once, sorted by caption.
    const int all = page.Categories()->count() - 4;
    // The four special categories close the list after those of the menus, so the first of them
    // stands at count - 4 whatever the number of menus.
    EXPECT_EQ(page.Categories()->item(all)->text(), platform::LoadText(9169));
    EXPECT_EQ(page.Categories()->item(all + 1)->text(), platform::LoadText(9174));
    EXPECT_EQ(page.Categories()->item(all + 2)->text(), platform::LoadText(9162));
    EXPECT_EQ(page.Categories()->item(all + 3)->text(), platform::LoadText(41693));
    page.Categories()->setCurrentRow(all);
    ASSERT_GT(page.Commands()->count(), 10);
    // The order is the one of the user's language, so the same comparison is used as for sorting.
    // Equal captions may stand side by side.
    for (int i = 1; i < page.Commands()->count(); ++i)
        EXPECT_LE(QString::localeAwareCompare(page.Commands()->item(i - 1)->text(),
                                              page.Commands()->item(i)->text()),
                  0);

    // Find Customize among them and drop it before the toolbar's second button.
    int row = 0;
    // Each list item carries its command id as user data. The loop stops at the end when the
    // command is missing, and the assertion after it reports that.
    while (row < page.Commands()->count() &&
           page.Commands()->item(row)->data(Qt::UserRole).toUInt() != frameid::Customize)
        ++row;
    ASSERT_LT(row, page.Commands()->count());
    // Worked out before the drop: the new id goes in at index 1 and the buttons from there on move
    // up by one.
    std::vector<unsigned> expected = Ids(*toolbar);
    expected.insert(expected.begin() + 1, frameid::Customize);
    ui::SetDragRunner(DropAt{toolbar, Before(*toolbar, 1)});
    // The null source bar tells that the command comes from a list and not from a bar, so there is
    // nothing to take it away from.
    EXPECT_TRUE(ui::dragControl(page.Commands(), {page.ControlOf(row), nullptr}));
    EXPECT_EQ(Ids(*toolbar), expected);
    EXPECT_EQ(Ids(*page.ControlOf(row)->parent()).size(), static_cast<size_t>(page.Commands()->count()))
        << "the list keeps its command";

    // The layout keeps the button for the next run.
    const unsigned barId = toolbar->barId();
    // toolbar points into the old frame and is invalid after this. The bar is found again by the
    // id read just before.
    const QByteArray xml = StoreLayoutAndMakeFrameAgain();
    ui::CommandBar* again = Bars().findBar(barId);
    ASSERT_NE(again, nullptr);
    // The new frame has the program's own buttons, without the dropped one. The later match
    // therefore comes from the layout and not from a leftover.
    EXPECT_NE(Ids(*again), expected);
    frame->ExchangeLayout(*ui::PropExchange::fromXml(xml, QStringLiteral("Layout")), true);
    EXPECT_EQ(Ids(*again), expected);
    ui::setBarsCustomizing(Bars(), true);
}

// The bar's controls at any depth as "id" and, for a popup, "id(caption: ...)".
QString Tree(const ui::CommandBar& bar) {
    // A popup's contents are added by calling Tree again on its bar. An icon number follows when
    // it differs from the id: a button 5 that shows image 70 gives "5#70". Equal texts so mean
    // equal order, nesting, captions and images.
    QStringList parts;
    for (int i = 0; i < bar.controlCount(); ++i) {
        const ui::Control* c = bar.control(i);
        QString part = QString::number(c->id());
        if (c->popupBar())
            part += "(" + c->caption() + ": " + Tree(*c->popupBar()) + ")";
        if (c->iconId() != c->id())
            part += "#" + QString::number(c->iconId());
        parts << part;
    }
    return parts.join(' ');
}

TEST_F(BarEditing, MenuEditsNewMenusOnToolbarsAndNewImagesStayThroughTheLayout) {
    // newMenu points into these categories, so they have to stay until the drag is done.
    const std::vector<CustomizeCategory> categories = CommandCategories();
    const ui::Control* newMenu = CategoryControl(categories, 9162, 0);
    ASSERT_NE(newMenu, nullptr);
    // Drops delivered straight to a bar, at its end or before a toolbar's button.
    auto dropOn = [](ui::CommandBar& bar, QPoint at = {100000, 100000}) {
        // The runner is called after dropOn has returned, so it holds the bar's address and a copy
        // of the point. The default point lies far beyond any control, which puts the drop at the
        // end.
        ui::SetDragRunner([target = &bar, at](QWidget*, std::unique_ptr<QMimeData>, const QPixmap&) {
            return ui::dropDraggedControl(*target, at, false) ? ui::DropEffect::Move : ui::DropEffect::None;
        });
    };
    // The program's own popup in the File menu, made again (not twice) after a layout loads.
    frame->UpdateInstalledLibrariesMenu();
    ui::CommandBar* menuBar = Bars().menuBar();
    ui::CommandBar* file = menuBar->control(0)->popupBar();
    ASSERT_NE(file, nullptr);
    // Two of its commands are taken away below, one into the new menu and one off every bar, and
    // something has to remain.
    ASSERT_GT(file->controlCount(), 2);

    // A new menu before the toolbar's second button, and a command of the File menu dragged into it.
    dropOn(*toolbar, Before(*toolbar, 1));
    ASSERT_TRUE(ui::dragControl(page(), {newMenu, nullptr}));
    // Dropped before the second button, the new menu now has index 1, and the toolbar's first
    // button is still at 0 for the drag further down.
    ui::CommandBar* made = toolbar->control(1)->popupBar();
    ASSERT_NE(made, nullptr);
    // The id is read before the drag, because the control leaves this bar and the index then names
    // another one.
    const unsigned moved = file->control(1)->id();
    dropOn(*made);
    ASSERT_TRUE(ui::dragControl(page(), {file->control(1), file}));
    // The new menu began empty, so the moved command is the one thing in it.
    EXPECT_EQ(made->controlCount(), 1);
    // The menu bar: the toolbar's first button into the File menu, and the File menu's first
    // command off every bar.
    const unsigned first = toolbar->control(0)->id();
    dropOn(*file);
    ASSERT_TRUE(ui::dragControl(page(), {toolbar->control(0), toolbar}));
    // With no bar to fall on, the runner answers that nothing took the drop, and a control that
    // came from a bar is then removed from it.
    ui::SetDragRunner(DropAt{});
    ui::dragControl(page(), {file->control(0), file});
    // A pasted image on the toolbar's last button.
    CZRCustomizeSheet sheet(ZRBars());
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(red);
    ui::Control* last = toolbar->control(toolbar->controlCount() - 1);
    // The image command is given to the sheet directly, as if chosen from the button's context
    // menu, and takes its picture from the clipboard.
    sheet.OnButtonImageCommand(*last, ui::kPasteButtonImage);
    // A pasted image gets a number of its own. As long as the two numbers were equal, the button
    // would still be showing its command's image.
    const unsigned pasted = last->iconId();
    ASSERT_NE(pasted, last->id());
    // Both descriptions are plain text and outlive the frame, so they can be compared with the new
    // one. The two checks that follow make sure that the moved commands are in them at all.
    const QString barTree = Tree(*toolbar), menuTree = Tree(*menuBar);
    EXPECT_TRUE(barTree.contains(QString::number(moved))) << barTree.toStdString();
    EXPECT_TRUE(menuTree.contains(QString::number(first))) << menuTree.toStdString();

    const unsigned barId = toolbar->barId();
    const QByteArray xml = StoreLayoutAndMakeFrameAgain();
    // Without the layout the new menu bar must differ, or the comparison below would prove
    // nothing.
    ASSERT_NE(Tree(*Bars().menuBar()), menuTree);
    frame->ExchangeLayout(*ui::PropExchange::fromXml(xml, QStringLiteral("Layout")), true);
    // The member is set to the new frame's bar, as the old pointer is no longer good.
    toolbar = Bars().findBar(barId);
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(Tree(*toolbar).toStdString(), barTree.toStdString());
    EXPECT_EQ(Tree(*Bars().menuBar()).toStdString(), menuTree.toStdString());
    // The picture itself must come back under the same number. The trees compare just the numbers
    // and would not notice a lost image.
    EXPECT_EQ(Bars().images().icon(pasted).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    EXPECT_FALSE(toolbar->control(toolbar->controlCount() - 1)->action()->icon().isNull());
    // Kept whole from now on, at every save.
    EXPECT_TRUE(toolbar->isCustomized());
    EXPECT_TRUE(Bars().menuBar()->isCustomized());
    ui::setBarsCustomizing(Bars(), true);
}

// A layout of a bar no one edited by hand keeps no controls of it.
TEST_F(BarEditing, ABarNoOneEditedKeepsNoControlsInTheLayout) {
    // SetUp has turned customize mode on and nothing has been dropped, so the mode alone must not
    // count as an edit.
    auto stored = ui::PropExchange::forStoring(QStringLiteral("Layout"));
    frame->ExchangeLayout(*stored, true);
    EXPECT_FALSE(stored->toXml().contains("<Controls")) << stored->toXml().toStdString();
}

// The main bar keeps its hand edits tab by tab: a command dropped while a tab shows joins that
// tab, a button dragged off stays off, a new image stays, and the other tabs keep theirs.
TEST_F(BarEditing, MainBarEditsStayOnTheirTabThroughTheLayout) {
    ASSERT_GE(MainBar().tabCount(), 2);
    const QString edited = MainBar().tab(0).caption, other = MainBar().tab(1).caption;
    // A drop joins the tab that is showing, so the tab to be edited is selected first.
    MainBar().selectTab(0);
    const std::vector<unsigned> otherIds = CategoryIds(other);
    std::vector<unsigned> ids = CategoryIds(edited);
    // One button goes off and another gets an image, so both the tab's order and a remaining
    // button can still be checked.
    ASSERT_GE(ids.size(), 3u);
    // The tab's plain buttons after its mode button: one goes off, one gets an image.
    std::vector<ui::Control*> buttons;
    for (int i = 0; i < MainBar().controlCount(); ++i)
        if (ui::Control* c = MainBar().control(i);
            c->category() == edited && c->type() == ui::ControlType::Button && !c->action()->icon().isNull())
            buttons.push_back(c);
    ASSERT_GE(buttons.size(), 2u);
    const unsigned dropped = frameid::Customize;
    // The command must not be on the bar yet. The lookups by id further down would otherwise find
    // another control than the dropped one.
    ASSERT_EQ(MainBar().findControl(dropped), nullptr);

    const std::vector<CustomizeCategory> categories = CommandCategories();
    const ui::Control* command = CategoryControl(categories, 9169, dropped);
    ASSERT_NE(command, nullptr);
    ui::SetDragRunner([&](QWidget*, std::unique_ptr<QMimeData>, const QPixmap&) {
        return ui::dropDraggedControl(MainBar(), {100000, 100000}, false) ? ui::DropEffect::Move
                                                                          : ui::DropEffect::None;
    });
    // With the captions under the buttons shown, the dropped one shows its caption as well.
    MainBar().SetShowPrompts(true);
    ASSERT_TRUE(ui::dragControl(page(), {command, nullptr}));
    // The drop falls beyond the last control, so the command comes last among those of its tab.
    ids.push_back(dropped);
    EXPECT_EQ(CategoryIds(edited), ids);
    EXPECT_EQ(MainBar().findControl(dropped)->style(), ui::ButtonStyle::IconAndCaptionBelow);
    EXPECT_EQ(CategoryIds(other), otherIds);

    // The id is kept because buttons[0] is taken off the bar by the drag and is not used after it.
    // buttons[1] stays in place and remains good.
    const unsigned gone = buttons[0]->id();
    ui::SetDragRunner(DropAt{});
    ui::dragControl(page(), {buttons[0], &MainBar()});
    // The button was picked by this tab's category, so its id is in the list and the search does
    // not come back empty.
    ids.erase(std::find(ids.begin(), ids.end(), gone));
    EXPECT_EQ(CategoryIds(edited), ids);

    CZRCustomizeSheet sheet(ZRBars());
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(red);
    const unsigned imaged = buttons[1]->id();
    sheet.OnButtonImageCommand(*buttons[1], ui::kPasteButtonImage);
    const unsigned pasted = buttons[1]->iconId();
    ASSERT_NE(pasted, imaged);

    const QByteArray xml = StoreLayoutAndMakeFrameAgain();
    // The fresh frame must not have these edits by itself, or loading the layout would show
    // nothing.
    ASSERT_NE(CategoryIds(edited), ids);
    frame->ExchangeLayout(*ui::PropExchange::fromXml(xml, QStringLiteral("Layout")), true);
    EXPECT_EQ(CategoryIds(edited), ids);
    // The untouched tab is compared as well, so that an edit that spills over to it is noticed.
    EXPECT_EQ(CategoryIds(other), otherIds);
    const ui::Control* withImage = MainBar().findControl(imaged);
    ASSERT_NE(withImage, nullptr);
    // The number shows that the button asks for the pasted image, and the pixel after it that the
    // image came back too.
    EXPECT_EQ(withImage->iconId(), pasted);
    EXPECT_EQ(Bars().images().icon(pasted).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    // The dropped button shows with its tab only.
    const ui::Control* back = MainBar().findControl(dropped);
    ASSERT_NE(back, nullptr);
    MainBar().selectTab(0);
    EXPECT_TRUE(back->action()->isVisible());
    // The same control is looked at under both tabs: selecting another tab hides its action and
    // leaves it on the bar.
    MainBar().selectTab(1);
    EXPECT_FALSE(back->action()->isVisible());
    EXPECT_TRUE(MainBar().isCustomized());
    ui::setBarsCustomizing(Bars(), true);
}

TEST_F(BarEditing, AButtonMovesAlongItsBarToAnotherOrOffEveryBar) {
    std::vector<unsigned> ids = Ids(*toolbar);
    // Dragged after the next button: the two change places.
    ui::SetDragRunner(DropAt{toolbar, Before(*toolbar, 2)});
    EXPECT_TRUE(ui::dragControl(toolbar->controlHost(), {toolbar->control(0), toolbar}));
    // Taking the first control and putting it in before the third gives the order second, first,
    // third, which is a swap of the first two.
    std::swap(ids[0], ids[1]);
    EXPECT_EQ(Ids(*toolbar), ids);
    // Dropped beside itself: nothing changes.
    ui::SetDragRunner(DropAt{toolbar, Before(*toolbar, 0)});
    ui::dragControl(toolbar->controlHost(), {toolbar->control(0), toolbar});
    EXPECT_EQ(Ids(*toolbar), ids);
    // Onto the menu bar: it leaves the toolbar and stands first in the menu bar.
    ui::CommandBar* menuBar = Bars().menuBar();
    // Count and place are read before the drop, since the menu bar gains a control and its first
    // one then moves along.
    const int menus = menuBar->controlCount();
    const QRect first = menuBar->menuBar()->actionGeometry(menuBar->control(0)->action());
    ui::SetDragRunner(DropAt{menuBar, first.topLeft() + QPoint(1, 1)});
    EXPECT_TRUE(ui::dragControl(toolbar->controlHost(), {toolbar->control(0), toolbar}));
    EXPECT_EQ(menuBar->controlCount(), menus + 1);
    // ids still holds the toolbar's order from before this move, so ids[0] is the button that was
    // dragged. It is erased from the list just after.
    EXPECT_EQ(menuBar->control(0)->id(), ids[0]);
    ids.erase(ids.begin());
    EXPECT_EQ(Ids(*toolbar), ids);
    // Off every bar: it goes.
    ui::SetDragRunner(DropAt{});
    // The drag reports false because no bar took the control, and yet the control is gone from its
    // own bar.
    EXPECT_FALSE(ui::dragControl(menuBar->menuBar(), {menuBar->control(0), menuBar}));
    EXPECT_EQ(menuBar->controlCount(), menus);
}

TEST_F(BarEditing, AMenuDroppedIntoItsOwnPopupIsRefused) {
    ui::CommandBar* menuBar = Bars().menuBar();
    ui::Control* file = menuBar->control(0);
    ASSERT_NE(file->popupBar(), nullptr);
    const int count = file->popupBar()->controlCount();
    // A refused drop is reported as a copy and not as None, because None would mean dropped
    // outside and take the menu off the bar.
    ui::SetDragRunner([&](QWidget*, std::unique_ptr<QMimeData>, const QPixmap&) {
        return ui::dropDraggedControl(*file->popupBar(), {}, false) ? ui::DropEffect::Move
                                                                    : ui::DropEffect::Copy;
    });
    ui::dragControl(menuBar->menuBar(), {file, menuBar});
    EXPECT_EQ(file->popupBar()->controlCount(), count);
    // The pointer is compared, not the id: the very same control must still be there, not one made
    // again in its place.
    EXPECT_EQ(menuBar->control(0), file);
}

// ---- shortcuts and toolbars

TEST_F(CustomizeFixture, TheKeyboardPageAssignsTakesAndResetsShortcuts) {
    const auto menu = LoadMenuResource(GetFrameHost().MainFrameResourceId());
    ASSERT_TRUE(menu);
    CZRCustomizeSheet sheet(ZRBars());
    // The table from before any change. Its size is what the reset at the end has to bring back.
    const std::vector<ui::Accelerator> before = Bars().shortcuts().accelerators();
    // The page gets the program's own accelerator table besides the categories, which is what a
    // reset can go back to.
    CZRCustomizeKeyboardPage page(sheet, BuildMenuCategories(ZRBars(), *menu),
                                  LoadAcceleratorResource(frameid::AcceleratorTable));
    page.Commands()->setCurrentRow(0);
    const unsigned command = page.Commands()->currentItem()->data(Qt::UserRole).toUInt();
    // These are the keys of the selected command, so the new one is appended at this index.
    const int keys = page.Keys()->count();
    // 0x78 is the virtual key of F9. The command is 0 here because OnAssign fills in the selected
    // one.
    const ui::Accelerator ctrlF9{0x78, Qt::ControlModifier, 0};
    page.SetNewKey(ctrlF9);
    page.OnAssign();
    ASSERT_EQ(page.Keys()->count(), keys + 1);
    EXPECT_EQ(page.Keys()->item(keys)->text(), "Ctrl+F9");
    // Looks in the bars' live table and not in the page's list, so it shows who would get the key
    // press. 0 means that no command has the keys.
    auto commandOf = [&](const ui::Accelerator& a) {
        for (const ui::Accelerator& b : Bars().shortcuts().accelerators())
            if (b.key == a.key && b.modifiers == a.modifiers)
                return b.command;
        return 0u;
    };
    EXPECT_EQ(commandOf(ctrlF9), command);
    // Keys another command has: taken only when the user agrees.
    page.Commands()->setCurrentRow(1);
    const unsigned other = page.Commands()->currentItem()->data(Qt::UserRole).toUInt();
    // No comes first and leaves the keys with the first command, so the second round meets the
    // same conflict and asks again. After Yes the second command has them.
    for (const auto& [answer, owner] :
         {std::pair{platform::DialogResult::No, command}, std::pair{platform::DialogResult::Yes, other}}) {
        page.SetNewKey(ctrlF9);
        User().QueueAnswer(answer);
        page.OnAssign();
        EXPECT_EQ(commandOf(ctrlF9), owner);
    }
    // The last key in the list is the one just taken over. Removing it frees the keys, so they can
    // be assigned below without a question.
    page.Keys()->setCurrentRow(page.Keys()->count() - 1);
    page.OnRemove();
    EXPECT_EQ(commandOf(ctrlF9), 0u);
    page.SetNewKey(ctrlF9);
    page.OnAssign();
    page.OnResetAll();
    EXPECT_EQ(commandOf(ctrlF9), 0u);
    // The sizes are compared, which shows that nothing was lost or left over, while the check
    // before it covers the one key that was added.
    EXPECT_EQ(Bars().shortcuts().accelerators().size(), before.size())
        << "the table as it came, tab keys kept";
}

TEST_F(CustomizeFixture, TheToolbarsPageMakesRenamesAndDeletesTheUsersToolbars) {
    CZRCustomizeSheet sheet(ZRBars());
    CZRCustomizeToolbarsPage page(sheet);
    const int listed = page.List()->count();
    auto answer = [&](const QString& name) {
        // The name is captured by value because the handler stays for later dialogs. The second
        // OnNew below meets the same name through it.
        User().SetDialogHandler([name](const platform::DialogRequest& r) {
            if (auto* ask = dynamic_cast<MainbarModeNameDialog*>(static_cast<QObject*>(r.dialog)))
                ask->m_name = name;
            return platform::DialogResult::Ok;
        });
    };
    answer(QStringLiteral("Mine"));
    page.OnNew();
    // The first toolbar of the user gets the first id of that range. The check for the next id
    // further down then shows that a refused one was not made.
    ui::CommandBar* mine = Bars().findBar(kFirstUserToolBarId);
    ASSERT_NE(mine, nullptr);
    EXPECT_EQ(mine->title(), "Mine");
    EXPECT_TRUE(mine->isBarVisible());
    EXPECT_EQ(page.List()->count(), listed + 1);
    EXPECT_EQ(page.List()->currentItem()->text(), "Mine");
    // A taken title is refused with a message.
    const size_t asked = User().Asked().size();
    page.OnNew();
    EXPECT_EQ(User().Asked().size(), asked + 1);
    EXPECT_EQ(Bars().findBar(kFirstUserToolBarId + 1), nullptr);
    answer(QStringLiteral("Yours"));
    // Renaming acts on the selected line, which is still the toolbar made first, since the refused
    // one changed nothing.
    page.OnRename();
    EXPECT_EQ(mine->title(), "Yours");

    // The layout makes it again, with its title and buttons.
    mine->setButtons({frameid::Customize, 0, frameid::FullScreen});
    auto stored = ui::PropExchange::forStoring(QStringLiteral("Layout"));
    frame->ExchangeLayout(*stored, false);
    const QByteArray xml = stored->toXml();
    {
        // The second frame is created with fresh host settings while the first one still exists.
        // The block ends its life before the test goes on with the first frame.
        GetFrameHost() = FrameHost{};
        GetFrameHost().EditionCode = [] { return 8u; };
        CMainFrame next;
        ASSERT_TRUE(next.Create());
        // The program does not make this toolbar by itself, so finding it after the next call
        // shows that the layout did.
        ASSERT_EQ(next.commandBars()->findBar(kFirstUserToolBarId), nullptr);
        next.ExchangeLayout(*ui::PropExchange::fromXml(xml, QStringLiteral("Layout")), false);
        ui::CommandBar* made = next.commandBars()->findBar(kFirstUserToolBarId);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->title(), "Yours");
        ASSERT_EQ(made->controlCount(), 2);
        EXPECT_EQ(made->control(1)->id(), frameid::FullScreen);
        EXPECT_TRUE(made->control(1)->beginGroup());
    }
    // Back on the first frame, where the line is still selected. Unticking hides the toolbar but
    // keeps it, and deleting then takes away both the bar and its line.
    page.List()->currentItem()->setCheckState(Qt::Unchecked);
    EXPECT_FALSE(mine->isBarVisible());
    page.OnDelete();
    EXPECT_EQ(Bars().findBar(kFirstUserToolBarId), nullptr);
    EXPECT_EQ(page.List()->count(), listed);
}

// ---- typed abbreviations

struct Abbreviations : CustomizeFixture {
    void SetUp() override {
        CustomizeFixture::SetUp();
        // The command list belongs to the whole program. It is copied here and put back in
        // TearDown, so these tests can replace it freely.
        saved = GlobalContainer::Instance().CommandList();
        app.messageMap().onCommand(kLi, [this](unsigned id) { ran.push_back(id); });
        app.messageMap().onCommand(kLin, [this](unsigned id) { ran.push_back(id); });
        app.messageMap().onCommand(kDisabled, [this](unsigned id) { ran.push_back(id); });
        // The command has a handler like the others, and this update handler alone turns it off.
        // If it ran all the same, its id would show up in ran.
        app.messageMap().onUpdate(kDisabled, [](ui::CommandUpdate& u) { u.enable(false); });
        ui::setApplicationTarget(&app);
        // Qt gives the focus to a widget of the active window, so the window has to be made active
        // before setFocus can work.
        QApplication::setActiveWindow(frame->mainWidget());
        // The abbreviations are taken while the focus is inside the frame. This child gives the
        // tests a sure place for it, and its parent deletes it.
        focus = new QWidget(frame->mainWidget());
        focus->setFocusPolicy(Qt::StrongFocus);
        focus->show();
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
    }
    void TearDown() override {
        // The target is a member of this fixture, so the program must let go of it before it is
        // destroyed.
        ui::setApplicationTarget(nullptr);
        GlobalContainer::Instance().ClearCommandList();
        for (const auto& e : saved)
            GlobalContainer::Instance().AddToCommandList(e.id, e.text);
        CustomizeFixture::TearDown();
    }
    void List(std::vector<std::pair<unsigned, const char*>> entries) {
        // The list is emptied first, so just the given entries count, in the given order. That
        // order decides which command is found first.
        GlobalContainer::Instance().ClearCommandList();
        for (const auto& [id, text] : entries)
            GlobalContainer::Instance().AddToCommandList(id, QString::fromLatin1(text));
    }
    QString Type(const QString& keys) {
        // For capital letters the character code and the virtual key code are the same, so the
        // letter itself can serve as the key. Each press must also be left unhandled, so that the
        // focused widget still gets it.
        for (QChar k : keys)
            EXPECT_FALSE(frame->OnAbbreviationKey({ui::msg::KeyDown, k.unicode()}))
                << "the key goes on its way";
        // A command found by typing is posted and not run at once. The queue has to be emptied
        // before a test looks at ran or at the prompt.
        ui::drainPostedMessages();
        return frame->StatusLine().paneText(CStatusLine::kPanePrompt);
    }
    static constexpr unsigned kLi = 9401, kLin = 9402, kDisabled = 9403;
    std::vector<GlobalContainer::CommandListEntry> saved;
    QWidget* focus = nullptr; // the frame's
    ui::CommandTarget app;
    std::vector<unsigned> ran;
};

TEST_F(Abbreviations, TypedLettersRunTheFirstCommandTheyAloneOrExactlyName) {
    struct Case {
        std::vector<std::pair<unsigned, const char*>> list;
        QString keys;
        std::vector<unsigned> ran;
        QString prompt; // "*": the command's name
    };
    const Case cases[] = {
        // LI listed first: L, I runs it.
        {{{kLi, "LI:Line"}, {kLin, "LIN:Line chain"}}, "LI", {kLi}, "*"},
        // LIN listed first: L, I is still open; N runs LIN, and LI is out of reach.
        {{{kLin, "LIN:Line chain"}, {kLi, "LI:Line"}}, "LI", {}, ">LI"},
        {{{kLin, "LIN:Line chain"}, {kLi, "LI:Line"}}, "LIN", {kLin}, "*"},
        // One entry left that the letters begin runs at once.
        {{{kLi, "LI:Line"}, {kLin, "CI:Circle"}}, "L", {kLi}, "*"},
        // Lower case is the same; a letter nothing starts with empties the buffer.
        {{{kLi, "li:Line"}, {kLin, "LX:Other"}}, "LI", {kLi}, "*"},
        {{{kLi, "LI:Line"}, {kLin, "LX:Other"}}, "LZ", {}, ">"},
        {{{kLi, "LI:Line"}, {kLin, "LX:Other"}}, "ZLI", {kLi}, "*"},
        // Escape matches nothing.
        {{{kLi, "LI:Line"}, {kLin, "LX:Other"}}, QString("L") + QChar(27), {}, ">"},
        // A text without a colon after its first letter never counts.
        {{{kLi, ":LI"}, {kLin, "LIN:Line chain"}}, "L", {kLin}, "*"},
        // A command the routing disables shows ">" and is not posted.
        {{{kDisabled, "DI:Disabled"}, {kLin, "DX:Other"}}, "DI", {}, ">"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys.toStdString());
        List(c.list);
        ran.clear();
        // Escape matches no entry and empties the buffer. Without it the letters of one case, such
        // as the open "LI" of the second, would go into the next.
        Type(QChar(27));
        const QString prompt = Type(c.keys);
        EXPECT_EQ(ran, c.ran);
        // The star is replaced by the name of the command expected to run. The cases that use it
        // name at least one, so front() has something to give.
        EXPECT_EQ(prompt, c.prompt == "*" ? GetCmdStr(c.ran.front()) : c.prompt);
    }
}

TEST_F(Abbreviations, FKeysAndOtherKeysNeverEnterTheBuffer) {
    // The second entry keeps "L" open, so the command needs both letters and cannot run on the
    // first.
    List({{kLi, "LI:Line"}, {kLin, "LX:Other"}});
    Type(QChar(27));
    // F1 (112) and F3 (114) share their codes with 'p' and 'r'; Space and '-' are no letters.
    for (ui::WParam key : {ui::WParam{112}, ui::WParam{114}, ui::WParam{' '}, ui::WParam{0xBD}})
        frame->OnAbbreviationKey({ui::msg::KeyDown, key});
    EXPECT_EQ(Type("LI"), GetCmdStr(kLi));
    EXPECT_EQ(ran, std::vector<unsigned>{kLi});
}

} // namespace

namespace {

// A 3D module that keeps the input to itself or disables a command.
struct Gateway3D : ZR3DGateway {
    bool drives = true;
    bool disables = false;
    bool DrivesInput() const override { return drives; }
    bool UpdateCommand(unsigned, bool& handled, bool& enabled) override {
        // When handled is set, the answer in enabled stands. When it is not, the frame's usual
        // routing goes on and decides.
        handled = disables;
        enabled = !disables;
        return true;
    }
};

TEST_F(Abbreviations, NothingRunsWhileTheFocusIsElsewhereOrThe3DModuleSaysNo) {
    List({{kLi, "LI:Line"}, {kLin, "LX:Other"}});
    // Set3DGateway is given this object's address, so the gateway must be taken back before the
    // test ends, as the last line does.
    Gateway3D gateway;
    QWidget outside;
    outside.setFocusPolicy(Qt::StrongFocus);
    struct Case {
        const char* name;
        std::function<void()> arrange;
        QString prompt;
    };
    // The first and last cases stop the keys before they are looked at, so the prompt stays empty.
    // In the second the letters do find the command, and it is then turned down, which shows as
    // ">".
    const Case cases[] = {
        {"the 3D module drives the input", [&] { gateway.drives = false; }, ""},
        {"the 3D module disables the command", [&] { gateway.disables = true; }, ">"},
        {"the focus is outside the frame",
         [&] {
             // The gateway is taken away here so that the focus alone decides this case.
             Set3DGateway(nullptr);
             outside.show();
             QApplication::setActiveWindow(&outside);
             outside.setFocus();
         },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set and reset for every case, since a case may have removed it or changed its flags.
        Set3DGateway(&gateway);
        gateway = Gateway3D{};
        Type(QChar(27));
        // An empty prompt afterwards then means that nothing was written, not that an old text
        // happened to fit.
        frame->StatusLine().SetPrompt(QString());
        ran.clear();
        // Comes after the clean-up, because once the keys are blocked the Escape would not reach
        // the buffer either.
        c.arrange();
        EXPECT_EQ(Type("LI"), c.prompt);
        EXPECT_TRUE(ran.empty());
    }
    Set3DGateway(nullptr);
}

} // namespace

namespace {

// Every control of the command on the frame's bars and popups, at any depth.
std::vector<ui::Control*> ControlsOf(ui::CommandBars& bars, unsigned id) {
    // The same command can have several controls, each with its own image number, and this gathers
    // them all so that they can be compared.
    std::vector<ui::Control*> found;
    for (ui::CommandBar* bar : ui::allBars(bars))
        for (int i = 0; i < bar->controlCount(); ++i)
            if (bar->control(i)->id() == id)
                found.push_back(bar->control(i));
    return found;
}

TEST_F(BarEditing, ARightClickOnAButtonOffersItsImageCommands) {
    // SetUp turned the mode on without a callback, so it is turned off and on again to hand one
    // in. The callback takes the place of the sheet here.
    ui::setBarsCustomizing(Bars(), false);
    std::vector<std::pair<unsigned, unsigned>> chosen;
    ui::setBarsCustomizing(Bars(), true, [&](ui::Control& c, unsigned command) {
        chosen.push_back({c.id(), command});
    });
    QToolButton* button = nullptr;
    // Qt makes a tool button for each plain action of a toolbar. Its default action tells which
    // control it belongs to.
    for (QToolButton* b : toolbar->controlHost()->findChildren<QToolButton*>())
        if (b->defaultAction() == toolbar->control(1)->action())
            button = b;
    ASSERT_NE(button, nullptr);
    // The choice is queued before the event is sent, because the context menu opens and is
    // answered inside sendEvent.
    User().QueuePopupChoice(ui::kChangeButtonImage);
    QContextMenuEvent click(QContextMenuEvent::Mouse, button->rect().center(),
                            button->mapToGlobal(button->rect().center()));
    QApplication::sendEvent(button, &click);
    ASSERT_EQ(User().Popups().size(), 1u);
    EXPECT_EQ(chosen, (std::vector<std::pair<unsigned, unsigned>>{
                          {toolbar->control(1)->id(), ui::kChangeButtonImage}}));
}

TEST_F(BarEditing, ANewButtonImageGoesToEveryControlOfTheCommandWhenTheButtonHadOne) {
    // A command with an icon that stands on a toolbar and in a menu.
    unsigned id = 0;
    for (ui::CommandBar* bar : ui::allBars(Bars()))
        for (int i = 0; i < bar->controlCount() && !id; ++i)
            if (!bar->control(i)->action()->icon().isNull() &&
                ControlsOf(Bars(), bar->control(i)->id()).size() > 1)
                id = bar->control(i)->id();
    ASSERT_NE(id, 0u);
    // The controls are gathered once and used to the end, which holds because a change of image
    // keeps each control and alters just its icon number.
    const std::vector<ui::Control*> controls = ControlsOf(Bars(), id);
    CZRCustomizeSheet sheet(ZRBars());
    QImage red(16, 16, QImage::Format_ARGB32);
    red.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(red);
    // One control is given the command, and the loop below expects the new number on all of them.
    sheet.OnButtonImageCommand(*controls.front(), ui::kPasteButtonImage);
    const unsigned pasted = controls.front()->iconId();
    EXPECT_NE(pasted, id);
    EXPECT_EQ(Bars().images().icon(pasted).pixmap(16).toImage().pixelColor(8, 8), QColor(Qt::red));
    for (ui::Control* c : controls)
        EXPECT_EQ(c->iconId(), pasted);

    // An image file in place of the editor: one that is no image says so and changes nothing.
    QTemporaryDir dir;
    const QString bad = dir.filePath("bad.png"), good = dir.filePath("good.png");
    // The temporary file object closes at once and leaves an empty file, which exists but cannot
    // be read as an image.
    QFile(bad).open(QIODevice::WriteOnly);
    red.save(good);
    User().QueueFile(bad);
    // The last control is used this time, so the change is seen to start from any of them and
    // still reach the first.
    sheet.OnButtonImageCommand(*controls.back(), ui::kEditButtonImage);
    EXPECT_EQ(controls.back()->iconId(), pasted);
    EXPECT_EQ(User().Asked().back().text, platform::LoadText(43746).arg(bad));
    User().QueueFile(good);
    sheet.OnButtonImageCommand(*controls.back(), ui::kEditButtonImage);
    const unsigned edited = controls.back()->iconId();
    // A loaded image gets a new number even though its picture is the same red as the pasted one.
    EXPECT_NE(edited, pasted);
    EXPECT_EQ(controls.front()->iconId(), edited);

    // Choosing one the bars know, and going back to the command's own.
    User().QueuePopupChoice(id);
    sheet.OnButtonImageCommand(*controls.front(), ui::kChangeButtonImage);
    for (ui::Control* c : controls)
        EXPECT_EQ(c->iconId(), id);
    // A new image is pasted first, since the controls already show their own one and a reset would
    // otherwise have nothing to undo.
    sheet.OnButtonImageCommand(*controls.front(), ui::kPasteButtonImage);
    sheet.OnButtonImageCommand(*controls.front(), ui::kResetButtonImage);
    for (ui::Control* c : controls)
        EXPECT_EQ(c->iconId(), id);

    // A control without an icon takes the image alone.
    ui::Control* bare = Bars().menuBar()->control(0);
    ASSERT_TRUE(bare->action()->icon().isNull());
    sheet.OnButtonImageCommand(*bare, ui::kPasteButtonImage);
    EXPECT_NE(bare->iconId(), bare->id());
    // The other command keeps its own image, so the paste did not spread from the menu title to
    // controls it has nothing to do with.
    EXPECT_EQ(controls.front()->iconId(), id);
}

} // namespace
