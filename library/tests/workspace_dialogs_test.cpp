/*
 * Drives the workspace dialogs without showing them or running an event loop: a test sets a
 * dialog's public fields, calls OnInitDialog to fill the controls, changes controls found by their
 * numeric id, and presses OK by calling OnOK. What the dialog accepted is then read from its
 * result and fields, from the CWSViewParam it edits, or from the disk. Message boxes go to a
 * scripted service that answers from a queue and records their texts. The library tests share a
 * temporary workspace on disk and the one setting WSViewParam() returns, which is put back after
 * each test.
 */
#include "browser_test_windows.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/options_dlg.h"
#include "library/ws_dialogs.h"
#include "platform/core/program_folder.h"
#include "platform/core/texts.h"
#include "platform/core/user_interaction.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QUuid>

namespace {

// The dialogs name their controls by the decimal id, so the lookup is by object name. It gives
// null when no child has both that name and type T, and the tests use most results unchecked: a
// wrong T crashes rather than fails.
template <class T> T* Control(QWidget& dialog, unsigned id) {
    return dialog.findChild<T*>(QString::number(id));
}

// Runs the dialog with a person who does `act` and then presses OK as often as it is asked.
struct Person {
    // The scripted service put into the scope here is what makes the downcast in Service() valid.
    Person() : scope(std::make_unique<platform::ScriptedUserInteraction>()) {}
    platform::ScriptedUserInteraction& Service() {
        return static_cast<platform::ScriptedUserInteraction&>(scope.Service());
    }
    // The texts of the message boxes shown.
    QStringList Told() {
        // The texts come in the order the boxes were asked, so front() is the first question and
        // back() the last word.
        QStringList texts;
        for (const platform::MessageBoxRequest& asked : Service().Asked())
            texts << asked.text;
        return texts;
    }
    // Tests declare their Person before the dialog, so the dialog is destroyed while the scripted
    // service is still in place.
    platform::ScopedUserInteraction scope;
};

// Presses OK: the dialog's verdict.
bool PressOk(CWorkspaceDialog& dialog) {
    // A refused OK leaves the result at QDialog's initial value, which is not Accepted, so one
    // dialog can be pressed again after a refusal.
    dialog.OnOK();
    return dialog.result() == QDialog::Accepted;
}

QString Text(unsigned id) {
    return platform::LoadText(id);
}

} // namespace

