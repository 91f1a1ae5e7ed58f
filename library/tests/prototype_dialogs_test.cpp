// The prototype dialogs over a prototype folder of the test's own.
#include "kernel_api/zr_options.h"
#include "library/prototype_dialogs.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"
#include "platform/core/win_app.h"
#include "platform/ui/messages.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Creates the parent folders first, because opening a QFile for writing does not make them. An
// existing file is truncated. The default content serves tests that need a file to exist but not
// to read as a drawing.
void Touch(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

// Works on its own copy and leaves the first `from` entries where they are, so a test can check a
// fixed head exactly and the tail without regard to its order. `from` must not exceed the size.
std::vector<QString> Sorted(std::vector<QString> v, std::size_t from) {
    std::sort(v.begin() + std::ptrdiff_t(from), v.end());
    return v;
}

// Points template folder 0 at a temporary folder and answers the dialogs' questions from a script,
// so a test neither touches real prototypes nor waits for a person.
class PrototypeDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        // The trailing slash lets the tests build paths by plain concatenation, such as m_root +
        // "A3.grb".
        m_root = m_dir.path() + '/';
        m_kept = GetOptions().GetTemplateFolder(0);
        GetOptions().SetTemplateFolder(0, m_root);
        // This global carries the last tab from one dialog to the next. Without the reset a test
        // would open on whatever tab the previous test left.
        g_nLastPrototypeTab = 0;
    }
    // The options outlive the fixture, so the folder saved in SetUp goes back before m_dir is
    // removed.
    void TearDown() override { GetOptions().SetTemplateFolder(0, m_kept); }
    // Sorts the texts, so a comparison says which prototypes are listed but nothing about their
    // row order.
    QStringList ListNames(const CNewFromBase& dialog) const {
        QStringList names;
        for (int i = 0; i < dialog.List()->count(); ++i)
            names << dialog.List()->item(i)->text();
        names.sort();
        return names;
    }

    QTemporaryDir m_dir;
    QString m_root;
    QString m_kept;
    // User() casts the service back to ScriptedUserInteraction without a check, so this member
    // must go on being built with that very type.
    platform::ScopedUserInteraction m_user{std::make_unique<platform::ScriptedUserInteraction>()};
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_user.Service());
    }
};

// Checks the folder list first, then the two pure helpers that turn a folder into a tab label and
// a name into a file path.
TEST_F(PrototypeDialogs, FoldersComeFromTheRootItsOrderFileAndItsSubFoldersOnce) {
    EXPECT_EQ(PrototypeFolders(m_root), std::vector<QString>{m_root}) << "no order file, no sub-folders";
    QDir(m_root).mkdir("Sheets");
    QDir(m_root).mkdir("Parts.v2");
    QDir(m_root).mkdir("Zeta");
    // Three entries come from this text: "sheets", "Missing" and the empty line, which stands for
    // the root itself. With the root in front and the two unlisted folders behind, that makes six.
    Touch(m_root + "order.txt", "sheets\nMissing\n\n");
    const std::vector<QString> folders = PrototypeFolders(m_root);
    // The order file first, as it stands (a different case counts as listed), then the others.
    ASSERT_EQ(folders.size(), 6u);
    EXPECT_EQ(folders[1], m_root + "sheets");
    EXPECT_EQ(folders[2], m_root + "Missing");
    EXPECT_EQ(folders[3], m_root);
    // Sorting starts at index 4, so the root and the three order file entries must be in place,
    // while Parts.v2 and Zeta may come in either order.
    EXPECT_EQ(Sorted(folders, 4), (std::vector<QString>{m_root, m_root + "sheets", m_root + "Missing", m_root,
                                                        m_root + "Parts.v2", m_root + "Zeta"}));

    // The label is the last path component cut at its last dot: "a.b.c" gives "a.b". A path that
    // ends in a slash has no last component and gives an empty label.
    const struct {
        const char* folder;
        const char* label;
    } labels[] = {{"/p/Sheets", "Sheets"}, {"/p/Parts.v2", "Parts"}, {"/p/a.b.c", "a.b"}, {"/p/", ""}};
    for (const auto& l : labels)
        EXPECT_EQ(PrototypeFolderLabel(l.folder), QString(l.label)) << l.folder;
    // Blanks around the folder are trimmed, and a slash is put in where the folder does not end
    // with one, as the next case shows.
    EXPECT_EQ(PrototypeFilePath(" /p/Sheets ", "A3"), "/p/Sheets/A3.grb");
    EXPECT_EQ(PrototypeFilePath("/p/", "A3"), "/p/A3.grb");
}

