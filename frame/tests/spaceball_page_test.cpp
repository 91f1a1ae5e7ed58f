// The 6-DOF device page on a device fed through the daemon's records: its rows, the mappings it
// shows and takes, the key and command dialogs, a button press, the "k3c" file and the sheet.
#include "frame/frame_host.h"
#include "frame/main_frame.h"
#include "frame/spaceball_config_page.h"

#include "kernel_api/messages.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/message_loop.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QListWidget>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <spnav.h>
// The daemon's header brings X11's event names along.
#undef KeyPress
#undef KeyRelease

#include <memory>

namespace {

using Page = CZRSpaceballConfigDlgImpl;
constexpr unsigned kOpen = 1001, kNew = 1065; // commands with captions; 7 has none

// Hands the manager a device record, zeroed first so that fields not set here read as 0. The
// manager is static and outlives the test, so an added device has to be removed again.
void FeedDevice(int deviceType, bool attached = true) {
    spnav_event record{};
    record.dev.type = SPNAV_EVENT_DEV;
    record.dev.op = attached ? SPNAV_DEV_ADD : SPNAV_DEV_RM;
    record.dev.devtype = deviceType;
    CZRSpaceballDeviceManager::Feed(record);
}

// Button numbers count from 0 and match the page's rows: button 3 belongs to row 3.
void FeedButton(int button, bool pressed) {
    spnav_event record{};
    record.button.type = SPNAV_EVENT_BUTTON;
    record.button.press = pressed ? 1 : 0;
    record.button.bnum = button;
    CZRSpaceballDeviceManager::Feed(record);
}

QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test gets an attached device, a scripted user in place of real dialogs and its own
// directory. m_dir is declared first, so its path is ready when the constructor body runs.
class SpaceballPage : public ::testing::Test {
protected:
    SpaceballPage() : m_user(std::make_unique<platform::ScriptedUserInteraction>()) {
        // Set before the registry key and the profile name, so that settings looked up under
        // XDG_CONFIG_HOME from here on belong to the temporary directory.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        m_app.SetRegistryKey("Quenmark");
        m_app.SetProfileName("Ostrel CAD");
        FeedDevice(SPNAV_DEV_SB2003); // a Spaceball 2003: eight buttons
    }
    ~SpaceballPage() override {
        m_page.reset();
        FeedDevice(0, false);
    }
    // A preset has to be saved before this call to show on the page. A second call destroys the
    // earlier page, and references to that one are then dead.
    Page& Open() {
        m_page = std::make_unique<Page>(std::vector<unsigned>{kOpen, kNew, 7}, 0);
        m_page->Create(nullptr);
        return *m_page;
    }
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_user.Service());
    }
    template <class W> W* ControlOf(int id) { return qobject_cast<W*>(m_page->Control(id)); }
    QString Path(const char* name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    platform::WinApp m_app;
    platform::ScopedUserInteraction m_user;
    std::unique_ptr<Page> m_page;
};

// The fixture has already attached a device, so it is removed first. With a device the factory
// returns a page that the caller owns.
TEST_F(SpaceballPage, WithoutADeviceThereIsNoPage) {
    FeedDevice(0, false);
    EXPECT_EQ(CreateSpaceballConfigPage({}, 0), nullptr);
    FeedDevice(SPNAV_DEV_SEXP);
    std::unique_ptr<Page> page(CreateSpaceballConfigPage({}, 0));
    EXPECT_NE(page, nullptr);
}

