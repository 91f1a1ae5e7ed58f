// Text browsers: the list of "TextBrowsers.ini", hot keys and menu texts, running libraries with
// their guard, and the picture call-back they are given.
#include "app/text_browser_picture.h"
#include "app/text_browsers.h"
#include "kernel_api/documents/key_commands.h"
#include "kernel_api/documents/spaceball.h"
#include "kernel_api/messages.h"
#include "platform/core/ini_file.h"
#include "platform/core/shared_library.h"
#include "platform/core/user_interaction.h"

#include <QDialog>
#include <QTemporaryDir>
#include <QTextEdit>

#include <gtest/gtest.h>

namespace {

// Loads browser lists from an ini file written into a temporary folder and runs them against a
// small test library, which appends each call it receives to a log. The tests read that log
// through an exported function and search it for pieces, since nothing clears it. Messages and
// dialogs go to a scripted user interaction, so they can be counted and answered. PictureCallback
// builds on this fixture and adds the editor's answer, while the scale test at the end is plain
// arithmetic.
class TextBrowsers : public ::testing::Test {
protected:
    TextBrowsers() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        // The list asks these functions for the modifier keys. Tied to the two flags, the result
        // does not depend on the real keyboard.
        m_browsers.shiftHeld = [this] { return m_shift; };
        m_browsers.controlHeld = [this] { return m_control; };
    }
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_scope.Service());
    }
    // The tests count on sections being loaded in the order they are written, as the browser's
    // index comes from it.
    void Write(const QString& section, const platform::IniFile::Values& values) {
        ASSERT_TRUE(platform::IniFile(Ini()).WriteSection(section, values));
    }
    QString Ini() const { return m_dir.filePath("TextBrowsers.ini"); }
    QStringList MenuTexts() {
        QStringList texts;
        m_browsers.GetMenuTexts(texts);
        return texts;
    }
    static std::string Log() {
        // Symbol gives an untyped address, so the cast must match the library's own declaration of
        // TestBrowserLog.
        const auto log = reinterpret_cast<const char* (*)()>(
            platform::SharedLibrary::Load(TEST_TEXT_BROWSER).Symbol("TestBrowserLog"));
        return log ? log() : "not loaded";
    }

    QTemporaryDir m_dir;
    platform::ScopedUserInteraction m_scope;
    CTextBowserArray m_browsers;
    bool m_shift = false;
    bool m_control = false;
};

TEST_F(TextBrowsers, SectionsNeedALibraryAndAKeyAndTheLastStandardOneWins) {
    // Key 0 counts as no key. This section and the next are dropped, so "First" gets index 0 and
    // the count is 3.
    Write("No key", {{"DLL", "a.so"}, {"CHAR", "0"}, {"TEXT", "no key"}});
    Write("No library", {{"CHAR", "65"}, {"TEXT", "no library"}});
    Write("First", {{"DLL", "a.so"}, {"CHAR", "65"}, {"TEXT", "First"}});
    Write("Second", {{"DLL", "b.so"}, {"CHAR", "66"}, {"TEXT", "Second"}, {"STANDARD", "1"}, {"PDM", "1"}});
    Write("Third", {{"DLL", "c.so"}, {"CHAR", "67"}, {"TEXT", "Third"}, {"STANDARD", "1"}, {"MODAL", "1"}});
    m_browsers.Load(Ini());
    ASSERT_EQ(m_browsers.GetCount(), 3);
    EXPECT_EQ(m_browsers.At(0)->text, "First");
    EXPECT_TRUE(m_browsers.At(1)->pdm);
    EXPECT_TRUE(m_browsers.At(2)->modal);
    // The standard one is the last marked: its library is tried, fails, and says so once.
    EXPECT_FALSE(m_browsers.Run(-1, "1", {}));
    // The second try finds the failure recorded and stays silent, which is why one message is
    // counted below.
    EXPECT_FALSE(m_browsers.Run(-1, "1", {}));
    EXPECT_TRUE(m_browsers.At(2)->loadFailed);
    // A failed standard browser is not replaced by another one: the first library was never tried.
    EXPECT_FALSE(m_browsers.At(0)->loadFailed);
    ASSERT_EQ(User().Asked().size(), 1u);
    EXPECT_TRUE(User().Asked()[0].text.startsWith(ZRGetMessage(1660)));
    // 3 is one past the last index.
    EXPECT_FALSE(m_browsers.Run(3, "1", {}));

    CTextBowserArray none;
    none.Load(m_dir.filePath("missing.ini"));
    EXPECT_EQ(none.GetCount(), 0);
    // -1 asks for the standard browser, and an empty list has none to fall back on.
    EXPECT_FALSE(none.Run(-1, "1", {}));
}

