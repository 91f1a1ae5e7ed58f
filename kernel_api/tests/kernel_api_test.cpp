/*
 * Exercises separate parts of the kernel, from session start-up and command dispatch to settings
 * items and PDM services. Sessions and command containers are made fresh inside their tests, while
 * the collector, the settings items and the installed product are shared by the process. Tests of
 * the shared ones therefore empty the collector, let their items go out of scope, or put the
 * earlier product back at the end.
 */
#include "kernel_api/cartula_api.h"
#include "kernel_api/extracted_objects.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/profiles.h"
#include "kernel_api/zr_command_container.h"
#include "kernel_api/zr_options.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(GlobalContainer, SessionPhasesRunInOrderOnce) {
    GlobalContainer session;
    // A phase succeeds only after the one before it: Post fails without Pre, a second Pre fails,
    // and Finish fails until Post has run. A refused call leaves the phase as it was, since the
    // right call still succeeds after it. Destroying the session lets the cycle start again.
    EXPECT_FALSE(session.PostInitSession());
    EXPECT_TRUE(session.PreInitSession(true));
    EXPECT_FALSE(session.PreInitSession(true));
    EXPECT_FALSE(session.FinishInitSession());
    EXPECT_TRUE(session.PostInitSession());
    EXPECT_TRUE(session.FinishInitSession());
    EXPECT_TRUE(session.DestroySession(false));
    EXPECT_TRUE(session.PreInitSession(true));
}

TEST(GlobalContainer, ModulesAreAbsentUntilOneAttaches) {
    struct ThreeD final : ZRKernelModule {
        bool IsPresent() const override { return true; }
        int Kind() const override { return 2; }
    } module;
    GlobalContainer session;
    // An empty slot still gives an object, one whose IsPresent() is false, so callers can ask it
    // without a null check.
    ASSERT_NE(session._3DModule(), nullptr);
    EXPECT_FALSE(session._3DModule()->IsPresent());
    session.AttachModule(ZRModuleSlot::ThreeD, &module);
    EXPECT_EQ(session._3DModule()->Kind(), 2);
    // Attaching to one slot must not fill another.
    EXPECT_FALSE(session.EditModule()->IsPresent());
    session.DetachModule(ZRModuleSlot::ThreeD);
    EXPECT_FALSE(session._3DModule()->IsPresent());
}

int g_lastArgument = 0;
int RecordArgument(long argument) {
    g_lastArgument = int(argument);
    return 1;
}
int HandleDocument(CVek32Doc*) {
    return 1;
}

TEST(ZRCommandContainer, SystemCommandsRunWithoutDocumentDocumentCommandsDoNot) {
    ZRCommandContainer container;
    // The menu number 1019 and the registered number 57665 differ on purpose: FindCommand goes by
    // the second, and MenuId() gives the first.
    container.RegisterCommand(std::make_unique<ZRSystemCommand>(1019, RecordArgument, nullptr), 57665);
    container.RegisterCommand(std::make_unique<ZRDocumentCommand>(1053, HandleDocument, nullptr), 1053);
    ZRCommand* system = container.FindCommand(57665);
    ASSERT_NE(system, nullptr);
    EXPECT_EQ(system->MenuId(), 1019u);
    EXPECT_TRUE(system->isSystemCommand());
    EXPECT_EQ(system->Run(nullptr, 7), 1);
    EXPECT_EQ(g_lastArgument, 7);
    ZRCommand* document = container.FindCommand(1053);
    ASSERT_NE(document, nullptr);
    // HandleDocument would return 1, so the 0 shows that the command did not pass on a call
    // without a document.
    EXPECT_EQ(document->Run(nullptr, 0), 0);
    EXPECT_EQ(container.FindCommand(1), nullptr);
}

TEST(ZRGetMessage, KnownAndUnknownNumbers) {
    EXPECT_FALSE(ZRGetMessage(2821).isEmpty());
    EXPECT_TRUE(ZRGetMessage(4000000000u).isEmpty());
}

} // namespace

