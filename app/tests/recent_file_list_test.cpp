// The application's recent-file list: paths and PDM documents, names, the menu.
#include "app/zr_recent_file_list.h"
#include "kernel_api/cartula_api.h"
#include "library/start_page_view.h"
#include "platform/ui/command_bars.h"

#include <QDir>
#include <QUuid>

#include <gtest/gtest.h>

#include <map>

namespace {

const QString kKnown = "{34FF1B92-6F6F-11D0-81C9-004F56009C20}";
const QString kOther = "{0B1F5E0C-0000-4000-8000-00000000AA01}";
// This identity and the next are well formed but absent from NamingPdm's map, so they stand for
// documents the product no longer knows.
const QString kGone = "{0B1F5E0C-0000-4000-8000-00000000DEAD}";
const QString kGone2 = "{0B1F5E0C-0000-4000-8000-00000000DEA2}";

// A PDM product that names the documents it knows.
class NamingPdm : public ZRCartulaAPI {
public:
    // The map is public so that a test can empty it and make all documents unknown in the middle
    // of a run.
    std::map<QUuid, QString> names{{QUuid::fromString(kKnown), "Bracket (rev. B)"},
                                   {QUuid::fromString(kOther), "Plate"}};
    CartulaHandle FindHandleByGuid(const QUuid& id, int) const override {
        const auto it = names.find(id);
        // The handle carries a pointer to the name inside the map, valid as long as that entry
        // stays there. An unknown identity gives a handle without an object. The const_cast is
        // needed because the method is const and the handle holds a plain pointer.
        return it == names.end() ? CartulaHandle{} : CartulaHandle{const_cast<QString*>(&it->second)};
    }
    bool GetDisplayName(CartulaHandle handle, QString& name) const override {
        // The handle must be one that FindHandleByGuid filled, since its object is read as a
        // QString without a check.
        name = *static_cast<QString*>(handle.object);
        return true;
    }
};

class StartPage : public CStartPageView {
public:
    // The page announces itself while it exists, so the list's notices reach it from here until
    // the destructor withdraws it.
    StartPage() { SetOpenStartPageView(this); }
    ~StartPage() override { SetOpenStartPageView(nullptr); }
    void OnRecentFileAdded(int index) override { notices.push_back({"added", index}); }
    void OnRecentFileRemoved(int index) override { notices.push_back({"removed", index}); }
    std::vector<std::pair<QString, int>> notices;
};

class RecentList : public ::testing::Test {
protected:
    RecentList() {
        m_pdm = static_cast<NamingPdm*>(ZRCartulaAPI::Install(std::make_unique<NamingPdm>()).release());
    }
    // Installing the earlier product again hands its ownership back. The NamingPdm that Install
    // returns is a temporary here and is destroyed with it.
    ~RecentList() override { ZRCartulaAPI::Install(std::unique_ptr<ZRCartulaAPI>(m_pdm)); }
    CZRRecentFileList Filled(const QStringList& entries) {
        // The list has room for four entries. Add puts an entry in front, so the entries are added
        // from last to first and end in the order given. With five entries the last one, being the
        // oldest, drops out.
        CZRRecentFileList list{ui::RecentFileList(4)};
        for (qsizetype i = entries.size(); i-- > 0;)
            list.Add(entries[i]);
        return list;
    }
    ZRCartulaAPI* m_pdm; // the product the test replaced, put back after it
};

TEST(RecentEntries, OnlyAnEntryThatStartsWithABracketIsAPdmDocument) {
    const struct {
        const char* entry;
        std::optional<QString> identity;
        QString fallback;
    } cases[] = {
        {"/home/d/plan.grb", std::nullopt, {}},
        {"<{34FF1B92-6F6F-11D0-81C9-004F56009C20}>Plan", "{34FF1B92-6F6F-11D0-81C9-004F56009C20}", "Plan"},
        {"/d/a<b>.grb", std::nullopt, {}},
        {">x<y>", std::nullopt, {}},
        {"<unterminated", std::nullopt, {}},
        {"<>empty", QString(), "empty"},
    };
    for (const auto& c : cases) {
        const std::optional<PdmRecentEntry> pdm = ParsePdmRecentEntry(c.entry);
        // Checked with ASSERT because the identity expected by the case is dereferenced below.
        ASSERT_EQ(pdm.has_value(), c.identity.has_value()) << c.entry;
        if (pdm) {
            EXPECT_EQ(pdm->identity, *c.identity) << c.entry;
            EXPECT_EQ(pdm->fallbackName, c.fallback) << c.entry;
            // The prefix is the identity plus its two brackets: 38 + 2 = 40 for a GUID in braces,
            // and 2 for "<>empty", whose identity is empty.
            EXPECT_EQ(pdm->prefixLength, pdm->identity.size() + 2) << c.entry;
        }
    }
}

TEST_F(RecentList, AddingPutsTheEntryFirstAndMovesTheSameDocumentUp) {
    // The list is expected to hold cleaned paths, so the expected text is cleaned in the same way.
    // This is also why "d/../a.grb" is recognized as the entry a.
    const QString a = QDir::cleanPath(QDir::temp().filePath("a.grb"));
    const QString b = QDir::cleanPath(QDir::temp().filePath("d/a<b>.grb"));
    const struct {
        const char* what;
        QStringList before; // newest first
        QString added;
        QStringList after;
    } cases[] = {
        {"a PDM document gets its product name",
         {a},
         "<" + kKnown + ">",
         {"<" + kKnown + ">Bracket (rev. B)", a}},
        {"the same identity moves up, whatever its name and case",
         {a, "<" + kKnown + ">Old name"},
         "<" + kKnown.toLower() + ">",
         {"<" + kKnown.toLower() + ">Bracket (rev. B)", a}},
        {"a full list drops its last entry",
         {a, "<" + kOther + ">Plate", b, "/x/c.grb"},
         "<" + kGone + ">Kept",
         {"<" + kGone + ">Kept", a, "<" + kOther + ">Plate", b}},
        {"a path with brackets is a path", {a}, b, {b, a}},
        {"the same file by another spelling moves up", {b, a}, QDir::temp().filePath("d/../a.grb"), {a, b}},
        {"a path with no room in the list is refused", {a}, "/" + QString(300, 'x') + ".grb", {a}},
        {"an empty path is refused", {a}, "", {a}},
    };
    for (const auto& c : cases) {
        // A new list for each case keeps the results apart. In the full-list case the four places
        // are taken, so adding the fifth entry pushes out "/x/c.grb"; the product does not know
        // that new document, so its own text "Kept" stays.
        CZRRecentFileList list = Filled(c.before);
        list.Add(c.added);
        EXPECT_EQ(list.Entries(), c.after) << c.what;
    }
}

TEST_F(RecentList, TheStartPageFollowsAdditionsAndRemovals) {
    CZRRecentFileList list = Filled({"/d/a.grb", "/d/b.grb"});
    // The page is made after the list was filled, so the two entries added by Filled cause no
    // notices.
    StartPage page;
    // The notice gives the place where the entry was before it moved to the front: b was at 1. The
    // new c was nowhere, so the count before the addition, 2, is reported. The list is then c, b,
    // a, and Remove(2) takes out a.
    list.Add("/d/b.grb");
    list.Add("/d/c.grb");
    list.Remove(2);
    list.Remove(7); // no such entry: no notice
    EXPECT_EQ(page.notices,
              (std::vector<std::pair<QString, int>>{{"added", 1}, {"added", 2}, {"removed", 2}}));
}

TEST_F(RecentList, APdmEntryIsNamedByTheProductOrItsFallback) {
    CZRRecentFileList list = Filled({"<" + kKnown + ">Stale", "<" + kGone + ">Fallback", "<" + kGone2 + ">",
                                     "<not a guid>", "/d/e/f.grb"});
    const struct {
        int index;
        QString folder;
        std::optional<QString> name;
    } cases[] = {
        {0, "/d", "Bracket (rev. B)"},     {1, "/d", "Fallback"}, {2, "/d", "Unknown Cartula file"},
        {3, "/d", "Unknown Cartula file"}, {0, "", std::nullopt}, {9, "/d", std::nullopt},
    };
    // "/d/e/f.grb" was added first and is the one that found no room, which leaves the four PDM
    // entries at 0 to 3.
    ASSERT_EQ(list.Entries().size(), 4); // the fifth dropped off
    // The product's name comes first, then the text after the bracket, and with neither a fixed
    // text. An identity that is not a GUID takes the same way down. An empty folder or an index
    // past the end gives no name at all.
    for (const auto& c : cases)
        EXPECT_EQ(list.GetDisplayName(c.index, c.folder, true), c.name) << c.index;

    CZRRecentFileList paths = Filled({"/d/e/f.grb"});
    // A file directly in the current folder is shown by its name alone; one in a folder further
    // down is shown with its full path.
    EXPECT_EQ(paths.GetDisplayName(0, "/d/e", true), "f.grb");
    EXPECT_EQ(paths.GetDisplayName(0, "/d", true), QDir::toNativeSeparators("/d/e/f.grb"));
}

TEST_F(RecentList, TheMenuDropsPdmDocumentsThatAreGoneAndListsTheRestOnce) {
    ui::CommandBars bars;
    std::unique_ptr<ui::CommandBar> menu = bars.createPopup();
    ui::CommandBar* file = menu->addControl(ui::ControlType::Popup, 0)->popupBar();
    file->addControl(ui::ControlType::Button, 57601)->setCaption("Open");
    // The control with the first recent-file id is the placeholder: it marks the popup and the
    // position where the entries go.
    file->addControl(ui::ControlType::Button, ui::kFirstRecentFile)->setCaption("Recent file");
    file->addControl(ui::ControlType::Button, 57665)->setCaption("Exit");

    CZRRecentFileList list =
        Filled({"<" + kGone + ">Gone", "<" + kKnown + ">Old", "<not a guid>x", "/d/plan.grb"});
    // Updating the menu also changes the list. The unknown document and the identity that is no
    // GUID are removed from it, and the two entries left are numbered from 1 without gaps.
    list.UpdateMenu(*menu);
    EXPECT_EQ(list.Entries(), QStringList({"<" + kKnown + ">Bracket (rev. B)", "/d/plan.grb"}));
    QStringList captions;
    for (int i = 0; i < file->controlCount(); ++i)
        captions << file->control(i)->caption();
    EXPECT_EQ(captions, QStringList({"Open", "&1 Bracket (rev. B)",
                                     QDir::toNativeSeparators("&2 /d/plan.grb"), "Exit"}));
    // The ids follow on from the placeholder's, so the second entry, at position 2 behind "Open",
    // has the first id plus 1.
    EXPECT_EQ(file->control(2)->id(), ui::kFirstRecentFile + 1);

    // The last one going leaves the menu's placeholder.
    static_cast<NamingPdm&>(ZRCartulaAPI::Instance()).names.clear();
    // Index 1 is the path, which leaves the PDM document alone in the list. With the names cleared
    // the product no longer knows it, and the update drops that one as well.
    list.Remove(1);
    list.UpdateMenu(*menu);
    EXPECT_TRUE(list.Entries().isEmpty());
    // The placeholder comes back with its first caption although entries had taken its place, so
    // the caption has to be remembered across updates.
    EXPECT_EQ(file->control(1)->caption(), "Recent file");
    EXPECT_EQ(file->controlCount(), 3);
}

TEST_F(RecentList, AMenuWithoutRecentEntriesIsLeftAlone) {
    ui::CommandBars bars;
    std::unique_ptr<ui::CommandBar> menu = bars.createPopup();
    menu->addControl(ui::ControlType::Button, 57601);
    CZRRecentFileList list = Filled({"<" + kGone + ">Gone"});
    list.UpdateMenu(*menu);
    // The entry is one that an update would normally drop. It stays because the menu holds no
    // recent-file control, and so the list is left untouched along with the menu.
    EXPECT_EQ(list.Entries().size(), 1);
    EXPECT_EQ(menu->controlCount(), 1);
}

} // namespace