TEST(WorkspaceDialogs, TypedExtensionsAreTrimmedLowerCasedAndTakenOnce) {
    const struct {
        const char* text;
        // Extensions another list already holds; they are left out of the result. With "grb"
        // taken, "bmp;GRB;png" gives bmp and png, so the comparison is made after lower-casing.
        // The remaining ones keep the order typed, and empty pieces between semicolons vanish.
        QStringList taken;
        QStringList expected;
    } cases[] = {
        {"GRB; frw ;; grb", {}, {"grb", "frw"}},
        {"  ", {}, {}},
        {"bmp;GRB;png", {"grb"}, {"bmp", "png"}},
        {"Bmp;bmp;BMP", {}, {"bmp"}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseExtensions(c.text, c.taken), c.expected) << c.text;
}

TEST(WorkspaceDialogs, TheOptionsDialogShowsTheSetting) {
    const struct {
        unsigned flags;
        bool previewShown;
        int kind, layout, mode;
        // Expected combo box entries. Display 0 is the tree bit 0x10, which wins over a list bit
        // (0x10 | 0x4 gives 0); 0x2 gives 2 and 0x8 gives 4. Preview is 0 for none, otherwise the
        // kind plus one. Placement is 1 for layout 2 and 0 for layout 1.
        int display, preview, placement;
        // The picture extensions can be edited only with flag 0x100 set, the placement only while
        // a preview is shown. The third case shows that a disabled placement still displays the
        // stored layout.
        bool picturesEnabled, placementEnabled;
    } cases[] = {
        {0x10 | 0x4 | 0x100, true, 0, 2, 1, 0, 1, 1, true, true},
        {0x2, true, 1, 1, 2, 2, 2, 0, false, true},
        {0x8 | 0x20, false, 0, 2, 3, 4, 0, 1, false, false},
        {0x3, true, 0, 7, 1, -1, 1, 0, false, true}, // no single list bit: no entry; layout 7: beside
    };
    for (const auto& c : cases) {
        CWSViewParam options;
        options.flags = c.flags;
        options.previewShown = c.previewShown;
        options.previewKind = c.kind;
        options.previewLayout = c.layout;
        options.fileOperationMode = c.mode;
        COptionsDlg dialog;
        dialog.viewParam = &options;
        dialog.OnInitDialog();
        EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::Display)->currentIndex(), c.display) << c.flags;
        EXPECT_EQ(dialog.previewIndex, c.preview) << c.flags;
        EXPECT_EQ(dialog.placementIndex, c.placement) << c.flags;
        // The check box is the inverse of the stored flag: 0x20 set means groups are shown.
        EXPECT_EQ(dialog.hideGroups, !(c.flags & 0x20));
        EXPECT_EQ(Control<QLineEdit>(dialog, COptionsDlg::PictureExtensions)->isEnabled(), c.picturesEnabled);
        EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::Placement)->isEnabled(), c.placementEnabled);
        // Indexed by mode minus one. The ids are not in the order of the modes: mode 2 is button
        // 1536 and mode 3 is button 1535.
        const unsigned buttons[] = {1534, 1536, 1535};
        for (int mode = 1; mode <= 3; ++mode)
            EXPECT_EQ(Control<QAbstractButton>(dialog, buttons[mode - 1])->isChecked(), mode == c.mode);
        // The loop never sets the extensions, so these are the values a new CWSViewParam starts
        // with, joined by semicolons.
        EXPECT_EQ(Control<QLineEdit>(dialog, COptionsDlg::DocumentExtensions)->text(), "grb");
        EXPECT_EQ(Control<QLineEdit>(dialog, COptionsDlg::PictureExtensions)->text(), "bmp;png;jpg");
    }
}

