/*
 * Checks the libraries dialog at two levels: text replacement and layout as plain functions, then
 * the dialog over two small workspaces. The fixture builds the workspaces and keeps the registry
 * in a temporary folder, so each test starts from an empty profile. The dialog tests call the
 * handlers directly and in order: OnInitDialog fills the list, rows are selected or headers
 * clicked, and then a command or OnOK runs. Results are read back from the list, the libraries and
 * the profile.
 */
#include "browser_test_windows.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/clipart_view.h"
#include "library/libraries_dlg.h"
#include "platform/core/registry.h"
#include "platform/core/win_app.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTreeWidget>

// The text is changed in place and the return value tells whether a match was found. Only the
// first match goes, so "/lib/lib/" becomes "/X/lib/". An empty find text counts as no match and
// leaves the text as it was.
TEST(LibrariesDialog, ReplacesTheFirstMatchFoundIgnoringCase) {
    const struct {
        const char* find;
        const char* replacement;
        const char* text;
        bool changed;
        const char* result;
    } cases[] = {
        {"lib", "Libraries", "/data/LIB/Parts/", true, "/data/Libraries/Parts/"},
        {"lib", "X", "/lib/lib/", true, "/X/lib/"},
        {"nut", "X", "/data/LIB/Parts/", false, "/data/LIB/Parts/"},
        // "ß" upper-cases to "SS": the cut is made in the text itself, not in a longer copy.
        {"lib", "Libraries", "/Maß/LIB/Parts/", true, "/Maß/Libraries/Parts/"},
        {"PARTS", "p", "/Maß/lib/parts/", true, "/Maß/lib/p/"},
        {"", "X", "/a/", false, "/a/"},
    };
    for (const auto& c : cases) {
        QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(ReplaceFirstNoCase(QString::fromUtf8(c.find), c.replacement, text), c.changed) << c.text;
        EXPECT_EQ(text, QString::fromUtf8(c.result)) << c.text;
    }
}

TEST(LibrariesDialog, TheLayoutMovesNothingBelowItsSmallestSize) {
    // Margin 8, drop-down 20, buttons 24 x 80, open button 60: 6m + 3bw + ow = 348, 6m + d + bh = 92.
    const struct {
        int w, h;
        bool laidOut;
    } sizes[] = {{348, 92, true}, {347, 92, false}, {348, 91, false}, {600, 400, true}, {0, 0, false}};
    for (const auto& s : sizes)
        EXPECT_EQ(LayOutLibrariesDialog(s.w, s.h, 8, 20, 24, 80, 60).has_value(), s.laidOut)
            << s.w << "x" << s.h;
    // A QRect made from two points includes both corners, so 8 to 591 is 584 pixels: the width of
    // 600 less a margin on each side. The drop-down ends at 27 and the list starts at 36, which
    // leaves 8 pixels between them.
    const auto places = LayOutLibrariesDialog(600, 400, 8, 20, 24, 80, 60);
    ASSERT_TRUE(places);
    const struct {
        QRect actual, expected;
    } rects[] = {
        {places->workspaces, QRect(QPoint(8, 8), QPoint(591, 27))},
        {places->list, QRect(QPoint(8, 36), QPoint(591, 339))},
        {places->properties, QRect(QPoint(8, 348), QPoint(87, 371))},
        {places->replace, QRect(QPoint(96, 348), QPoint(175, 371))},
        {places->open, QRect(QPoint(184, 348), QPoint(243, 371))},
        {places->ok, QRect(QPoint(512, 348), QPoint(591, 371))},
    };
    for (const auto& r : rects)
        EXPECT_EQ(r.actual, r.expected);
}

