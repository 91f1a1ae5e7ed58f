#include "kernel_api/drawing/grb_file.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

QStringList shippedDrawings(const QString& folder) {
    QDir dir(QStringLiteral(OSTREL_PROGRAM_FOLDER "/") + folder);
    QStringList paths;
    for (const auto& name : dir.entryList({"*.grb"}, QDir::Files))
        paths.append(dir.filePath(name));
    return paths;
}

TEST(ShippedDrawings, EveryOneReads) {
    const QStringList samples = shippedDrawings("Samples");
    const QStringList prototypes = shippedDrawings("Prototypes");
    EXPECT_GE(samples.size(), 3);
    EXPECT_TRUE(prototypes.contains(QStringLiteral(OSTREL_PROGRAM_FOLDER "/Prototypes/Default.grb")));
    for (const auto& path : samples + prototypes) {
        const auto result = readGrbFile(path);
        ASSERT_TRUE(result.status.ok()) << result.status.message.toStdString();
        EXPECT_FALSE(result.content->pages.empty()) << path.toStdString();
    }
}

} // namespace