TEST_F(TextBrowsers, WithoutAStandardOneTheFirstRuns) {
    Write("One", {{"DLL", TEST_TEXT_BROWSER}, {"CHAR", "112"}});
    // The path leads nowhere, so choosing this browser instead of the first would show a message
    // and fail the last check.
    Write("Two", {{"DLL", "/missing/two.so"}, {"CHAR", "113"}});
    m_browsers.Load(Ini());
    EXPECT_TRUE(m_browsers.Run(-1, "7", {}));
    // The log shows the order within one run: the browser is called first and gets the picture
    // call-back afterwards.
    EXPECT_NE(Log().find("Browse 7;Callback;"), std::string::npos);
    EXPECT_TRUE(User().Asked().empty());
}

TEST_F(TextBrowsers, HotKeysMatchTheKeyCtrlAndShift) {
    Write("A", {{"DLL", "a.so"}, {"CHAR", "65"}});
    Write("Ctrl+A", {{"DLL", "a.so"}, {"CHAR", "65"}, {"CONTROL", "1"}});
    Write("Shift+A", {{"DLL", "a.so"}, {"CHAR", "65"}, {"SHIFT", "1"}});
    Write("Ctrl+F1", {{"DLL", "a.so"}, {"CHAR", "112"}, {"CONTROL", "1"}});
    Write("Ctrl+Shift+F9", {{"DLL", "a.so"}, {"CHAR", "120"}, {"CONTROL", "1"}, {"SHIFT", "1"}});
    // ALT appears in the menu text but plays no part in the match: command 3024 finds this browser
    // with no Alt key asked for.
    Write("Y", {{"DLL", "a.so"}, {"CHAR", "89"}, {"ALT", "1"}});
    m_browsers.Load(Ini());
    struct Case {
        unsigned command;
        bool shift;
        bool control; // the keyboard's, for codes outside the table
        int browser;
    };
    // Letters count from 3000 for 'A', so 3024 is key 65 + 24 = 89, and 4000 is 'A' with Ctrl.
    // 1022 is Ctrl with key 112, so 1030 is Ctrl with key 120; it matches only while Shift is
    // held. 65 is no command of the table and is taken as the key itself, with Ctrl read from the
    // keyboard.
    const std::vector<Case> cases{
        {3000, false, true, 0}, // the table's Ctrl state, not the keyboard's
        {4000, false, false, 1},  {3000, true, false, 2},   {1022, false, false, 3},
        {1030, true, false, 4},   {1030, false, false, -1}, {3024, false, false, 5},
        {1001, false, false, -1}, {65, false, true, 1},     {65, false, false, 0},
    };
    for (const Case& c : cases) {
        m_shift = c.shift;
        m_control = c.control;
        EXPECT_EQ(m_browsers.FindByHotKey(c.command, 0), c.browser) << c.command;
    }
    EXPECT_EQ(MenuTexts(), QStringList({"\t" + GetKeyName(65), "\tCtrl+" + GetKeyName(65),
                                        "\tShift+" + GetKeyName(65), "\tCtrl+" + GetKeyName(112),
                                        "\tCtrl+Shift+" + GetKeyName(120), "\tAlt+" + GetKeyName(89)}));
}