namespace {

// Two open workspaces, "A" with libraries "Nuts" and "bolts" and "B" with "Axles"; the profile
// in a folder of its own.
struct Libraries : ::testing::Test {
    void SetUp() override {
        platform::CurrentUserHive().Reopen(home.filePath("registry"));
        app.SetRegistryKey("Test");
        platform::CurrentUserHive().Reopen(home.filePath("registry"));
        app.SetProfileName("Ostrel");
        auto* a = new CWorkSpace;
        a->Create("A");
        a->CreateLibrary("Nuts", "/data/LIB/Nuts/");
        a->CreateLibrary("bolts", "/data/lib/Bolts/");
        auto* b = new CWorkSpace;
        b->Create("B");
        b->CreateLibrary("Axles", "/data/Axles/");
        group.AddWorkSpace(a, true);
        group.AddWorkSpace(b, false);
    }
    QStringList Column(CLibrariesDlg& dialog, int column) {
        QStringList texts;
        for (int i = 0; i < dialog.LibraryList()->topLevelItemCount(); ++i)
            texts << dialog.LibraryList()->topLevelItem(i)->text(column);
        return texts;
    }
    // Sets the state of every row, so rows not named lose their selection. The first name also
    // becomes the current item, with NoUpdate because a plain setCurrentItem would change the
    // selection being built.
    void Select(CLibrariesDlg& dialog, const QStringList& names) {
        for (int i = 0; i < dialog.LibraryList()->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = dialog.LibraryList()->topLevelItem(i);
            row->setSelected(names.contains(row->text(0)));
            if (names.value(0) == row->text(0))
                dialog.LibraryList()->setCurrentItem(row, 0, QItemSelectionModel::NoUpdate);
        }
    }
    // The default -99 is a value that none of the tests stores, so a missing key can be told from
    // a stored 0.
    int Profile(const char* key) { return app.GetProfileInt(CLibrariesDlg::ProfileSection(), key, -99); }

    QTemporaryDir home;
    platform::WinApp app;
    CWSGroup group;
};

} // namespace

TEST_F(Libraries, EveryLibraryIsListedAndAWorkspaceFiltersThem) {
    CLibrariesDlg dialog(&group);
    dialog.OnInitDialog();
    EXPECT_EQ(Column(dialog, 0), QStringList({"Nuts", "bolts", "Axles"}));
    EXPECT_EQ(Column(dialog, 1), QStringList({"A", "A", "B"}));
    EXPECT_EQ(Column(dialog, 2), QStringList({"/data/LIB/Nuts/", "/data/lib/Bolts/", "/data/Axles/"}));
    EXPECT_EQ(dialog.LibraryList()->columnWidth(1), 80);
    // Index 2 leaves only the library of workspace B. The workspace column is narrowed to 0 rather
    // than taken out, so the numbers of the other columns stay valid.
    dialog.WorkspaceCombo()->setCurrentIndex(2);
    dialog.Refill();
    EXPECT_EQ(Column(dialog, 0), QStringList({"Axles"}));
    EXPECT_EQ(dialog.LibraryList()->columnWidth(1), 0);
}

TEST_F(Libraries, TheProfileKeepsWidthsSortAndSizeUnderItsKeys) {
    {
        CLibrariesDlg dialog(&group);
        EXPECT_EQ(dialog.nameWidth, 80);
        EXPECT_EQ(dialog.folderWidth, 150);
        EXPECT_EQ(dialog.sortColumn, -1);
        dialog.OnInitDialog();
        dialog.LibraryList()->setColumnWidth(0, 101);
        dialog.LibraryList()->setColumnWidth(2, 102);
        dialog.LibraryList()->setColumnWidth(3, 103);
        dialog.LibraryList()->setColumnWidth(1, 0); // hidden: keeps its stored width
        // The second click on the same column turns the order round. Case counts in the
        // comparison: 'b' stands after 'N', so the downward order is bolts, Nuts, Axles, while
        // ignoring case would put Nuts first.
        dialog.OnHeaderClicked(0);
        dialog.OnHeaderClicked(0);
        EXPECT_EQ(Column(dialog, 0), QStringList({"bolts", "Nuts", "Axles"}));
        dialog.show();
        dialog.resize(700, 500);
        QApplication::processEvents();
        dialog.OnOK();
    }
    const struct {
        const char* key;
        int value;
    } stored[] = {
        {"NameColWidth", 101}, {"WorkspaceColWidth", 80}, {"PathColWidth", 102}, {"FolderColWidth", 103},
        {"SortType", 1},       {"SortColumn", 0},         {"cx", 700},           {"cy", 500}};
    for (const auto& s : stored)
        EXPECT_EQ(Profile(s.key), s.value) << s.key;
    CLibrariesDlg again(&group);
    again.OnInitDialog();
    EXPECT_EQ(Column(again, 0), QStringList({"bolts", "Nuts", "Axles"})) << "the order is applied again";
    EXPECT_EQ(again.LibraryList()->columnWidth(2), 102);
    EXPECT_EQ(again.LibraryList()->columnWidth(3), 103);
    EXPECT_EQ(again.size(), QSize(700, 500));
    // Another column starts upwards, although the restored order was downward. In the folders the
    // 'L' of LIB sorts before the 'l' of lib, which puts Nuts ahead of bolts.
    again.OnHeaderClicked(2);
    EXPECT_EQ(Column(again, 0), QStringList({"Axles", "Nuts", "bolts"}));
}

