// The colour control and its dialog: which colours it lists, what a pick applies, what it keeps in
// the profile.
#include "kernel_api/drafting_tables.h"
#include "kernel_api/drawing/colour_table.h"
#include "panel_fixture.h"
#include "panels/sys_panel_controls.h"
#include "platform/core/registry.h"
#include "platform/core/win_app.h"
#include "platform/ui/tests/mouse_gestures.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>

using namespace syspanel;

namespace {

// Opens the colour control's dialog on a panel whose profile lives in a temporary folder. Tests
// write profile values before opening, act on the dialog, and read the control's value, the
// commands sent to the frame and the profile afterwards.
class ColourDialogTest : public PanelFixture {
protected:
    void SetUp() override {
        PanelFixture::SetUp();
        platform::CurrentUserHive().Reopen(home.filePath(QStringLiteral("registry")));
        app = std::make_unique<platform::WinApp>();
        app->SetRegistryKey(QStringLiteral("Test"));
        // The hive is pointed at the temporary file again after the registry key is set, so the
        // profile stays there whichever file that call left open.
        platform::CurrentUserHive().Reopen(home.filePath(QStringLiteral("registry")));
        app->SetProfileName(QStringLiteral("Ostrel"));
        colour = static_cast<CColorPopupControl*>(panel->FindRegisteredControl(CtlColor));
        panel->ShowControl(CtlColor);
    }
    // The dialog closes first, while the application object and the panel still exist.
    void TearDown() override {
        colour->Close();
        app.reset();
        PanelFixture::TearDown();
    }
    void Write(const char* subsection, const QString& key, int value) {
        app->WriteProfileInt(ZRGetColorsCurrentSectionName() + QLatin1String(subsection), key, value);
    }
    // The default -12345 marks a value that was never written; no size or flag in these tests can
    // be mistaken for it.
    int Read(const char* subsection, const QString& key) {
        return app->GetProfileInt(ZRGetColorsCurrentSectionName() + QLatin1String(subsection), key, -12345);
    }
    // Fills all sixteen slots, with 0 for the ones not given. A slot of 0 holds no colour, so an
    // empty vector means no user colours.
    void SetUserColours(std::vector<int> colours) {
        for (int i = 0; i < 16; ++i)
            Write("\\CustomColors", QStringLiteral("Color%1").arg(i),
                  i < int(colours.size()) ? colours[i] : 0);
    }
    // Sets the control's value and opens the dialog through the control, as a user would. The
    // reference is for use until the dialog closes, which a pick, Close or OnDeactivate brings
    // about.
    CColorSelectDialog& Open(int value) {
        colour->SetData(nullptr, value);
        colour->onExecute();
        EXPECT_NE(colour->Dialog(), nullptr);
        return *colour->Dialog();
    }
    // Declared before the application object, so the folder outlives it.
    QTemporaryDir home;
    std::unique_ptr<platform::WinApp> app;
    CColorPopupControl* colour = nullptr;
};

// An index of 16 or more is not in the short list, so the dialog must show the whole table and
// keep the user from switching back.
TEST_F(ColourDialogTest, APastTheFirstSixteenColourListsTheWholeTableWithTheChoiceLocked) {
    // The stored choice asks for the short list, so the 256 rows for value 42 can come from the
    // value alone.
    Write("\\SelectColorDialog", "Show256", 0);
    const struct {
        int value;
        int rows;
        bool checked;
        bool enabled;
    } cases[] = {{42, 256, true, false}, {7, 16, false, true}};
    for (const auto& c : cases) {
        CColorSelectDialog& dialog = Open(c.value);
        EXPECT_EQ(dialog.StandardList()->count(), c.rows) << c.value;
        EXPECT_EQ(dialog.ShowAllBox()->isChecked(), c.checked) << c.value;
        EXPECT_EQ(dialog.ShowAllBox()->isEnabled(), c.enabled) << c.value;
        EXPECT_EQ(dialog.StandardList()->currentRow(), c.value);
        // The flag is up while the dialog is open and must drop on closing, whichever value the
        // dialog was opened with.
        EXPECT_TRUE(no_set_focus_color_dlg);
        EXPECT_TRUE(colour->isChecked());
        colour->Close();
        EXPECT_FALSE(no_set_focus_color_dlg);
    }
}

TEST_F(ColourDialogTest, UserColoursShowEachColourOnceAndTheColourInUseWhenNoListHasIt) {
    const int teal = 0x808000; // 0x00BBGGRR
    SetUserColours({teal, 0x0000FF, teal});
    const int unlisted = int(0x123456u << 8);
    // The unlisted colour becomes 0x12345600. Colours that are not table indexes are held shifted
    // by eight bits with an empty low byte.
    CColorSelectDialog& dialog = Open(unlisted);
    CColorListControl* user = dialog.UserList();
    ASSERT_EQ(user->count(), 3); // teal, red, and the colour in use
    EXPECT_EQ(user->ValueOf(0), teal << 8);
    // The repeated teal in the third slot reads as 0, that is, as no colour. The list therefore
    // has two user colours and the added one in use.
    EXPECT_EQ(dialog.UserColours()[2], 0);
    EXPECT_EQ(user->ValueOf(2), unlisted);
    EXPECT_EQ(user->currentRow(), 2);
    EXPECT_TRUE(user->item(2)->text().isEmpty());
}

// Covers the layout without a user list and what closing then writes to the profile.
TEST_F(ColourDialogTest, WithoutUserColoursTheUserListHidesAndItsHeightsAreNotKept) {
    SetUserColours({});
    CColorSelectDialog& dialog = Open(5);
    EXPECT_FALSE(dialog.IsUserListShown());
    EXPECT_TRUE(dialog.UserList()->isHidden());
    // The standard list reaches down to where the hidden list would end, so it takes over its
    // space.
    EXPECT_EQ(dialog.StandardList()->geometry().bottom(), dialog.UserList()->geometry().bottom());
    dialog.OnDeactivate();
    // The split between the two lists means nothing while one is hidden, so it is not stored; the
    // dialog's width still is.
    EXPECT_EQ(Read("\\SelectColorDialog", "StandartH"), -12345);
    EXPECT_NE(Read("\\SelectColorDialog", "Width"), -12345);
}

// Deactivation must close the dialog, keep the old value and send no command, yet still store the
// layout for the next opening.
TEST_F(ColourDialogTest, LeavingTheDialogClosesItWithoutAColourAndKeepsItsSize) {
    SetUserColours({0xFF});
    CColorSelectDialog& dialog = Open(3);
    dialog.resize(260, 320);
    dialog.OnDeactivate();
    EXPECT_EQ(colour->Dialog(), nullptr);
    EXPECT_EQ(colour->Value(), 3);
    EXPECT_TRUE(frame->commands.empty());
    EXPECT_EQ(Read("\\SelectColorDialog", "Width"), 260);
    EXPECT_EQ(Read("\\SelectColorDialog", "Height"), 320);
    // Nothing was stored for this setting beforehand, so the 1 is the dialog's default written
    // back.
    EXPECT_EQ(Read("\\SelectColorDialog", "Show256"), 1);
    EXPECT_GT(Read("\\SelectColorDialog", "UserH"), 10);
    // The next opening takes the size back.
    CColorSelectDialog& again = Open(3);
    EXPECT_EQ(again.size(), QSize(260, 320));
}

// Uses real mouse events on the tool button for both states, then calls the handler directly to
// see its return value.
TEST_F(ColourDialogTest, ADoubleClickOpensTheDialogUnlessTheControlIsDisabled) {
    ShowFrame();
    QToolButton* button = testmouse::ButtonOf(*colour);
    ASSERT_NE(button, nullptr);
    const struct {
        bool enabled;
        bool opens;
    } cases[] = {{true, true}, {false, false}};
    for (const auto& c : cases) {
        // The enabled case leaves the dialog open; closing it first lets the disabled case start
        // from a closed control.
        colour->Close();
        colour->setEnabled(c.enabled);
        testmouse::DoubleClick(button);
        QApplication::processEvents();
        EXPECT_EQ(colour->Dialog() != nullptr, c.opens) << c.enabled;
        // The null check comes first, so visibility is not asked of a dialog that does not exist.
        EXPECT_EQ(colour->Dialog() && colour->Dialog()->isVisible(), c.opens) << c.enabled;
        EXPECT_EQ(colour->isChecked(), c.opens) << c.enabled;
    }
    // Asked directly, a disabled control leaves the double click unhandled.
    EXPECT_FALSE(colour->onDoubleClick());
    colour->setEnabled(true);
}

TEST_F(ColourDialogTest, APickAppliesAtOnceAndSendsTheColourCommand) {
    CColorSelectDialog& dialog = Open(2);
    // Changing the current row is itself the pick: it applies the colour and closes the dialog, so
    // the dialog reference is not used after this.
    dialog.StandardList()->setCurrentRow(42);
    EXPECT_EQ(colour->Value(), 42);
    EXPECT_EQ(colour->Dialog(), nullptr);
    EXPECT_EQ(frame->commands, std::vector<unsigned>{CtlColor});
}

// Follows a chosen colour through the change of byte order and the shift. For 0x102030 the bytes
// turn to 0x302010, and the shift gives 0x30201000.
TEST_F(ColourDialogTest, TheSystemChooserGivesShiftedColoursWithBlackAsTheTablesBlack) {
    const struct {
        unsigned chosen; // 0xRRGGBB
        int value;
    } cases[] = {
        {0x000000, GetColorTable().Find(0)}, // shifted black would read as an index
        {0x000080, int(0x800000u << 8)},     // blue from 128 makes the value negative
        {0x102030, int(0x302010u << 8)},
    };
    for (const auto& c : cases) {
        std::array<unsigned, 16> custom{};
        // Pure green reads the same in both byte orders, so this value does not show whether the
        // custom colours were reordered.
        custom[0] = 0x00FF00;
        answers->QueueColor({c.chosen, custom});
        CColorSelectDialog& dialog = Open(1);
        dialog.OnOtherColour();
        EXPECT_EQ(colour->Value(), c.value) << std::hex << c.chosen;
        // Converting the value back must give the chosen colour. The mask removes the alpha byte
        // that rgb() includes.
        EXPECT_EQ(ColourOfValue(colour->Value()).rgb() & 0xFFFFFF, c.chosen);
        EXPECT_EQ(Read("\\CustomColors", "Color0"), 0x00FF00); // green in 0x00BBGGRR
    }
    EXPECT_LT(cases[1].value, 0);
    // The chooser starts from the colour in use, given as red, green, blue and not as the table
    // index 1.
    EXPECT_EQ(answers->AskedColors().front().initial, ColourOfValue(1).rgb() & 0xFFFFFF);
}

TEST_F(ColourDialogTest, CancellingTheSystemChooserClosesWithoutAColour) {
    CColorSelectDialog& dialog = Open(4);
    dialog.OnOtherColour(); // nothing queued: cancelled
    EXPECT_EQ(colour->Value(), 4);
    EXPECT_EQ(colour->Dialog(), nullptr);
    EXPECT_TRUE(frame->commands.empty());
}

// Text stored where numbers are expected must not spoil the dialog: the slot counts as empty and
// the width falls back to a usable size.
TEST_F(ColourDialogTest, JunkInTheProfileReadsAsNoColourAndTheDefaults) {
    const QString section = ZRGetColorsCurrentSectionName();
    app->WriteProfileString(section + "\\CustomColors", "Color0", "green");
    app->WriteProfileString(section + "\\SelectColorDialog", "Width", "wide");
    CColorSelectDialog& dialog = Open(6);
    EXPECT_EQ(dialog.UserColours()[0], 0);
    EXPECT_GE(dialog.width(), CColorSelectDialog::kMinimumSide);
}

// Index 1 has a name of its own and index 42 gets a numbered one. The shifted value 0x30201000 is
// spelt out from its bytes: red 0x10 is 16, green 0x20 is 32, blue 0x30 is 48.
TEST(ColourValues, NamesComeFromTheTableOrFromTheShiftedBytes) {
    EXPECT_EQ(ColourValueName(1), "Red");
    EXPECT_EQ(ColourValueName(42), "Colour 42");
    EXPECT_EQ(ColourValueName(int(0x302010u << 8)), "R16 G32 B48");
    EXPECT_EQ(GetColorTable().GetSize(), 256);
}

} // namespace
