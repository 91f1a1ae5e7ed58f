// Add-on application commands: ids, identity, routing, and saving and loading with the bars.
#include "app/ostrel_app.h"
#include "frame/main_frame.h"
#include "kernel_api/app_command.h"
#include "kernel_api/documents/vek32_doc.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_bars.h"
#include "platform/ui/command_update.h"
#include "platform/ui/prop_exchange.h"

#include <QApplication>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// A set last argument lets the command run without an active document. Without a runs vector the
// callback stays empty, which is enough for tests of ids and identity.
CZRAppCommand* Native(const QString& key, int number, std::vector<unsigned>* runs = nullptr) {
    CZRAppCommand::RunCallback run;
    if (runs)
        run = [runs](CVek32Doc*, unsigned id) { runs->push_back(id); };
    return new CZRAppCommand(key, run, {}, {}, number, true);
}

class AppCommands : public ::testing::Test {
protected:
    // The body runs after m_app is built, so the two variables reach only what reads the
    // environment later, such as a test that then calls InitInstance.
    AppCommands() : m_scope(std::make_unique<platform::ScriptedUserInteraction>()) {
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        qputenv("TMPDIR", m_tmp.path().toUtf8());
    }
    // Pending events are handled here because m_app and the scripted interaction still exist until
    // this body returns.
    ~AppCommands() override {
        m_app.ExitInstance();
        QApplication::processEvents();
    }
    // An update that nobody touched counts as enabled, so false means that the application
    // switched the command off.
    bool Enabled(unsigned id) {
        ui::CommandUpdate u(id);
        m_app.OnUpdateAppCommand(u);
        return !u.enableSet() || u.enabled();
    }
    QByteArray Saved() {
        auto store = ui::PropExchange::forStoring("Application");
        m_app.DoPropExchangeAppCommands(*store);
        return store->toXml();
    }
    // A failed ASSERT here leaves only this helper; the calling test goes on with nothing loaded.
    void Load(const QByteArray& xml) {
        auto load = ui::PropExchange::fromXml(xml, "Application");
        ASSERT_TRUE(load);
        m_app.DoPropExchangeAppCommands(*load);
    }

    // Members die in reverse order: the application first, then the scripted interaction, and last
    // the folders that the variables point to.
    QTemporaryDir m_config;
    QTemporaryDir m_tmp;
    platform::ScopedUserInteraction m_scope;
    OstrelApp m_app;
};

TEST_F(AppCommands, IdsRunFromSeventeenThousandAndAnEqualCommandKeepsItsId) {
    // Id 0 is the failure result, so a null command is refused and uses up no id.
    EXPECT_EQ(m_app.AddAppCommand(nullptr, true), 0u);
    std::vector<unsigned> runs;
    EXPECT_EQ(m_app.AddAppCommand(Native("Gear", 1, &runs), false), 17000u);
    // The number is part of the identity: the key "Gear" with 2 is another command than "Gear"
    // with 1 and takes the next id.
    EXPECT_EQ(m_app.AddAppCommand(Native("Gear", 2), false), 17001u);
    // The same identity: its id back; without update the old data stays.
    EXPECT_EQ(m_app.AddAppCommand(new CZRAppCommand("GEAR", {}, {}, "new", 1), false), 17000u);
    // The third add returned 17000 although its key was "GEAR", so keys compare without case, and
    // its prompt was dropped because update was false.
    EXPECT_TRUE(m_app.GetAppCommand(17000)->GetPrompt().isEmpty());
    EXPECT_EQ(m_app.AddAppCommand(new CZRAppCommand("gear", {}, {}, "new", 1), true), 17000u);
    EXPECT_EQ(m_app.GetAppCommand(17000)->GetPrompt(), "new");
    EXPECT_EQ(m_app.AppCommandCount(), 2u);

    const QUuid addOn = QUuid::createUuid();
    const unsigned managed = m_app.AddAppCommand(new ApplicationCommand(7, false, addOn, {}), false);
    // A managed command is found by the pair of its add-on's id and its number; a number that the
    // add-on did not register gives 0.
    EXPECT_EQ(m_app.FindManagedAppCommand(addOn, 7), managed);
    EXPECT_EQ(m_app.FindManagedAppCommand(addOn, 8), 0u);
    // The ids on both sides of the range give null. An index taken as id minus 17000 would wrap
    // round for 16999 without a check.
    EXPECT_EQ(m_app.GetAppCommand(16999), nullptr);
    EXPECT_EQ(m_app.GetAppCommand(32001), nullptr);
}

TEST_F(AppCommands, TheVectorHoldsIdsUpTo32000AndNoMore) {
    for (int i = 0; i < int(CVek32App::kMaxAppCommands); ++i)
        ASSERT_NE(m_app.AddAppCommand(Native(QString::number(i), i), false), 0u) << i;
    // An id is 17000 plus the index, so the last one, 32000, belongs to index 15000 and 15001
    // commands fit.
    EXPECT_EQ(m_app.GetAppCommand(32000)->GetKey(), "15000");
    EXPECT_EQ(m_app.AddAppCommand(Native("one too many", 0), false), 0u);
}