TEST(WorkspaceDialogs, TheOptionsDialogWritesTheSettingOnlyOnAnOkThatCloses) {
    CWSViewParam options;
    options.flags = 0x10 | 0x4 | 0x20 | 0x100;
    options.defaultAction = 1;
    COptionsDlg dialog;
    dialog.viewParam = &options;
    dialog.OnInitDialog();
    Control<QLineEdit>(dialog, COptionsDlg::DocumentExtensions)->setText(" GRB; frw ;;grb");
    // "frw" is also typed as a document extension, and the document list takes it first, so only
    // "bmp" is left for the pictures.
    Control<QLineEdit>(dialog, COptionsDlg::PictureExtensions)->setText("frw;BMP");
    Control<QComboBox>(dialog, COptionsDlg::Action)->setCurrentIndex(2);
    // Entry 0 is no preview: OK then stores previewShown as false and layout 0.
    Control<QComboBox>(dialog, COptionsDlg::Preview)->setCurrentIndex(0);
    Control<QCheckBox>(dialog, COptionsDlg::HideGroups)->setChecked(true);
    Control<QAbstractButton>(dialog, 1535)->click();
    // Without a display mode OK is refused, and nothing of the setting has changed.
    Control<QComboBox>(dialog, COptionsDlg::Display)->setCurrentIndex(-1);
    // A copy, since `options` is the very object the dialog writes to.
    const CWSViewParam before = options;
    // The other controls already hold new values here, so a dialog that stored them one by one
    // before checking the display would be caught.
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_EQ(options.documentExtensions, before.documentExtensions);
    EXPECT_EQ(options.defaultAction, 1);
    EXPECT_EQ(options.flags, before.flags);
    // The tree keeps the list display chosen before.
    Control<QComboBox>(dialog, COptionsDlg::Display)->setCurrentIndex(0);
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(options.documentExtensions, QStringList({"grb", "frw"}));
    EXPECT_EQ(options.pictureExtensions, QStringList({"bmp"}));
    EXPECT_EQ(options.defaultAction, 2);
    EXPECT_FALSE(options.previewShown);
    EXPECT_EQ(options.previewLayout, 0);
    // Of 0x134 only 0x20 is gone, cleared by the hide-groups box. Bit 0x4 stays beside the tree
    // bit, so the list style is still known when the user leaves the tree.
    EXPECT_EQ(options.flags, 0x10u | 0x4u | 0x100u);
    EXPECT_EQ(options.fileOperationMode, 3);
    // A list display replaces the five low bits; a properties preview below the list.
    const struct {
        int display, preview, placement;
        unsigned lowBits;
        int kind, layout;
    } cases[] = {{1, 2, 1, 0x1, 1, 2}, {4, 1, 0, 0x8, 0, 1}};
    // Both rounds edit the same options, so the second dialog starts from what the first one
    // stored. That is why 0x8 in the second round also proves that the 0x1 of the first was
    // removed.
    for (const auto& c : cases) {
        COptionsDlg again;
        again.viewParam = &options;
        again.OnInitDialog();
        Control<QComboBox>(again, COptionsDlg::Display)->setCurrentIndex(c.display);
        Control<QComboBox>(again, COptionsDlg::Preview)->setCurrentIndex(c.preview);
        Control<QComboBox>(again, COptionsDlg::Placement)->setCurrentIndex(c.placement);
        ASSERT_TRUE(PressOk(again));
        EXPECT_EQ(options.flags & 0x1f, c.lowBits);
        EXPECT_TRUE(options.previewShown);
        EXPECT_EQ(options.previewKind, c.kind);
        EXPECT_EQ(options.previewLayout, c.layout);
    }
}

// A mode outside 1 to 3 matches no button. With none checked, OK has no new mode to store and must
// leave the old number alone instead of writing a default.
TEST(WorkspaceDialogs, ADamagedFileModeIsKeptAndTheOtherControlsAreFilled) {
    CWSViewParam options;
    options.fileOperationMode = 7;
    options.defaultAction = 2;
    COptionsDlg dialog;
    dialog.viewParam = &options;
    dialog.OnInitDialog();
    for (unsigned button : {1534u, 1536u, 1535u})
        EXPECT_FALSE(Control<QAbstractButton>(dialog, button)->isChecked());
    EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::Action)->currentIndex(), 2);
    // A new CWSViewParam selects the tree display, so OK is not refused for want of a display
    // mode.
    EXPECT_EQ(Control<QComboBox>(dialog, COptionsDlg::Display)->currentIndex(), 0);
    ASSERT_TRUE(PressOk(dialog));
    EXPECT_EQ(options.fileOperationMode, 7);
    EXPECT_EQ(options.defaultAction, 2);
}

TEST(WorkspaceDialogs, TheInsertTypeDialogOffersAGroupAboveALibrary) {
    CInsertTypeDlg dialog;
    dialog.OnInitDialog();
    auto* list = Control<QListWidget>(dialog, CInsertTypeDlg::TypeList);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), Text(2272));
    EXPECT_EQ(list->item(1)->text(), Text(2273));
    list->setCurrentRow(1);
    ASSERT_TRUE(PressOk(dialog));
    // The insert type is the row number, so the order of the two entries is part of the dialog's
    // contract with its caller.
    EXPECT_EQ(dialog.insertType, 1);
    CInsertTypeDlg none;
    none.OnInitDialog();
    // Removes any selection the dialog made at the start, so OK finds no row selected.
    Control<QListWidget>(none, CInsertTypeDlg::TypeList)->clearSelection();
    EXPECT_FALSE(PressOk(none));
}