// The kernel names a key by its command, and the browsers read the key back from it.
TEST_F(TextBrowsers, KeyCommandsNameEveryKeyOfTheTableBothWays) {
    const std::vector<std::pair<int, bool>> keys{{112, false}, {121, true}, {122, false}, {123, true},
                                                 {45, false},  {27, false}, {'A', false}, {'Z', true},
                                                 {'0', false}, {'9', true}};
    for (const auto& [key, control] : keys) {
        // The keyboard's Ctrl is always reported as up, so a true result can only come from the
        // command.
        const BrowserHotKey back = HotKeyOfCommand(KeyCommandOfKey(key, control), [] { return false; });
        EXPECT_EQ(back.virtualKey, key);
        EXPECT_EQ(back.control, control) << key;
    }
    // The round trip alone would still pass if both directions were off by the same amount; these
    // fixed numbers rule that out.
    EXPECT_EQ(KeyCommandOfKey('A', false), 3000u);
    EXPECT_EQ(KeyCommandOfKey('A', true), 4000u);
    EXPECT_EQ(KeyCommandOfKey(112, true), 1022u);
}

TEST_F(TextBrowsers, CallsIntoALibraryAreGuardedAndOnlyLoadedOnesGetTheEditModeAndExit) {
    Write("Test", {{"DLL", TEST_TEXT_BROWSER}, {"CHAR", "65"}});
    Write("Unloaded", {{"DLL", "/missing/other.so"}, {"CHAR", "66"}});
    m_browsers.Load(Ini());
    EXPECT_EQ(m_browsers.SetEdit(4), 2);
    EXPECT_EQ(Log().find("SetEdit 4"), std::string::npos) << "not loaded yet";
    // The argument 13 makes the library throw an exception with a text. The guard turns it into a
    // message and a false result.
    EXPECT_FALSE(m_browsers.Run(0, "13", {}));
    ASSERT_EQ(User().Asked().size(), 1u);
    EXPECT_EQ(User().Asked()[0].text, "Text browser error: boom");
    EXPECT_EQ(User().Asked()[0].icon, platform::MessageIcon::Error);
    // 14 throws a plain int, which carries no text to show, so the run fails without a message.
    EXPECT_FALSE(m_browsers.Run(0, "14", {}));
    EXPECT_EQ(User().Asked().size(), 1u) << "a fault without a message says nothing";
    // A fault does not shut the browser out: the same library runs again.
    EXPECT_TRUE(m_browsers.Run(0, "2", {}));
    m_browsers.SetEdit(5);
    m_browsers.WriteProfile();
    const std::string log = Log();
    // The call-back is handed over even after a Browse that threw. SetEdit 4 is absent because the
    // library was not loaded then.
    EXPECT_NE(log.find("Browse 13;Callback;Browse 14;Callback;Browse 2;Callback;SetEdit 5;WriteProfile;"),
              std::string::npos)
        << log;
}

// ---- The picture call-back

class PictureCallback : public TextBrowsers {
protected:
    // The editor's answer: the text it leaves, or none for Cancel.
    void Answer(std::optional<QString> edited) {
        // The answer is captured by value because the handler runs long after Answer has returned.
        User().SetDialogHandler([this, edited](const platform::DialogRequest& request) {
            auto* editor = static_cast<QDialog*>(request.dialog)->findChild<QTextEdit*>("RichTextEditor");
            // The text is noted before it is changed, so "shown" holds what the editor was opened
            // with.
            shown << (editor ? editor->toPlainText() : QStringLiteral("no editor"));
            if (!edited)
                return platform::DialogResult::Cancel;
            editor->setPlainText(*edited);
            return platform::DialogResult::Ok;
        });
    }
    QStringList shown;
};