TEST_F(SpaceballPage, ShowsARowForEachDeviceButtonAndTheModesMapping) {
    CZRSpaceballMapping preset;
    preset.axes[1] = {4, 0.29, true};
    preset.overallScale = 0.75;
    preset.buttons[2] = {kAssignKey, 'A'};
    ASSERT_TRUE(preset.SavePreset(CZRSpaceballDeviceManager::GetPresetIDForMode(kSpaceball3D), {}));
    Page& page = Open();
    EXPECT_EQ(page.ButtonCount(), 8);
    // isHidden tells whether a control itself was hidden; isVisible would be false for every row,
    // as the test does not show the page.
    for (int row = 0; row < Page::kMaxButtons; ++row)
        for (int id : {Page::kButtonRows[row].label, Page::kButtonRows[row].edit, Page::kButtonRows[row].key})
            EXPECT_EQ(page.Control(id)->isHidden(), row >= 8) << row << " " << id;
    EXPECT_TRUE(page.IsLoaded());
    // 0.29 * 100 is just under 29 in binary floating point and is cut to 28, not rounded. The
    // overall scale of 0.75 gives exactly 75.
    EXPECT_EQ(ControlOf<QSlider>(Page::kAxisRows[1].slider)->value(), 28);
    EXPECT_EQ(ControlOf<QComboBox>(Page::kAxisRows[1].list)->currentIndex(), 4);
    EXPECT_TRUE(ControlOf<QCheckBox>(Page::kAxisRows[1].check)->isChecked());
    EXPECT_EQ(ControlOf<QSlider>(Page::kOverallScale)->value(), 75);
    EXPECT_EQ(page.RowEdit(2)->text(), "A");
    const QStringList modes = {ControlOf<QComboBox>(Page::kModeList)->itemText(0),
                               ControlOf<QComboBox>(Page::kModeList)->itemText(1),
                               ControlOf<QComboBox>(Page::kModeList)->itemText(2)};
    EXPECT_EQ(modes, (QStringList{"3D", "w/plane", "2D"}));
    EXPECT_EQ(ControlOf<QComboBox>(Page::kModeList)->count(), 3);

    // Switching modes takes the page into the mode it leaves.
    ControlOf<QSlider>(Page::kAxisRows[0].slider)->setValue(40);
    // The slider's 40 is stored as 0.4 in the 3D mapping before the controls are filled from the
    // 2D one, which has its own 50.
    page.SelectMode(kSpaceball2D);
    EXPECT_DOUBLE_EQ(page.Mapping(kSpaceball3D).axes[0].scale, 0.4);
    EXPECT_EQ(ControlOf<QSlider>(Page::kAxisRows[0].slider)->value(), 50);
}

TEST_F(SpaceballPage, AssignsACommandToOneModeOrToAllButNone) {
    Page& page = Open();
    // The first round assigns row 4 in the shown mode alone, the second row 5 in the other modes
    // too, except kSpaceballNone. Separate rows keep one round's result out of the other's.
    for (const bool toAll : {false, true}) {
        User().SetDialogHandler([&](const platform::DialogRequest& request) {
            auto* dialog = dynamic_cast<Page::CommandDialog*>(request.dialog);
            EXPECT_NE(dialog, nullptr);
            EXPECT_EQ(request.templateId, Page::CommandDialog::kTemplate);
            // Only the commands with a description are offered.
            if (!dialog || dialog->List()->count() != 2)
                return platform::DialogResult::Cancel;
            dialog->List()->setCurrentRow(dialog->List()->count() - 1);
            // Child widgets carry their control ID in decimal as object name, which is how
            // findChild reaches them.
            dialog->findChild<QCheckBox*>(QString::number(Page::kApplyToAll))->setChecked(toAll);
            dialog->accept();
            return platform::DialogResult::Ok;
        });
        const int row = toAll ? 5 : 4;
        page.OnCommandButton(row);
        const unsigned chosen = page.Assignment(row).value;
        EXPECT_EQ(page.Assignment(row).type, kAssignCommand);
        EXPECT_NE(chosen, 0u);
        page.TakePage();
        for (int mode : {kSpaceballWorkplane, kSpaceball2D}) {
            const auto& buttons = page.Mapping(mode).buttons;
            // count guards at, which throws on a missing button. With toAll false the condition
            // has to be false: the other modes must not have got the command.
            EXPECT_EQ(buttons.count(row) && buttons.at(row).value == chosen, toAll) << row << " " << mode;
        }
        EXPECT_EQ(page.Mapping(kSpaceballNone).buttons.count(row), 0u);
    }
    // Cancel leaves the row as it was; Clear empties it.
    User().SetDialogHandler([](const platform::DialogRequest&) { return platform::DialogResult::Cancel; });
    // Row 5 still holds the command from the second round, so a value other than 0 shows that
    // Cancel left it alone.
    page.OnCommandButton(5);
    EXPECT_NE(page.Assignment(5).value, 0u);
    page.ClearRow(5);
    EXPECT_EQ(page.Assignment(5), SpaceballAssignment{});
    EXPECT_EQ(page.RowEdit(5)->text(), "");
}

