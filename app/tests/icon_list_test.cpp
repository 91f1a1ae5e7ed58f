// The icon list with documents' own icons, and the command states the kernel reports.
#include "app/app_proxy_parts.h"
#include "app/edition.h"
#include "app/vek32_app.h"
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"
#include "kernel_api/program_icons.h"
#include "platform/core/program_folder.h"
#include "platform/ui/resource_icons.h"

#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>

#include <functional>
#include <set>

#include <gtest/gtest.h>

namespace {

TEST(IconList, TheStartupListHoldsItsIdsWithTheTemplatesIconAt82) {
    const std::vector<unsigned> ids = StartupIconIds(128);
    ASSERT_EQ(ids.size(), 253u);
    EXPECT_EQ(ids.front(), 278u);
    EXPECT_EQ(ids[81], 3024u);
    EXPECT_EQ(ids[82], 128u);
    EXPECT_EQ(ids[83], 343u);
    EXPECT_EQ(ids.back(), 1542u);
}

// The kernel shows its objects by these places; they must hold the icons it means.
TEST(IconList, TheKernelsPlacesHoldItsObjectsIcons) {
    const std::vector<unsigned> ids = StartupIconIds(128);
    const std::pair<int, unsigned> places[] = {{programicon::Line, 233},     {programicon::Circle, 235},
                                               {programicon::Arc, 236},      {programicon::Polyline, 240},
                                               {programicon::Text, 245},     {programicon::Fragment, 268},
                                               {programicon::NamedView, 274}};
    for (const auto& [place, icon] : places)
        EXPECT_EQ(ids.at(std::size_t(place)), icon) << place;
}

// Each edition's list, the template's icon included, finds an image for every id; a missing one
// fails with its id.
TEST(IconList, EveryIdTheListAsksForHasAnImage) {
    std::set<unsigned> ids;
    for (const char* config :
         {"EdA", "EdB", "EdC", "EdD", "EdE", "EdF", "EdG", "EdH", "EdHAdministrator", "EdI", ""}) {
        const unsigned templateId = FindEdition(QString::fromLatin1(config)).templateId;
        for (unsigned id : StartupIconIds(templateId))
            if (id != edition::kUnchanged)
                ids.insert(id);
    }
    for (unsigned id : ids) {
        const QIcon icon = LoadResourceIcon(id);
        EXPECT_FALSE(icon.isNull()) << "no image for icon " << id;
        EXPECT_FALSE(icon.pixmap(16).isNull()) << "icon " << id << " gives no 16-pixel image";
    }
}

// A resource icon, read on first use, draws as the icon Qt reads from the same file: at its own
// size and scaled, in every mode, and through a copy that gains a pixmap.
TEST(IconList, AResourceIconDrawsAsTheFileItCameFrom) {
    const unsigned id = StartupIconIds(128).front();
    const QIcon deferred = LoadResourceIcon(id);
    const QIcon direct(QStringLiteral(":/icons/%1.png").arg(id));
    ASSERT_FALSE(direct.isNull());
    EXPECT_FALSE(deferred.isNull());
    EXPECT_EQ(deferred.availableSizes(), direct.availableSizes());
    for (int size : {16, 24, 32})
        for (QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active, QIcon::Selected}) {
            EXPECT_EQ(deferred.actualSize(QSize(size, size), mode),
                      direct.actualSize(QSize(size, size), mode));
            EXPECT_EQ(deferred.pixmap(size, mode).toImage(), direct.pixmap(size, mode).toImage())
                << size << " px, mode " << mode;
            EXPECT_EQ(deferred.pixmap(QSize(size, size), 2.0, mode).toImage(),
                      direct.pixmap(QSize(size, size), 2.0, mode).toImage())
                << size << " px at scale 2, mode " << mode;
        }
    QPixmap red(8, 8);
    red.fill(Qt::red);
    QIcon grown = deferred;
    grown.addPixmap(red);
    EXPECT_EQ(grown.pixmap(8).toImage(), red.toImage());
    EXPECT_EQ(deferred.availableSizes(), direct.availableSizes());
    EXPECT_TRUE(LoadResourceIcon(999999).isNull());
}

// An icon or picture is found by its number exactly where the resources hold its file: each file
// listed, and none of the numbers beside them that have none.
TEST(IconList, AResourcePictureIsFoundExactlyWhereItsFileIs) {
    const struct {
        QString folder;
        std::function<bool(unsigned)> found;
    } kinds[] = {
        {QStringLiteral(":/icons"), [](unsigned id) { return !LoadResourceIcon(id).isNull(); }},
        {QStringLiteral(":/bitmaps"), [](unsigned id) { return !LoadResourceBitmap(id).isNull(); }},
        {QStringLiteral(":/bitmaps"), [](unsigned id) { return !LoadResourceImage(id).isNull(); }},
    };
    for (const auto& kind : kinds) {
        std::set<unsigned> ids{0, 999999};
        for (const QString& name : QDir(kind.folder).entryList({QStringLiteral("*.png")}, QDir::Files)) {
            const unsigned id = name.chopped(4).toUInt();
            ids.insert({id - 1, id, id + 1});
        }
        ASSERT_GT(ids.size(), 10u) << kind.folder.toStdString();
        for (unsigned id : ids)
            EXPECT_EQ(kind.found(id), QFile::exists(QStringLiteral("%1/%2.png").arg(kind.folder).arg(id)))
                << kind.folder.toStdString() << '/' << id;
    }
}