TEST(WorkspaceDialogs, GroupNamesTheModelWouldRefuseAreRefusedWithAMessage) {
    CWorkSpace workspace;
    workspace.Create("W");
    CZRLibGroup* parts = workspace.CreateGroup("Parts");
    CZRLibGroup* bolts = workspace.CreateGroup("Bolts");
    ASSERT_TRUE(parts && bolts);
    const struct {
        // Editing changes which names clash: a group may keep its own name "Parts" but not take
        // its sibling's name "Bolts". For a new group both are taken, and "parts" counts as
        // "Parts".
        int isEdit;
        const char* name;
        bool accepted;
        unsigned told; // 0: nothing
    } cases[] = {
        {0, "Parts", false, 2266}, {0, "parts", false, 2266},     {0, "Nuts", true, 0},
        {1, "Parts", true, 0},     {1, "Bolts", false, 2266},     {0, "", false, 2274},
        {0, "a;b", false, 2274},   {0, "tab\there", false, 2274},
    };
    for (const auto& c : cases) {
        // A new Person for each case, so Told() holds the boxes of this case alone.
        Person person;
        CGroupDlg dialog;
        dialog.isEdit = c.isEdit;
        dialog.parentGroup = &workspace;
        dialog.group = c.isEdit ? parts : nullptr;
        dialog.OnInitDialog();
        Control<QLineEdit>(dialog, CGroupDlg::Name)->setText(c.name);
        EXPECT_EQ(PressOk(dialog), c.accepted) << c.name;
        EXPECT_EQ(person.Told(), c.told ? QStringList{Text(c.told)} : QStringList()) << c.name;
    }
    CGroupDlg edit;
    edit.isEdit = 1;
    edit.group = &workspace;
    edit.OnInitDialog();
    // Two groups and no libraries. The accepted "Nuts" above is not counted: OK only checks the
    // name, and adding the group is left to the dialog's caller.
    EXPECT_EQ(edit.infoText, Text(2262).arg(2).arg(0));
}

namespace {

// A library dialog on a workspace with libraries "Bolts" and "Nuts" in a folder of its own, and
// a group holding "Bolts".
struct LibraryDialog : ::testing::Test {
    void SetUp() override {
        // Two drawings whose extensions differ in case, one picture and one file of neither kind,
        // so that each way of counting gives its own number. The folder "nuts" is not made.
        QDir(dir.path()).mkpath("bolts");
        Touch(dir.filePath("bolts/a.grb"));
        Touch(dir.filePath("bolts/b.GRB"));
        Touch(dir.filePath("bolts/c.bmp"));
        Touch(dir.filePath("bolts/d.txt"));
        Touch(dir.filePath("w.kws"), "OSTREL-KWS\nversion 1\nworkspace \"W\" \"\" \"\" \"\"\n"
                                     "library \"Bolts\" \"bolts\"\nlibrary \"Nuts\" \"nuts\"\n"
                                     "group \"G\" \"\" \"\"\nuse \"Bolts\"\nend\nend-of-workspace\n");
        ASSERT_EQ(workspace.Attach(dir.filePath("w.kws")), 1);
        group = workspace.GetGroup(0);
        ASSERT_NE(group, nullptr);
        // WSViewParam() hands out one setting shared by the whole test program; the copy lets
        // TearDown undo what a test changes in it.
        saved = WSViewParam();
    }
    void TearDown() override { WSViewParam() = saved; }
    // Tests set isEdit, name and folder before this call, because OnInitDialog fills the controls
    // from the fields.
    void Start(CLibraryDlg& dialog) {
        dialog.workSpace = &workspace;
        dialog.parentGroup = group;
        dialog.OnInitDialog();
    }
    QLineEdit* Folder(CLibraryDlg& dialog) { return Control<QLineEdit>(dialog, CLibraryDlg::Folder); }