// Esc would close an ordinary QDialog as cancelled; here it has to arrive as a key and be accepted
// like the others.
TEST_F(SpaceballPage, TheKeyDialogTakesTheLastKeyPressedBeforeTheFirstRelease) {
    struct Press {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    struct Case {
        const char* label;
        std::vector<Press> presses;
        Qt::Key released;
        // The low byte is the virtual-key code and bit 8 marks an extended key, so Right is 0x27 |
        // 0x100 = 0x127. A held modifier leaves no trace: Ctrl+A gives plain 'A'.
        std::uint32_t value;
    } const cases[] = {
        {"Ctrl, then A",
         {{Qt::Key_Control, Qt::NoModifier}, {Qt::Key_A, Qt::ControlModifier}},
         Qt::Key_A,
         'A'},
        {"Esc like any key", {{Qt::Key_Escape, Qt::NoModifier}}, Qt::Key_Escape, 0x1B},
        {"an extended key", {{Qt::Key_Right, Qt::NoModifier}}, Qt::Key_Right, 0x27 | 1u << 8},
        {"F5", {{Qt::Key_F5, Qt::NoModifier}}, Qt::Key_F5, 0x74},
    };
    Page& page = Open();
    for (const Case& c : cases) {
        User().SetDialogHandler([&](const platform::DialogRequest& request) {
            auto* dialog = static_cast<QDialog*>(request.dialog);
            for (const Press& p : c.presses) {
                QKeyEvent press(QEvent::KeyPress, p.key, p.modifiers);
                QApplication::sendEvent(dialog, &press);
            }
            // sendEvent delivers at once, so after the release the dialog's result is set and can
            // be read without an event loop.
            QKeyEvent release(QEvent::KeyRelease, c.released, Qt::NoModifier);
            QApplication::sendEvent(dialog, &release);
            return dialog->result() == QDialog::Accepted ? platform::DialogResult::Ok
                                                         : platform::DialogResult::Cancel;
        });
        page.OnKeyButton(0);
        EXPECT_EQ(page.Assignment(0), (SpaceballAssignment{kAssignKey, c.value})) << c.label;
        EXPECT_EQ(page.RowEdit(0)->text(), GetKeyName(int(c.value & 0xFF))) << c.label;
    }
}

TEST_F(SpaceballPage, ADeviceButtonPressFocusesItsRow) {
    Page& page = Open();
    page.SetButtonAssignment(3, {kAssignKey, 'Q'});
    page.widget()->show();
    CZRSpaceballDeviceManager::Activate();
    EXPECT_EQ(CZRSpaceballDeviceManager::LockedWindow(), page.handle());
    FeedButton(3, true);
    // The press reaches the page as a posted message, so the focus moves only when the queue is
    // drained.
    ui::drainPostedMessages();
    EXPECT_EQ(page.widget()->focusWidget(), page.RowEdit(3));
    EXPECT_EQ(page.RowEdit(3)->selectedText(), "Q");
    // Two buttons held: no row takes the focus.
    FeedButton(6, true);
    ui::drainPostedMessages();
    // Button 3 was not released, so 6 makes two held, and the focus stays on row 3 instead of
    // moving to row 6.
    EXPECT_EQ(page.widget()->focusWidget(), page.RowEdit(3));
    FeedButton(3, false);
    FeedButton(6, false);
    ui::drainPostedMessages();
    CZRSpaceballDeviceManager::Deactivate();
    m_page.reset();
    EXPECT_EQ(CZRSpaceballDeviceManager::LockedWindow(), 0u);
}

TEST_F(SpaceballPage, SavesTheThreeModesWholeAndLoadsAllOfThemOrNone) {
    Page& page = Open();
    page.SetButtonAssignment(1, {kAssignCommand, kNew});
    ControlOf<QSlider>(Page::kAxisRows[2].slider)->setValue(61);
    // Takes the 3D controls, with the slider's 61 as 0.61, into their mapping. The check box set
    // next is on the shown mode, so OnSave has to take that one itself.
    page.SelectMode(kSpaceballWorkplane);
    ControlOf<QCheckBox>(Page::kAxisRows[5].check)->setChecked(true);
    User().QueueFile(Path("settings"));
    page.OnSave();
    EXPECT_TRUE(User().Asked().empty());
    const QByteArray saved = Read(Path("settings.k3c"));
    ASSERT_FALSE(saved.isEmpty());
    EXPECT_TRUE(saved.startsWith("[SpaceballConfig]\nversion=2\n"));

    // Another page loads it back.
    m_page.reset();
    Page& other = Open();
    User().QueueFile(Path("settings.k3c"));
    other.OnLoad();
    EXPECT_TRUE(User().Asked().empty());
    EXPECT_DOUBLE_EQ(other.Mapping(kSpaceball3D).axes[2].scale, 0.61);
    EXPECT_EQ(other.Mapping(kSpaceball3D).buttons.at(1), (SpaceballAssignment{kAssignCommand, kNew}));
    EXPECT_TRUE(other.Mapping(kSpaceballWorkplane).axes[5].flag);

    // A newer version, and a file cut short in its last section, change nothing.
    QByteArray newer = saved;
    newer.replace("version=2", "version=3");
    // Cuts from the last Scale= on, so the sections before it are still whole. A loader that
    // applied each section as it read it would change the page, so all of them have to be read
    // first.
    QByteArray cut = saved.left(saved.lastIndexOf("Scale="));
    for (const QByteArray& contents : {newer, cut}) {
        QFile file(Path("bad.k3c"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(contents);
        file.close();
        Page& fresh = Open();
        const CZRSpaceballMapping before = fresh.Mapping(kSpaceball3D);
        User().QueueFile(Path("bad.k3c"));
        fresh.OnLoad();
        ASSERT_FALSE(User().Asked().empty());
        EXPECT_EQ(User().Asked().back().text, ZRGetMessage(Page::kLoadFailed).arg(Path("bad.k3c")));
        EXPECT_TRUE(fresh.Mapping(kSpaceball3D) == before);
    }

    // A file that cannot be written says so and leaves nothing behind.
    QFile::copy(Path("settings.k3c"), Path("plain"));
    // plain is a regular file, so no path below it can be opened for writing, whatever rights the
    // user has.
    User().QueueFile(Path("plain/settings.k3c"));
    m_page->OnSave();
    EXPECT_EQ(User().Asked().back().text, ZRGetMessage(Page::kSaveFailed).arg(Path("plain/settings.k3c")));
}

TEST_F(SpaceballPage, TheSheetAppliesWhatThePageTookHoweverItCloses) {
    GetFrameHost() = FrameHost{};
    CMainFrame frame;
    ASSERT_TRUE(frame.Create());
    ui::setMainWindow(&frame);
    // Cancel goes first, while the 2D mode still has the 0.2 it gets without a saved preset; after
    // the OK round it holds 0.8.
    for (const bool ok : {false, true}) {
        // The count is shared by both rounds, so it is compared with its value before the sheet
        // opens: one reload per closing, by OK or by Cancel.
        const int reloads = CZRSpaceballDeviceManager::PresetGeneration();
        User().SetDialogHandler([&](const platform::DialogRequest& request) {
            auto* sheet = static_cast<QWidget*>(request.dialog);
            auto* page = dynamic_cast<Page*>(
                ui::Window::fromWidget(sheet->findChild<QWidget*>(QString::number(Page::kModeList))));
            EXPECT_NE(page, nullptr);
            // A change that a mode switch took, and one on the shown mode that nothing took yet.
            sheet->findChild<QSlider*>(QString::number(Page::kOverallScale))->setValue(ok ? 90 : 30);
            // Takes 30 or 90 into the 3D mapping. Cancel does not undo that, which gives 0.3, but
            // it drops the 10 set next on the 2D mode, while OK takes the 80.
            page->SelectMode(kSpaceball2D);
            sheet->findChild<QSlider*>(QString::number(Page::kOverallScale))->setValue(ok ? 80 : 10);
            return ok ? platform::DialogResult::Ok : platform::DialogResult::Cancel;
        });
        frame.ShowCustomizeDialog();
        EXPECT_EQ(CZRSpaceballDeviceManager::PresetGeneration(), reloads + 1);
        EXPECT_DOUBLE_EQ(CZRSpaceballDeviceManager::GetPresetForMode(kSpaceball3D).overallScale,
                         ok ? 0.9 : 0.3);
        EXPECT_DOUBLE_EQ(CZRSpaceballDeviceManager::GetPresetForMode(kSpaceball2D).overallScale,
                         ok ? 0.8 : 0.2);
        EXPECT_EQ(CZRSpaceballDeviceManager::LockedWindow(), 0u);
    }
    // The frame is a local, so the global pointer is cleared before it is destroyed.
    ui::setMainWindow(nullptr);
}

} // namespace