TEST_F(AppCommands, RunAndUpdateFollowTheDocumentAndItsAccess) {
    std::vector<unsigned> runs;
    // The last argument is left out here, unlike in Native, so this command needs an active
    // document.
    auto* needsDocument = new CZRAppCommand(
        "Doc", [&runs](CVek32Doc*, unsigned id) { runs.push_back(id); }, {}, {}, 1);
    const unsigned withDoc = m_app.AddAppCommand(needsDocument, false);
    const unsigned inert = m_app.AddAppCommand(new CZRAppCommand("Inert", {}, {}, {}, 2, true), false);
    const unsigned object =
        m_app.AddAppCommand(new ApplicationCommand(3, true, QUuid::createUuid(), {}), false);
    m_app.OnAppCommand(withDoc);
    m_app.OnAppCommand(object); // an object command without a drawing does nothing
    EXPECT_TRUE(runs.empty());
    EXPECT_FALSE(Enabled(withDoc));
    EXPECT_FALSE(Enabled(inert)); // made again from a layout, no add-on has claimed it yet
    EXPECT_FALSE(Enabled(object));

    CVek32Doc document;
    m_app.SetActiveDocument(&document);
    m_app.OnAppCommand(withDoc);
    // The callback is given the id that AddAppCommand returned, and the call made before there was
    // a document left no trace.
    EXPECT_EQ(runs, std::vector<unsigned>{withDoc});
    EXPECT_TRUE(Enabled(withDoc));
    // Permission 3 blocks the command both ways: running it leaves the count at 1, and the update
    // disables it.
    document.SetAccessPermission(3);
    m_app.OnAppCommand(withDoc);
    EXPECT_EQ(runs.size(), 1u);
    EXPECT_FALSE(Enabled(withDoc));
    // The document is a local that dies before m_app, so the application must let go of it first.
    m_app.SetActiveDocument(nullptr);
}

TEST_F(AppCommands, ALoadedLayoutRenumbersTheButtonsOfItsCommands) {
    ASSERT_TRUE(m_app.InitInstance());
    const QUuid addOn = QUuid::createUuid();
    m_app.AddAppCommand(Native("Gear", 1), false);                           // 17000
    m_app.AddAppCommand(new ApplicationCommand(4, false, addOn, {}), false); // 17001
    m_app.AddAppCommand(Native("Spring", 2), false);                         // 17002
    m_app.SetToolCreated("Gear tools");
    ui::CommandBars* bars = m_app.MainFrame()->commandBars();
    QPixmap red(16, 16);
    red.fill(Qt::red);
    // The icon goes on the id "Spring" has in this run, so the load has to carry it over to the
    // command's new id.
    bars->images().setIcon(17002, QIcon(red));
    const QByteArray layout = Saved();

    // The next run: an add-on registered "Spring" first.
    m_app.DeleteAppCommands();
    m_app.AddAppCommand(Native("Spring", 2), false); // 17000 now
    ui::CommandBar* bar = bars->addToolBar("Add-on", 900);
    // These are the ids of the saved run: "Gear", the managed command and "Spring", in that order.
    for (unsigned id : {17000u, 17001u, 17002u})
        bar->addControl(ui::ControlType::Button, id);
    // With the images emptied, an icon found after the load can only have come from the layout.
    bars->images() = {};
    Load(layout);
    EXPECT_EQ(m_app.GetAppCommand(17001)->GetKey(), "Gear");
    EXPECT_EQ(m_app.FindManagedAppCommand(addOn, 4), 17002u);
    // Saved 17000 becomes 17001 and saved 17001 becomes 17002. Each button must be mapped once
    // from its old id; replacing one id after another would push the "Gear" button on to 17002.
    EXPECT_EQ(bar->control(0)->id(), 17001u);
    EXPECT_EQ(bar->control(1)->id(), 17002u);
    EXPECT_EQ(bar->control(2)->id(), 17000u); // the existing "Spring"
    EXPECT_TRUE(bars->images().hasIcon(17000));
    EXPECT_TRUE(m_app.IsToolCreated("GEAR TOOLS"));
}

TEST_F(AppCommands, BadCountsAndKeysLoadOnlyWhatIsValid) {
    ASSERT_TRUE(m_app.InitInstance());
    const QUuid addOn = QUuid::createUuid();
    // The counts are far beyond the three entries present, or negative, so the load must not trust
    // them for its size.
    const QByteArray huge =
        QStringLiteral(R"(<Application AppCommandsCount="2000000000" AppCreatedToolsCount="-4"
            AppCommandType0="1" AppCommandKey0="not a guid" AppCommandID0="1"
            AppCommandType1="1" AppCommandKey1="%1" AppCommandID1="2"
            AppCommandType2="5" AppCommandKey2="odd"/>)")
            .arg(addOn.toString())
            .toUtf8();
    ui::CommandBar* bar = m_app.MainFrame()->commandBars()->addToolBar("Add-on", 901);
    bar->addControl(ui::ControlType::Button, 17000);
    m_app.SetToolCreated("kept?");
    Load(huge);
    EXPECT_EQ(m_app.AppCommandCount(), 2u); // the managed command and one empty entry
    // The managed command sits at 17001, so the empty entry holds the place before it, 17000.
    EXPECT_EQ(m_app.FindManagedAppCommand(addOn, 2), 17001u);
    // The dropped command's button routes nowhere, never to another command.
    const unsigned orphan = bar->control(0)->id();
    EXPECT_EQ(m_app.GetAppCommand(orphan), nullptr);
    EXPECT_FALSE(Enabled(orphan));
    EXPECT_FALSE(m_app.IsToolCreated("kept?")); // no "ShouldSerializeBar": the map starts empty

    auto negative = ui::PropExchange::fromXml(R"(<Application AppCommandsCount="-3"/>)", "Application");
    const std::size_t before = m_app.AppCommandCount();
    m_app.DoPropExchangeAppCommands(*negative);
    // A negative count changes nothing: the two entries of the load before are still there.
    EXPECT_EQ(m_app.AppCommandCount(), before);
}

} // namespace