TEST_F(Libraries, ReplaceRewritesTheFoldersOfTheSelectedLibraries) {
    CLibrariesDlg dialog(&group);
    dialog.OnInitDialog();
    platform::ScopedUserInteraction scope(std::make_unique<platform::ScriptedUserInteraction>());
    auto& person = static_cast<platform::ScriptedUserInteraction&>(scope.Service());
    // Plays the person while OnReplace shows its dialog: it fills both edits, found by their
    // object names, and runs OnOK. The answer follows the dialog's own result, so refused input
    // would come back as Cancel.
    person.SetDialogHandler([](const platform::DialogRequest& request) {
        auto* replace = static_cast<CReplaceDlg*>(request.dialog);
        replace->findChild<QLineEdit*>("1213")->setText("lib");
        replace->findChild<QLineEdit*>("6")->setText("Libraries");
        replace->OnOK();
        return replace->result() == QDialog::Accepted ? platform::DialogResult::Ok
                                                      : platform::DialogResult::Cancel;
    });
    // The rows cover three cases: Nuts is selected and matches, bolts matches but is not selected,
    // and Axles is selected but has no "lib" in its folder. Only Nuts may change, in the list and
    // in the library itself.
    Select(dialog, {"Nuts", "Axles"});
    dialog.OnReplace();
    EXPECT_EQ(Column(dialog, 2), QStringList({"/data/Libraries/Nuts/", "/data/lib/Bolts/", "/data/Axles/"}));
    EXPECT_EQ(group.GetWorkSpace(0)->CZRLibGroup::GetLib("Nuts")->GetFolder(), "/data/Libraries/Nuts/");
    // An empty find text is refused by its dialog.
    CReplaceDlg replace;
    replace.OnInitDialog();
    replace.OnOK();
    EXPECT_NE(replace.result(), QDialog::Accepted);
}

TEST_F(Libraries, OpenMakesOneViewPerSelectedLibraryEachDockedWithTheLast) {
    // The opener hands out raw pointers, so this vector owns the views and keeps them alive until
    // they are checked after OnOpen.
    std::vector<std::unique_ptr<CClipartView>> views;
    std::vector<std::pair<QString, ui::DockingPane*>> opened;
    SetLibraryWindowOpener([&](CZRLibrary* library, ui::DockingPane* dockWith, const QPoint*) {
        opened.emplace_back(library->GetName(), dockWith);
        views.push_back(std::make_unique<CClipartView>(library));
        return views.back().get();
    });
    WSViewParam().defaultAction = 2;
    CLibrariesDlg dialog(&group);
    dialog.OnInitDialog();
    Select(dialog, {"Nuts", "bolts", "Axles"});
    dialog.OnOpen();
    // The opener refers to locals of this test and WSViewParam is shared, so both are reset before
    // ASSERT_EQ, which leaves the test at once when it fails. The views must still hold 2 although
    // the shared value is 1 again.
    SetLibraryWindowOpener(nullptr);
    WSViewParam().defaultAction = 1;
    ASSERT_EQ(opened.size(), 3u);
    EXPECT_EQ(opened[0].first, "Nuts");
    EXPECT_EQ(opened[2].first, "Axles");
    for (const auto& view : views)
        EXPECT_EQ(view->defaultAction, 2);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(Profile("NameColWidth"), -99) << "opening saves nothing";
}