    QTemporaryDir dir;
    CWorkSpace workspace;
    CZRLibGroup* group = nullptr;
    CWSViewParam saved;
};

} // namespace

TEST_F(LibraryDialog, AnExistingLibraryIsOfferedUntilTheGroupHoldsThemAll) {
    CLibraryDlg dialog;
    dialog.name = "n";
    Start(dialog);
    auto* existing = Control<QComboBox>(dialog, CLibraryDlg::ExistingNames);
    // "Bolts" is in the group already, so only "Nuts" can still be added.
    ASSERT_EQ(existing->count(), 1);
    EXPECT_EQ(existing->itemText(0), "Nuts");
    EXPECT_EQ(existing->currentIndex(), 0) << "the entry the name starts";
    EXPECT_EQ(dialog.isNewLibrary, 0);
    // Emitting the signal stands for the user's pick; the handler is then called directly as well.
    existing->activated(0);
    dialog.OnLibraryChosen();
    EXPECT_EQ(dialog.folder, "nuts");
    // With "Nuts" added the group holds both libraries, and the next dialog has nothing existing
    // to offer.
    ASSERT_NE(group->AddLib(workspace.CZRLibGroup::GetLib("Nuts")), 0);
    CLibraryDlg full;
    Start(full);
    EXPECT_EQ(full.isNewLibrary, 1);
    EXPECT_TRUE(Control<QCheckBox>(full, CLibraryDlg::IsNew)->isChecked());
    // isHidden rather than isVisible: the dialog itself is never shown, so isVisible would be
    // false for every control.
    EXPECT_TRUE(Control<QComboBox>(full, CLibraryDlg::ExistingNames)->isHidden());
    EXPECT_FALSE(Control<QLineEdit>(full, CLibraryDlg::NewName)->isHidden());
}

TEST_F(LibraryDialog, NewNamesAreCheckedBeforeOk) {
    const struct {
        const char* name;
        bool accepted;
        unsigned told;
    } cases[] = {{"", false, 2265}, {"bolts", false, 2263}, {"x;y", false, 2274}, {"Screws", true, 0}};
    for (const auto& c : cases) {
        Person person;
        CLibraryDlg dialog;
        dialog.isNewLibrary = 1;
        // The folder exists, so no question about making it adds to the boxes and the name alone
        // decides.
        dialog.folder = dir.filePath("bolts");
        Start(dialog);
        Control<QLineEdit>(dialog, CLibraryDlg::NewName)->setText(c.name);
        EXPECT_EQ(PressOk(dialog), c.accepted) << c.name;
        EXPECT_EQ(person.Told(), c.told ? QStringList{Text(c.told)} : QStringList()) << c.name;
        if (c.accepted)
            EXPECT_EQ(dialog.name, c.name);
    }
}

TEST_F(LibraryDialog, TheFileCountCountsPicturesOnlyWhilePicturesAreShown) {
    for (const auto& [flags, count] : {std::pair{0x100u, 3}, std::pair{0u, 2}}) {
        WSViewParam().flags = flags;
        WSViewParam().documentExtensions = {"grb"};
        WSViewParam().pictureExtensions = {"bmp"};
        CLibraryDlg dialog;
        // A relative folder is taken from the workspace file's folder. a.grb and b.GRB give 2,
        // c.bmp makes it 3 with flag 0x100, and d.txt is not counted.
        dialog.folder = "bolts";
        Start(dialog);
        EXPECT_EQ(dialog.infoText, Text(2261).arg(count));
    }
    CLibraryDlg empty;
    Start(empty);
    EXPECT_EQ(empty.infoText, Text(2261).arg(0));
}