TEST_F(PrototypeDialogs, NewFromShowsTheDefaultPrototypeAndMakesTheChosenOneOrStaysOpen) {
    Touch(m_root + "A3.grb");
    Touch(m_root + "Default.grb");
    Touch(m_root + "Sheets/A1.grb");
    // Lies beside A1.grb to show that the list takes .grb files: the Sheets tab must show A1
    // alone.
    Touch(m_root + "Sheets/notes.txt");
    std::vector<QString> made;
    // The callback captures this by reference, so the test can change the outcome between two
    // accept() calls on one dialog.
    bool canMake = true;
    CNewFromDlg dialog(nullptr, [&](const QString& path) {
        made.push_back(path);
        return canMake;
    });
    ASSERT_EQ(dialog.Tabs()->count(), 2);
    EXPECT_EQ(dialog.Tabs()->tabText(0), QStringLiteral("Prototypes"));
    EXPECT_EQ(ListNames(dialog), (QStringList{"A3", "Default"}));
    // Without a remembered prototype the kernel's default one is selected.
    ASSERT_GE(dialog.GetSelectedIndex(), 0);
    EXPECT_EQ(dialog.List()->item(dialog.GetSelectedIndex())->text(), QStringLiteral("Default"));

    dialog.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(ListNames(dialog), QStringList{"A1"});
    EXPECT_EQ(dialog.GetSelectedIndex(), -1) << "switching tabs selects nothing";
    dialog.List()->item(0)->setSelected(true);
    canMake = false;
    // The callback runs and records the path before it reports failure. That is why `made` holds
    // two entries after the second accept(), one for each attempt.
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "a drawing that could not be made keeps it open";
    canMake = true;
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made.back(), m_root + "Sheets/A1.grb");

    // The next dialog of either kind starts on the tab shown last.
    CSaveAsPrototypeDlg next(nullptr);
    EXPECT_EQ(next.Tabs()->currentIndex(), 1);
}

TEST_F(PrototypeDialogs, SaveAsNeedsANameAndAsksBeforeReplacing) {
    Touch(m_root + "A3.grb");
    CSaveAsPrototypeDlg dialog(nullptr);
    // Clears the selection and then the name, so the check starts from an empty name whatever the
    // dialog preselected.
    dialog.List()->clearSelection();
    dialog.NameEdit()->clear();
    // False means the name was refused, and the user is told once, which the count of one question
    // confirms.
    EXPECT_FALSE(dialog.ValidateTarget());
    ASSERT_EQ(User().Asked().size(), 1u);
    dialog.NameEdit()->setText("../elsewhere/x");
    EXPECT_FALSE(dialog.ValidateTarget()) << "a name is no path";

    // No Flange.grb exists yet, so the target is accepted with no answer queued.
    dialog.NameEdit()->setText("Flange");
    EXPECT_TRUE(dialog.ValidateTarget());
    EXPECT_EQ(dialog.m_strTargetPath, m_root + "Flange.grb");

    // Picking a prototype fills in its name; replacing it needs a Yes.
    dialog.List()->item(0)->setSelected(true);
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("A3"));
    // The answer has to be queued before the call, because ValidateTarget asks its question while
    // it runs.
    User().QueueAnswer(platform::DialogResult::No);
    // After a No the result is still true but the target path is empty. A caller must therefore
    // look at m_strTargetPath too before it writes anything.
    EXPECT_TRUE(dialog.ValidateTarget());
    EXPECT_TRUE(dialog.m_strTargetPath.isEmpty());
    User().QueueAnswer(platform::DialogResult::Yes);
    EXPECT_TRUE(dialog.ValidateTarget());
    EXPECT_EQ(dialog.m_strTargetPath, m_root + "A3.grb");
}