class DocumentIcons : public ::testing::Test {
protected:
    DocumentIcons() {
        m_drawing = platform::AppendProgramPath(QStringLiteral("%1/Bracket.grb").arg(kSamplesFolder));
        m_empty = m_dir.filePath("empty.grb");
        QFile file(m_empty);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(serializeGrb(DrawingContent{{DrawingPage{"Sheet"}}, {}, 1}));
    }
    static QIcon Red() {
        QPixmap red(16, 16);
        red.fill(Qt::red);
        return QIcon(red);
    }
    QTemporaryDir m_dir;
    QString m_drawing;
    QString m_empty;
    CVek32App m_app;
};

// The kernel reads the list and adds to it through the application's proxy.
TEST_F(DocumentIcons, TheProxyGivesTheListsIconsByPlaceAndAddsToIt) {
    AppProxyParts proxy(m_app);
    const std::vector<unsigned> ids = StartupIconIds(128);
    for (unsigned id : ids)
        proxy.AddResourceIcon(id);
    const int count = proxy.GetIconCount();
    ASSERT_EQ(count, int(ids.size()));
    ASSERT_TRUE(proxy.GetIcon(programicon::NamedView));
    EXPECT_EQ(proxy.GetIcon(programicon::NamedView)->pixmap(16).toImage(),
              LoadResourceIcon(274).pixmap(16).toImage());
    EXPECT_EQ(proxy.GetIcon(-1), nullptr);
    EXPECT_EQ(proxy.GetIcon(count), nullptr);
    const QIcon red = Red();
    EXPECT_EQ(proxy.AddIcon(&red), count);
    EXPECT_EQ(proxy.AddIcon(nullptr), -1);
    EXPECT_EQ(proxy.GetIconCount(), count + 1);
    EXPECT_EQ(proxy.GetIcon(count)->pixmap(16).toImage(), red.pixmap(16).toImage());

    // A drawing's own icon: added once, replaced in its place.
    const int drawing = proxy.GetDocumentIconIndex(m_drawing);
    EXPECT_EQ(drawing, count + 1);
    EXPECT_EQ(proxy.GetDocumentIconIndex(m_drawing), drawing);
    proxy.ReplaceDocumentIcon(m_drawing, &red);
    EXPECT_EQ(proxy.GetIcon(drawing)->cacheKey(), red.cacheKey());
    EXPECT_EQ(proxy.GetDocumentIconIndex(m_empty), -1);
}

TEST_F(DocumentIcons, ADrawingsIconIsLoadedOnceAndKeepsItsPlace) {
    m_app.AddIcon({});
    const int index = m_app.GetDocumentIconIndex({m_drawing, {}});
    EXPECT_EQ(index, 1);
    EXPECT_FALSE(m_app.GetIcon(index).isNull());
    EXPECT_EQ(m_app.GetDocumentIconIndex({m_drawing, {}}), index);
    const QIcon red = Red();
    m_app.ReplaceDocumentIcon({m_drawing, {}}, &red);
    EXPECT_EQ(m_app.GetDocumentIconIndex({m_drawing, {}}), index);
    EXPECT_EQ(m_app.GetIcon(index).cacheKey(), red.cacheKey());
    // Marked for reload: read from the file again, into the same place.
    m_app.ReplaceDocumentIcon({m_drawing, {}}, nullptr);
    EXPECT_EQ(m_app.GetDocumentIconIndex({m_drawing, {}}), index);
    EXPECT_NE(m_app.GetIcon(index).cacheKey(), red.cacheKey());
    EXPECT_EQ(m_app.IconCount(), 2u);
}

TEST_F(DocumentIcons, ADrawingWithoutAnIconIsAskedOnceUntilMarkedForReload) {
    EXPECT_EQ(m_app.GetDocumentIconIndex({m_empty, {}}), -1);
    // Now it has something to show, but the cache answers until a reload is asked for.
    ASSERT_TRUE(QFile::remove(m_empty));
    ASSERT_TRUE(QFile::copy(m_drawing, m_empty));
    EXPECT_EQ(m_app.GetDocumentIconIndex({m_empty, {}}), -1);
    const QIcon red = Red();
    m_app.ReplaceDocumentIcon({m_empty, {}}, &red); // no place yet: a reload
    EXPECT_EQ(m_app.GetDocumentIconIndex({m_empty, {}}), 0);
    EXPECT_EQ(m_app.IconCount(), 1u);
}

TEST_F(DocumentIcons, PathsWithoutAFileOrIntoStoragesHaveNoIconAndUnaskedOnesAreNotReplaced) {
    EXPECT_EQ(m_app.GetDocumentIconIndex({{}, {}}), -1);
    EXPECT_EQ(m_app.GetDocumentIconIndex({m_drawing, {"Inner"}}), -1);
    EXPECT_EQ(m_app.GetDocumentIconIndex({m_dir.filePath("missing.grb"), {}}), -1);
    const QIcon red = Red();
    m_app.ReplaceDocumentIcon({m_dir.filePath("never.grb"), {}}, &red);
    EXPECT_EQ(m_app.IconCount(), 0u);
}

TEST(CommandStates, TheStoreKnowsOnlyWhatTheKernelSet) {
    CVek32App app;
    bool enabled = true, checked = true;
    EXPECT_FALSE(app.GetCommandState(1234, enabled, checked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(checked);
    const struct {
        bool enabled, checked;
    } cases[] = {{false, true}, {true, false}, {true, true}, {false, false}};
    for (const auto& c : cases) {
        app.SetCommandState(1234, c.enabled, c.checked);
        EXPECT_TRUE(app.GetCommandState(1234, enabled, checked));
        EXPECT_EQ(enabled, c.enabled);
        EXPECT_EQ(checked, c.checked);
    }
    app.ResetCommandState(1234);
    EXPECT_FALSE(app.GetCommandState(1234, enabled, checked));
}

} // namespace
