/*
 * Checks how the application's command table is turned into commands. Registering puts rows with a
 * handler into a command container, and rows without one only into the session's list of codes.
 * The fixture registers the whole table into a new container and session before each of its tests,
 * which then look commands up by code and read their properties or run them. Two tests stand
 * apart: one passes a table of its own, the other drives the installed workspace commands.
 * Workspaces and options are reached through global functions, so the tests that change them tidy
 * up at the end.
 */
#include "app/app_command_handlers.h"
#include "app/app_command_table.h"

#include "kernel_api/global_container.h"
#include "kernel_api/workspace/ws_model.h"
#include "kernel_api/zr_command_container.h"
#include "kernel_api/zr_options.h"
#include "platform/core/user_interaction.h"
#include "platform/ui/command_update.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

class AppCommandTableTest : public testing::Test {
protected:
    void SetUp() override { RegisterAppCommands(AppCommandTable.data(), 1151, m_container, m_session); }
    ZRCommandContainer m_container;
    GlobalContainer m_session;
};

TEST_F(AppCommandTableTest, EveryCodeOnceAndTheTerminatorLast) {
    std::set<unsigned> codes;
    // Inserting into the set reports false for a code already there, which makes a duplicate row
    // fail under its own number.
    for (std::size_t i = 0; i < kAppCommandRows; ++i)
        EXPECT_TRUE(codes.insert(AppCommandTable[i].code).second) << AppCommandTable[i].code;
    EXPECT_EQ(codes.count(0), 0u);
    // The index is one past the counted rows, so the array must hold one entry more than
    // kAppCommandRows.
    EXPECT_EQ(AppCommandTable[kAppCommandRows].code, 0u);
}

TEST_F(AppCommandTableTest, AliasesRegisterUnderTheirMenuIds) {
    const struct {
        unsigned code;
        unsigned menuId;
    } aliases[] = {{57600, 1065}, {57601, 1001}, {57665, 1019}, {1074, 0}, {1065, 1065}, {1190, 1190}};
    for (const auto& alias : aliases) {
        const ZRCommand* command = m_container.FindCommand(alias.code);
        ASSERT_NE(command, nullptr) << alias.code;
        EXPECT_EQ(command->MenuId(), alias.menuId) << alias.code;
    }
}

TEST_F(AppCommandTableTest, KindsAndKeepRunningFlags) {
    const struct {
        unsigned code;
        bool system;
        // The rows cover all four combinations of the two flags.
        bool keepsRunning;
    } rows[] = {{1048, true, false},  {1062, true, true}, {1059, false, true}, {1200, false, false},
                {1053, false, true},  {1255, true, true}, {1965, true, true},  {1205, true, true},
                {9131, false, false}, {1199, true, false}};
    for (const auto& row : rows) {
        ZRCommand* command = m_container.FindCommand(row.code);
        ASSERT_NE(command, nullptr) << row.code;
        EXPECT_EQ(command->isSystemCommand(), row.system) << row.code;
        EXPECT_EQ(command->m_bKeepsRunningCommands, row.keepsRunning ? 1 : 0) << row.code;
    }
    // 1053 names an application handler too, but without a drawing it does nothing.
    EXPECT_EQ(m_container.FindCommand(1053)->Run(nullptr, 0), 0);
}

TEST_F(AppCommandTableTest, RowsWithoutHandlerAreOnlyAnnounced) {
    const std::vector<unsigned> announced = {1097, 1098, 1099, 1100, 1101, 1102, 1103, 1104, 1105, 1106,
                                             1733, 1095, 1231, 1232, 1233, 1027, 1254, 1110, 1120, 1121,
                                             787,  788,  789,  791,  814,  782,  783,  784,  786,  785,
                                             811,  813,  812,  800,  801,  805,  802,  803,  804};
    // Equal sizes together with the lookups below prove that the two sets match, so a row that
    // gains or loses its handler must be moved in this list too.
    EXPECT_EQ(m_session.RegisteredCmds().size(), announced.size());
    for (unsigned code : announced) {
        EXPECT_EQ(m_container.FindCommand(code), nullptr) << code;
        ASSERT_EQ(m_session.RegisteredCmds().count(code), 1u) << code;
        EXPECT_EQ(m_session.RegisteredCmds().at(code), code);
    }
}