// A person's answer to the new-folder dialog: the text typed, then OK.
platform::DialogResult TypeFolderName(const platform::DialogRequest& request, const QString& name) {
    // The request carries the dialog as a general object. If it is not a QDialog, or has no line
    // edit with the object name "102", the answer is Cancel and nothing is typed.
    auto* dialog = qobject_cast<QDialog*>(request.dialog);
    auto* field = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("102")) : nullptr;
    if (!field)
        return platform::DialogResult::Cancel;
    field->setText(name);
    return platform::DialogResult::Ok;
}

TEST_F(PrototypeDialogs, NamesAndFoldersTheUserGivesStayInsideThePrototypeFolder) {
    // Inner blanks and dots are allowed, as in "A3 sheet.v2". Empty or blank names, "." and "..",
    // and names with either kind of slash are refused.
    const struct {
        const char* name;
        bool plain;
    } names[] = {{"Flange", true}, {"A3 sheet.v2", true}, {"", false},    {"  ", false},  {".", false},
                 {"..", false},    {"../x", false},       {"a/b", false}, {"a\\b", false}};
    for (const auto& n : names)
        EXPECT_EQ(IsPlainFileName(QString::fromUtf8(n.name)), n.plain) << n.name;

    QTemporaryDir outside;
    QDir(m_root).mkdir("Sheets");
    QDir(m_root).mkdir("Deep");
    // The link is an entry of the prototype folder that leads out of it, which separates judging a
    // path by its place from judging it by its destination.
    ASSERT_TRUE(QFile::link(outside.path(), m_root + "Linked"));
    // The root is not strictly inside itself, and "Sheets/../.." climbs to its parent. The link
    // counts as inside because the entry lies there, but "Linked/sub" does not, since it is
    // reached through the link.
    const struct {
        QString folder;
        bool inside;
    } folders[] = {{m_root + "Sheets", true},
                   {m_root, false},
                   {m_root + "", false},
                   {m_root + "../x", false},
                   {m_root + "Sheets/../..", false},
                   {m_root + "Linked", true},
                   {m_root + "Linked/sub", false},
                   {outside.path(), false}};
    for (const auto& f : folders)
        EXPECT_EQ(IsStrictlyInsideFolder(f.folder, m_root), f.inside) << f.folder.toStdString();
}

TEST_F(PrototypeDialogs, SubFoldersFollowInNameOrderAndOnlyFilesArePrototypes) {
    // Made out of order and in mixed case: the expected order is case-sensitive, with "Mid.dot"
    // and "Zeta" before "alpha".
    for (const char* name : {"Zeta", "alpha", "Mid.dot"})
        QDir(m_root).mkdir(name);
    // A folder with the prototype extension must turn up among the folders and stay out of the
    // prototype names.
    QDir(m_root).mkdir("folder.grb");
    Touch(m_root + "b.grb");
    Touch(m_root + "a.grb");
    const std::vector<QString> folders = PrototypeFolders(m_root);
    EXPECT_EQ(folders, (std::vector<QString>{m_root, m_root + "Mid.dot", m_root + "Zeta", m_root + "alpha",
                                             m_root + "folder.grb"}));
    EXPECT_EQ(PrototypeNames(m_root), (QStringList{"a", "b"}));
}

TEST_F(PrototypeDialogs, EnablingFollowsTheSelectionAndTheTab) {
    Touch(m_root + "A3.grb");
    QDir(m_root).mkdir("Sheets");
    CSaveAsPrototypeDlg save(nullptr);
    EXPECT_FALSE(save.Button(CSaveAsPrototypeDlg::DeleteFolder)->isEnabled()) << "never the first tab";
    save.List()->clearSelection();
    EXPECT_FALSE(save.Button(CSaveAsPrototypeDlg::DeletePrototype)->isEnabled());
    save.List()->item(0)->setSelected(true);
    EXPECT_TRUE(save.Button(CSaveAsPrototypeDlg::DeletePrototype)->isEnabled());
    // Sheets is empty, so the switch leaves no prototype to delete, while the folder itself may
    // now be deleted.
    save.Tabs()->setCurrentIndex(1);
    EXPECT_TRUE(save.Button(CSaveAsPrototypeDlg::DeleteFolder)->isEnabled());
    EXPECT_FALSE(save.Button(CSaveAsPrototypeDlg::DeletePrototype)->isEnabled());
    EXPECT_TRUE(save.NameEdit()->text().isEmpty()) << "a tab switch clears the name";

    // The save dialog was left on the Sheets tab. Without the reset this dialog would open there,
    // on an empty list with nothing to select.
    g_nLastPrototypeTab = 0;
    CNewFromDlg create(nullptr, [](const QString&) { return true; });
    EXPECT_TRUE(create.OkButton()->isEnabled()) << "the default prototype is selected";
    create.List()->clearSelection();
    EXPECT_FALSE(create.OkButton()->isEnabled());
}