TEST_F(LibraryDialog, AMissingFolderIsMadeOnlyWhenTheUserAgrees) {
    Touch(dir.filePath("plain"));
    const struct {
        QString folder;
        platform::DialogResult answer;
        bool accepted, made;
        // Boxes shown: the question whether to make the folder, and a second one with text 2270
        // when the folder is not there afterwards. The "No" case for new/deep has to precede the
        // "Yes" case, which leaves the folder on disk.
        int boxes;
    } cases[] = {
        {dir.filePath("new/deep"), platform::DialogResult::No, false, false, 2},
        {dir.filePath("new/deep"), platform::DialogResult::Yes, true, true, 1},
        {dir.filePath("plain/sub"), platform::DialogResult::Yes, false, false, 2}, // under a regular file
        {dir.filePath("bolts"), platform::DialogResult::Yes, true, true, 0},
        {QString(), platform::DialogResult::Yes, false, false, 0}, // empty: stays open, no message
    };
    for (const auto& c : cases) {
        Person person;
        // Answers the question if it is asked; a case without a box leaves the answer unused.
        person.Service().QueueAnswer(c.answer);
        CLibraryDlg dialog;
        dialog.isEdit = 1;
        dialog.name = "Bolts";
        dialog.folder = c.folder;
        Start(dialog);
        EXPECT_EQ(PressOk(dialog), c.accepted) << c.folder.toStdString();
        // QDir of an empty string means the current directory, which exists, so the empty folder
        // needs its own test.
        EXPECT_EQ(QDir(c.folder).exists() && !c.folder.isEmpty(), c.made) << c.folder.toStdString();
        EXPECT_EQ(int(person.Told().size()), c.boxes) << c.folder.toStdString();
        if (c.boxes == 2)
            EXPECT_EQ(person.Told().back(), Text(2270).arg(c.folder));
    }
}

TEST_F(LibraryDialog, AStarFolderCountsFromTheProgramFolder) {
    // The program folder is not a temporary one, so a unique name keeps the test away from real
    // content there, and removing that one folder at the end clears both levels.
    const QString name = QStringLiteral("lib-dialog-") + QUuid::createUuid().toString(QUuid::Id128);
    const QString made = QDir(platform::ProgramFolder()).filePath(name + "/Std");
    Person person;
    person.Service().QueueAnswer(platform::DialogResult::Yes);
    CLibraryDlg dialog;
    dialog.isEdit = 1;
    dialog.name = "Bolts";
    dialog.folder = "*" + name + "/Std";
    Start(dialog);
    EXPECT_TRUE(PressOk(dialog));
    EXPECT_TRUE(QDir(made).exists());
    ASSERT_FALSE(person.Told().isEmpty());
    // The question shows the full path, not the star form the user typed.
    EXPECT_TRUE(person.Told().front().contains(made)) << person.Told().front().toStdString();
    QDir(QDir(platform::ProgramFolder()).filePath(name)).removeRecursively();
}

TEST_F(LibraryDialog, AFolderThatStaysRelativeIsNeverMadeInTheCurrentDirectory) {
    CWorkSpace loose;
    // Created in memory and never attached to a file, so there is no workspace folder a relative
    // path could start from.
    loose.Create("Loose");
    QTemporaryDir cwd;
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(cwd.path()));
    // A drawing in the current directory: had "." been resolved against it, the count below would
    // be 1 and not 0.
    Touch(cwd.filePath("x.grb"));
    Person person;
    person.Service().QueueAnswer(platform::DialogResult::Yes);
    CLibraryDlg dialog;
    dialog.isEdit = 1;
    dialog.name = "L";
    // Start() is not used here, as it would put the fixture's workspace in place of the loose one.
    dialog.workSpace = &loose;
    dialog.folder = ".";
    dialog.OnInitDialog();
    EXPECT_EQ(dialog.infoText, Text(2261).arg(0));
    Folder(dialog)->setText("rel/sub");
    EXPECT_FALSE(PressOk(dialog));
    EXPECT_FALSE(QDir(cwd.filePath("rel")).exists());
    // Restored before `cwd` removes its folder, which some platforms refuse for a process's
    // current directory.
    QDir::setCurrent(before);
}