TEST(RegisterAppCommands, ReadsNoFurtherThan120Rows) {
    std::vector<AppCommandDesc> unterminated;
    // 130 rows and no closing row with code 0, so only the row limit can end the reading. The rows
    // have no handler and are therefore announced, which makes them countable: 120 is the last
    // code taken and 121 must be absent.
    for (unsigned code = 1; code <= 130; ++code)
        unterminated.push_back({code, nullptr, nullptr, {}, 0x77F, code, 0});
    ZRCommandContainer container;
    GlobalContainer session;
    RegisterAppCommands(unterminated.data(), 1151, container, session);
    EXPECT_EQ(session.RegisteredCmds().size(), kMaxAppCommandRows);
    EXPECT_EQ(session.RegisteredCmds().count(121), 0u);
}

} // namespace

TEST(InstalledWorkspaceCommands, AttachTheInstalledWorkspaceOfTheirPlaceOnce) {
    platform::ScopedUserInteraction answers(std::make_unique<platform::ScriptedUserInteraction>());
    ZRCommandContainer container;
    app_cmd::RegisterInstalledWorkspaceCommands(container);
    for (unsigned id = 1144; id <= 1154; ++id)
        EXPECT_NE(container.FindCommand(id), nullptr) << id;
    EXPECT_EQ(container.FindCommand(1155), nullptr);

    QStringList names, paths;
    WSGroup().GetInstalledWorkSpaces(names, paths);
    // The place of a workspace in the installed list gives its command id, 1144 plus the place, so
    // it is looked up and not assumed.
    const qsizetype sample = names.indexOf(QStringLiteral("Sample"));
    ASSERT_GE(sample, 0);
    ui::CommandUpdate update(1144);
    update.inMenu = true;
    update.currentText = QStringLiteral("Sample");
    app_cmd::OnUpdateInstalledWorkspace(&update);
    EXPECT_TRUE(update.enabled());
    // The id stays 1144 and only the menu text changes, which shows that the text decides whether
    // the entry is enabled.
    update.currentText = QStringLiteral("Nobody");
    app_cmd::OnUpdateInstalledWorkspace(&update);
    EXPECT_FALSE(update.enabled());

    const int before = WSGroup().GetWorkSpaceNum();
    EXPECT_EQ(app_cmd::OnInstalledWorkspace(1144 + unsigned(sample)), 1);
    ASSERT_EQ(WSGroup().GetWorkSpaceNum(), before + 1);
    // Once open it is not attached again, and a place beyond the list does nothing.
    EXPECT_EQ(app_cmd::OnInstalledWorkspace(1144 + unsigned(sample)), 1);
    // Places count from 0, so the size of the list is the first place beyond it: with two names
    // the ids are 1144 and 1145, and 1146 is refused.
    EXPECT_EQ(app_cmd::OnInstalledWorkspace(1144 + unsigned(names.size())), 0);
    EXPECT_EQ(WSGroup().GetWorkSpaceNum(), before + 1);
    // Detaches the workspace again so that later tests find the group without it.
    WSGroup().DeleteWorkSpace(WSGroup().FindWorkSpaceByName(QStringLiteral("Sample")));
}

TEST_F(AppCommandTableTest, TheOption149CommandTogglesItAndShowsItChecked) {
    ZRCommand* command = m_container.FindCommand(1965);
    ASSERT_NE(command, nullptr);
    // Starts from a known 0, so three runs must give 1, 0 and 1.
    GetOptions().SetInt(149, 0);
    for (int expected : {1, 0, 1}) {
        EXPECT_EQ(command->Run(nullptr, 0), 1);
        EXPECT_EQ(GetOptions().GetInt(149), expected);
        ui::CommandUpdate update(1965);
        command->UpdateUI(nullptr, &update);
        EXPECT_EQ(update.check(), expected);
        EXPECT_FALSE(update.enableSet()) << "always offered";
    }
    GetOptions().SetInt(149, 0);
}