TEST_F(PrototypeDialogs, ANewFolderBecomesATabAndAKnownNameShowsItsTab) {
    QDir(m_root).mkdir("Sheets");
    CSaveAsPrototypeDlg dialog(nullptr);
    // The handler reads this by reference at each request, so setting it before OnNewFolder()
    // decides what gets typed.
    QString typed;
    User().SetDialogHandler(
        [&](const platform::DialogRequest& request) { return TypeFolderName(request, typed); });

    typed = "Parts";
    dialog.OnNewFolder();
    EXPECT_TRUE(QFileInfo(m_root + "Parts").isDir());
    ASSERT_EQ(dialog.Tabs()->count(), 3);
    // The root is tab 0 and Sheets tab 1, so the new folder comes last and becomes the current
    // tab.
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 2);
    EXPECT_EQ(dialog.Tabs()->tabText(2), "Parts");

    // Differs from "Sheets" in case alone and must lead to the existing tab 1.
    typed = "sheets";
    dialog.OnNewFolder();
    EXPECT_EQ(dialog.Tabs()->count(), 3) << "an existing folder is shown, not made";
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 1);

    for (const char* bad : {"../Escaped", "a/b", ".."}) {
        typed = bad;
        dialog.OnNewFolder();
        EXPECT_EQ(dialog.Tabs()->count(), 3) << bad;
    }
    // The tab count alone would miss a folder made without a tab, so the disk is checked as well:
    // "../Escaped" would land beside the temporary folder and "a/b" would leave "a" behind.
    EXPECT_FALSE(QFileInfo::exists(m_dir.path() + "/../Escaped"));
    EXPECT_FALSE(QFileInfo::exists(m_root + "a"));

    User().SetDialogHandler([](const platform::DialogRequest&) { return platform::DialogResult::Cancel; });
    dialog.OnNewFolder();
    EXPECT_EQ(dialog.Tabs()->count(), 3) << "cancelled";
}

TEST_F(PrototypeDialogs, DeletingAFolderAsksAndNeverReachesOutsideThePrototypeFolder) {
    QTemporaryDir outside;
    Touch(outside.filePath("keep.grb"));
    Touch(m_root + "Old/keep-not.grb");
    ASSERT_TRUE(QFile::link(outside.path(), m_root + "Old/link"));
    // Both temporary folders share one parent, so "../" and the folder's name lead from the root
    // to the outside folder.
    Touch(m_root + "order.txt", "\n../" + QFileInfo(outside.path()).fileName().toUtf8() + "\n");
    // Tabs: root, root again (empty line), the folder outside, Old.
    CSaveAsPrototypeDlg dialog(nullptr);
    ASSERT_EQ(dialog.Tabs()->count(), 4);

    const struct {
        int tab;
        const char* what;
    } refused[] = {{1, "the root by an empty line"}, {2, "a folder outside"}};
    for (const auto& r : refused) {
        dialog.Tabs()->setCurrentIndex(r.tab);
        const std::size_t asked = User().Asked().size();
        // A Yes is queued so that a confirmation, if one were asked, would go through. The folder
        // must survive because of the path check, not because of the answer.
        User().QueueAnswer(platform::DialogResult::Yes);
        dialog.OnDeleteFolder();
        EXPECT_EQ(dialog.Tabs()->count(), 4) << r.what;
        EXPECT_EQ(User().Asked().size(), asked + 1) << r.what << ": told, not asked to confirm";
        // The one message must carry buttons other than Yes and No, which makes it a notice and
        // not a question.
        EXPECT_FALSE(User().Asked().back().buttons == platform::MessageButtons::YesNo) << r.what;
    }
    EXPECT_TRUE(QFileInfo::exists(m_root + "order.txt"));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep.grb")));

    dialog.Tabs()->setCurrentIndex(3);
    User().QueueAnswer(platform::DialogResult::No);
    dialog.OnDeleteFolder();
    EXPECT_TRUE(QFileInfo(m_root + "Old").isDir()) << "No keeps it";
    EXPECT_EQ(User().Asked().back().buttons, platform::MessageButtons::YesNo);
    // Old holds a link to the outside folder, so the recursive delete must remove the link without
    // following it.
    User().QueueAnswer(platform::DialogResult::Yes);
    dialog.OnDeleteFolder();
    EXPECT_FALSE(QFileInfo::exists(m_root + "Old"));
    EXPECT_TRUE(QFileInfo::exists(outside.filePath("keep.grb"))) << "the link went, not what it leads to";
    EXPECT_EQ(dialog.Tabs()->count(), 3);
    // With its own tab gone, the dialog falls back to the first one.
    EXPECT_EQ(dialog.Tabs()->currentIndex(), 0);
}

