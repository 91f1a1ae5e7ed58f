/*
 * Lists the .grb files of the samples and prototypes folders and reads them through readGrbFile,
 * expecting success and at least one page. The folders are scanned rather than named file by file,
 * so a drawing added to them is tested without a change here.
 */
#include "kernel_api/drawing/grb_file.h"
#include "kernel_api/drawing/shipped_drawings.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

QStringList shippedDrawings(const char* folder) {
    const QDir dir(QDir(QStringLiteral(OSTREL_PROGRAM_FOLDER)).filePath(QLatin1String(folder)));
    QStringList paths;
    for (const auto& name : dir.entryList({"*.grb"}, QDir::Files))
        paths.append(dir.filePath(name));
    return paths;
}

TEST(ShippedDrawings, EveryOneReads) {
    const QStringList samples = shippedDrawings(kSamplesFolder);
    const QStringList prototypes = shippedDrawings(kPrototypesFolder);
    // With an empty or misplaced folder the loop below would have nothing to read and pass, so the
    // lists are tested first.
    EXPECT_GE(samples.size(), 3);
    EXPECT_TRUE(std::any_of(prototypes.begin(), prototypes.end(), [](const QString& path) {
        return path.endsWith(QLatin1String(kDefaultPrototype));
    }));
    for (const auto& path : samples + prototypes) {
        const auto result = readGrbFile(path);
        // A failed read must end the test here, because the next line dereferences the content.
        ASSERT_TRUE(result.status.ok()) << result.status.message.toStdString();
        EXPECT_FALSE(result.content->pages.empty()) << path.toStdString();
    }
}

} // namespace