TEST(Profiles, ItemsKeepTheirStateInTheCurrentProfileAndSaveTogether) {
    struct Item : OstrelProfileItem {
        Item(const char* name, std::vector<QString>& saved) : OstrelProfileItem(name, name), m_saved(saved) {}
        void SaveState() override { m_saved.push_back(GetCurrentSectionName()); }
        std::vector<QString>& m_saved;
    };
    std::vector<QString> saved;
    // The item "Gone" lives only in its own block, so its destructor must take it off the
    // manager's list before SaveState walks that list. Otherwise the manager would call a
    // destroyed object.
    Item first("Layout", saved);
    { Item gone("Gone", saved); }
    Item second("Toolbars", saved);
    EXPECT_EQ(OstrelProfileManager::GetProfileSectionName(OstrelProfileManager::GetDefaultProfileName()),
              OstrelProfileManager::GetProfilesSectionName() + "\\Default");
    OstrelProfileManager::SaveState();
    EXPECT_EQ(saved, (std::vector<QString>{"Profiles\\Default\\Layout", "Profiles\\Default\\Toolbars"}));
    EXPECT_EQ(GetOptions().GetCurrentSectionName(), "Profiles\\Default\\Options");
}

TEST(CollectorForExtractingObjects, DropsWhatOnlyItHoldsOrEverything) {
    auto& collector = CCollectorForExtractingObjects::Instance();
    // Earlier users of the shared collector may have left objects in it, which would upset the
    // counts below.
    collector.DeleteUnusedObjects(true);
    auto used = std::make_shared<int>(1);
    collector.Keep(QStringLiteral("/lib/used.grb"), used);
    // The temporary pointer ends with this statement, which leaves the collector as the only
    // owner; `used` is also held by the test and so survives DeleteUnusedObjects(false).
    collector.Keep(QStringLiteral("/lib/unused.grb"), std::make_shared<int>(2));
    EXPECT_EQ(collector.Find(QStringLiteral("/lib/used.grb")), used);
    EXPECT_EQ(collector.Find(QStringLiteral("/lib/USED.grb")), nullptr); // paths are exact

    collector.DeleteUnusedObjects(false);
    EXPECT_EQ(collector.Count(), 1u);
    EXPECT_EQ(collector.Find(QStringLiteral("/lib/unused.grb")), nullptr);
    collector.DeleteUnusedObjects(true);
    EXPECT_EQ(collector.Count(), 0u);
    // One owner left means the collector really released its share instead of only forgetting the
    // path.
    EXPECT_EQ(used.use_count(), 1);
}

namespace {

// A product with its services: the signed-in user is "ann".
class ServicesProduct : public ZRCartulaAPI {
public:
    struct Certificate : ZRPDMCertificateProxy {
        QString GetUserName() const override { return QStringLiteral("ann"); }
    };
    struct Services : ZRPDMServicesProxy {
        ZRPDMHandle<ZRPDMCertificateProxy> GetCertificate() const override {
            return ZRPDMHandle<ZRPDMCertificateProxy>(std::make_shared<Certificate>());
        }
    };
    bool ConnectTessel() override { return true; }
    ZRPDMHandle<ZRPDMServicesProxy> Services() const override {
        // The word `struct` is needed because the member function Services hides the type of the
        // same name.
        return ZRPDMHandle<ZRPDMServicesProxy>(std::make_shared<struct Services>());
    }
};

} // namespace

TEST(PdmTessel, ServicesAreNullWhileTheLayerIsOffOrTheProductHasNone) {
    EXPECT_TRUE(Tessel().Services().isNull());
    // Install hands back the product that was in place, kept here to be restored at the end.
    auto previous = ZRCartulaAPI::Install(std::make_unique<ServicesProduct>());
    EXPECT_TRUE(Tessel().Services().isNull()); // not connected yet
    ASSERT_TRUE(Tessel().Connect());
    ZRPDMHandle<ZRPDMServicesProxy> services = Tessel().Services();
    ASSERT_FALSE(services.isNull());
    EXPECT_EQ(services->GetCertificate()->GetUserName(), QStringLiteral("ann"));
    // The product overrides only Services(), so the other handles stay null even when connected.
    EXPECT_TRUE(Tessel().Desktop().isNull());
    EXPECT_TRUE(Tessel().Nomenclature().isNull());
    EXPECT_TRUE(Tessel().Search().isNull());
    // A services object is not a certificate: typed access gives null.
    EXPECT_TRUE(services.as<ZRPDMCertificateProxy>().isNull());
    // The layer is switched off before the earlier product returns, so later tests do not start
    // out connected.
    Tessel().SetIntegrationOn(false);
    ZRCartulaAPI::Install(std::move(previous));
}