TEST_F(PrototypeDialogs, DeletingAPrototypeTakesTheSelectedOne) {
    Touch(m_root + "A3.grb");
    Touch(m_root + "Keep.grb");
    CSaveAsPrototypeDlg dialog(nullptr);
    // Looks the row up by its text, so the test does not depend on the list's order.
    const int a3 = dialog.List()->row(dialog.List()->findItems("A3", Qt::MatchExactly).front());
    dialog.List()->setCurrentRow(a3);
    // Name and selection now disagree. Deleting must follow the selection, so A3 goes and Keep
    // stays.
    dialog.NameEdit()->setText("Keep"); // typed over the selection's name
    User().QueueAnswer(platform::DialogResult::Yes);
    dialog.OnDeletePrototype();
    EXPECT_FALSE(QFileInfo::exists(m_root + "A3.grb"));
    EXPECT_TRUE(QFileInfo::exists(m_root + "Keep.grb"));
    EXPECT_EQ(ListNames(dialog), QStringList{"Keep"});
    EXPECT_TRUE(dialog.NameEdit()->text().isEmpty());
}

TEST_F(PrototypeDialogs, TheViewStyleHoldsAcrossDialogsAndADamagedPrototypeShowsTheDrawingIcon) {
    QTemporaryDir home;
    // Keeps the settings in a file under the test's own folder, so the stored view style neither
    // comes from nor reaches the user's profile.
    platform::CurrentUserHive().Reopen(home.filePath("registry"));
    platform::WinApp app;
    app.SetRegistryKey("Test");
    platform::CurrentUserHive().Reopen(home.filePath("registry"));
    ASSERT_TRUE(
        QFile::copy(QStringLiteral(OSTREL_SAMPLE_DIR "/Fasteners/Bolt plate.grb"), m_root + "Plate.grb"));
    Touch(m_root + "Damaged.grb", "OSTREL-GRB\nversion 3\nbroken\n");
    {
        // The inner block destroys this dialog before the next one is made, so the style has to
        // survive outside the dialog.
        CNewFromDlg dialog(nullptr, [](const QString&) { return true; });
        EXPECT_EQ(dialog.ListCtrl().viewStyle(), CNFBListCtrl::LargeIcons);
        // Sends the menu command as a message, the way a menu choice arrives. 2144 switches to the
        // list style.
        dialog.ListCtrl().send(ui::msg::Command, 2144);
        EXPECT_EQ(dialog.ListCtrl().viewStyle(), CNFBListCtrl::List);
        QElapsedTimer clock;
        clock.start();
        // The pictures arrive while events are processed, so the loop keeps pumping them. It gives
        // up after five seconds, and the assertion below then fails instead of hanging.
        while (dialog.Images().size() < 2 && clock.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 20);
        ASSERT_EQ(dialog.Images().size(), 2u) << "the drawing icon and the one picture that reads";
        const TabItem* root = dialog.Tab(0);
        ASSERT_NE(root, nullptr);
        // Image 1 is the picture read from Plate.grb. Damaged has none and keeps -1.
        for (const TabItem::ListItem& item : root->items)
            EXPECT_EQ(item.image, item.name == "Damaged" ? -1 : 1) << item.name.toStdString();
    }
    CSaveAsPrototypeDlg next(nullptr);
    EXPECT_EQ(next.ListCtrl().viewStyle(), CNFBListCtrl::List);
}

} // namespace