TEST_F(PictureCallback, WithNothingGivenThereIsNothingOrAnEmptyPicture) {
    // Without a place for the count there is no picture at all; with the count alone the result is
    // an empty picture.
    EXPECT_EQ(CreateEnhMetafileCallback(nullptr, nullptr, nullptr), nullptr);
    unsigned count = 0;
    TextBrowserPicture* picture = CreateEnhMetafileCallback(nullptr, &count, nullptr);
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->frame.isEmpty());
    EXPECT_EQ(picture->windowExtent, QSize(0, 0));
    // An empty picture has a viewport of 1 by 1, not 0 by 0, as in the first case of the scale
    // test.
    EXPECT_EQ(picture->viewportExtent, QSize(1, 1));
    EXPECT_EQ(picture->description, "Ostrel CAD");
    EXPECT_TRUE(User().Dialogs().empty());
    // The picture belongs to the caller, who gives it back through the release calls.
    TextBrowserReleaseCalls().deletePicture(picture);
}

TEST_F(PictureCallback, TextIsEditedFirstAndComesBackWithTheDocument) {
    Answer(QStringLiteral("Edited text"));
    std::wstring text = L"Original";
    // A null buffer passed by address means that no document is given but one is wanted back.
    unsigned char* buffer = nullptr;
    unsigned count = 0;
    TextBrowserPicture* picture = CreateEnhMetafileCallback(&buffer, &count, &text);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(shown, QStringList{"Original"});
    EXPECT_EQ(text, L"Edited text");
    ASSERT_NE(buffer, nullptr);
    ASSERT_GT(count, 0u);
    EXPECT_GT(picture->frame.width(), 0);
    EXPECT_GT(picture->frame.height(), 0);
    EXPECT_FALSE(picture->picture.isNull());
    TextBrowserReleaseCalls().deletePicture(picture);

    // The document the library got back goes in again: the editor shows it, the caller keeps its
    // buffer (the pointer is cleared) and gets a new one.
    unsigned char* given = buffer;
    std::wstring again;
    shown.clear();
    // The text passed is empty, yet the editor shows "Edited text": the document given goes before
    // the text.
    picture = CreateEnhMetafileCallback(&buffer, &count, &again);
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(shown, QStringList{"Edited text"});
    // The old buffer has not been freed yet, so the new one cannot have the same address.
    EXPECT_NE(buffer, given);
    // Both buffers are the caller's to free, the one passed in as well as the one received.
    TextBrowserReleaseCalls().freeBuffer(given);
    TextBrowserReleaseCalls().freeBuffer(buffer);
    TextBrowserReleaseCalls().deletePicture(picture);

    Answer(std::nullopt);
    std::wstring cancelled = L"Kept";
    // Cancel gives no picture and leaves the caller's text untouched.
    EXPECT_EQ(CreateEnhMetafileCallback(nullptr, &count, &cancelled), nullptr);
    EXPECT_EQ(cancelled, L"Kept");
}

TEST(PictureScale, ShrinksByTheLeastWholeFactorThatKeepsThePictureWithin32000Pixels) {
    const ReferenceDevice device{1000, 800, 250, 200}; // 4 pixels a millimetre
    struct Case {
        int width, height;
        QSize window, viewport;
    };
    // Sizes are in hundredths of a millimetre. In the last case 24000 mm make 96000 pixels, so the
    // factor is 3: the window is 33 by 800000, and the device's 250 by 200 mm become 83 by 66.
    // Then 33 * 1000 / 8300 is 3.98 and 800000 * 800 / 6600 is 96969.7, rounded to 4 and 96970.
    const std::vector<Case> cases{
        {0, 0, {0, 0}, {1, 1}},
        {10000, 5000, {10000, 5000}, {400, 200}}, // 100 mm: 400 pixels
        {800000, 100, {800000, 100}, {32000, 4}}, // 8000 mm: 32000 pixels, just within
        {800100, 100, {400050, 50}, {32004, 4}},  // one pixel more halves it
        // The taller side decides; the device's millimetres shrink by the factor too, in whole ones.
        {100, 2400000, {33, 800000}, {4, 96970}},
    };
    for (const Case& c : cases) {
        const PictureScale scale = ScaleOfPicture(c.width, c.height, device);
        EXPECT_EQ(scale.window, c.window) << c.width << "x" << c.height;
        EXPECT_EQ(scale.viewport, c.viewport) << c.width << "x" << c.height;
    }
}

} // namespace
