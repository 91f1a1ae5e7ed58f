/*
 * Checks the edition rules in both directions: from a configuration string to the edition's row,
 * and from the attached modules back to an edition code. The parameterised suite takes each entry
 * of kEditions, finds its row by string and feeds that row's code to the module list and to
 * command registration, so all three must agree. The second test attaches fake modules to a
 * session of its own and compares the code worked out from them.
 */
#include "app/edition.h"

#include "app/app_command_table.h"
#include "app/kernel_module_table.h"
#include "kernel_api/global_container.h"
#include "kernel_api/zr_command_container.h"

#include <gtest/gtest.h>

namespace {

struct EditionCase {
    const char* config;
    unsigned code;
    bool stored;
    bool is3D;
    unsigned titleId; // 0: unchanged
    unsigned templateId;
    QStringList modules;
    // Must be the complete list for the edition: its length is subtracted from the table size, so
    // one id too many or too few fails the count.
    std::vector<unsigned> commandsLeftOut;
};

const QStringList k2DModules = {"ZR2DAnnotate", "ZRTEXT", "ZR2DLT"};
const QStringList kEdBModules = {"ZR2DAnnotate", "ZRTEXT", "ZR2DLT",
                                 "ZR2DEdit",     "ZRBOM",  "OstrelDocumentConverter"};
const QStringList kEdCModules = {"ZR3DObjects", "ZR2DAnnotate", "ZRTEXT", "ZR2DLT",
                                 "ZR2DEdit",    "ZRBOM",        "ZR3DSE", "OstrelDocumentConverter"};
const QStringList kAllModules = {"ZR3DObjects", "ZR2DAnnotate", "ZRTEXT",
                                 "ZR2DLT",      "ZR2DEdit",     "ZRBOM",
                                 "ZR3DSE",      "ZR3DEdit",     "OstrelDocumentConverter"};

// Mixed case in the strings checks that lookup ignores case. The last three rows check that an
// empty, an unknown and a space-padded string give the same row, so "EdA " is not trimmed to
// "EdA". Their code 1151 is the sum of the codes above except 256 and 512.
const EditionCase kEditions[] = {
    {"EdA", 1, false, false, 4, 999, k2DModules, {1064, 1763}},
    {"edb", 2, false, false, 2, 1000, kEdBModules, {1064}},
    {"EDC", 4, false, true, 5, 1000, kEdCModules, {}},
    {"EdD", 8, false, true, 3, 1000, kAllModules, {}},
    {"ede", 16, true, false, 0, 0, kEdBModules, {1064}},
    {"EdF", 32, true, true, 0, 0, kAllModules, {}},
    {"edG", 64, true, false, 0, 0, kEdBModules, {1064}},
    {"EdH", 256, true, true, 9, 1000, kAllModules, {1763, 9131}},
    {"EDHADMINISTRATOR", 1024, true, true, 11, 1000, kAllModules, {}},
    {"EdI", 512, true, true, 10, 1000, kAllModules, {1763, 9131}},
    {"", 1151, false, false, 0, 0, kAllModules, {}},
    {"EdX", 1151, false, false, 0, 0, kAllModules, {}},
    {"EdA ", 1151, false, false, 0, 0, kAllModules, {}},
};

class EditionTest : public testing::TestWithParam<EditionCase> {};

TEST_P(EditionTest, GivesItsRowModulesAndCommands) {
    const EditionCase& c = GetParam();
    const EditionRow& row = FindEdition(c.config);
    EXPECT_EQ(row.code, c.code);
    EXPECT_EQ(row.stored, c.stored);
    EXPECT_EQ(row.is3D, c.is3D);
    EXPECT_EQ(row.titleId, c.titleId);
    EXPECT_EQ(row.templateId, c.templateId);
    EXPECT_EQ(ModulesOfEdition(row.code), c.modules);

    ZRCommandContainer container;
    GlobalContainer session;
    RegisterAppCommands(AppCommandTable.data(), row.code, container, session);
    // Registration fills two places, the container and the session, so only the sum can be
    // compared with the table. For EdA it must be kAppCommandRows - 2.
    std::size_t registered = container.Count() + session.RegisteredCmds().size();
    EXPECT_EQ(registered, kAppCommandRows - c.commandsLeftOut.size());
    for (unsigned code : c.commandsLeftOut)
        EXPECT_EQ(container.FindCommand(code), nullptr) << code;
}

INSTANTIATE_TEST_SUITE_P(Editions, EditionTest, testing::ValuesIn(kEditions),
                         [](const testing::TestParamInfo<EditionCase>& info) {
                             // A test name may not hold a space or be empty, and must be unique.
                             // The index keeps "EdA" (EdA_0) apart from the trimmed "EdA "
                             // (EdA_12); the empty string becomes Missing_10.
                             QString name = QString(info.param.config).trimmed();
                             return (name.isEmpty() ? QString("Missing") : name).toStdString() + "_" +
                                    std::to_string(info.index);
                         });

struct FakeModule final : ZRKernelModule {
    explicit FakeModule(int kind) : kind(kind) {}
    bool IsPresent() const override { return true; }
    int Kind() const override { return kind; }
    int kind;
};

// A stored code other than 0 wins whatever is attached: 256 stays 256 without modules. With 0 the
// 3D slot decides first, kind 2 giving 8 and kind 1 giving 4; then Edit gives 2, LT alone 1, and
// nothing 0.
TEST(GetEditionCode, StoredCodeElseTheModulesTell) {
    const FakeModule full3D(2), basic3D(1), present(0);
    const struct {
        unsigned stored;
        const ZRKernelModule* threeD;
        const ZRKernelModule* edit;
        const ZRKernelModule* lt;
        unsigned expected;
    } cases[] = {
        {256, nullptr, nullptr, nullptr, 256}, {1024, &full3D, &present, &present, 1024},
        {0, &full3D, &present, &present, 8},   {0, &basic3D, &present, &present, 4},
        {0, nullptr, &present, &present, 2},   {0, nullptr, nullptr, &present, 1},
        {0, nullptr, nullptr, nullptr, 0},
    };
    for (const auto& c : cases) {
        GlobalContainer session;
        session.AttachModule(ZRModuleSlot::ThreeD, c.threeD);
        session.AttachModule(ZRModuleSlot::Edit, c.edit);
        session.AttachModule(ZRModuleSlot::LT, c.lt);
        EXPECT_EQ(EditionCodeOf(c.stored, session), c.expected);
    }
}

} // namespace
