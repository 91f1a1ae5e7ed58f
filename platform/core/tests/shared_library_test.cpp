/*
 * Checks reading a library's version from its file and loading a library to call into it. Both
 * work on the library at VERSIONED_SAMPLE, whose version and answer must agree with the numbers
 * expected here; files that are no library test the failures.
 */
#include "platform/core/shared_library.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace platform {
namespace {

// Returns the full path. The contents are on disk once `file` closes, which happens before the
// caller can use the path.
QString WriteFile(const QTemporaryDir& dir, const QString& name, const QByteArray& contents) {
    QFile file(dir.filePath(name));
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(contents);
    return file.fileName();
}

TEST(ReadFileVersion, ReadsTheExportedVersionWithoutLoading) {
    const auto version = ReadFileVersion(VERSIONED_SAMPLE);
    ASSERT_TRUE(version);
    EXPECT_EQ(*version, FileVersion::Of(12, 0, 57, 5));
}

TEST(ReadFileVersion, GivesNothingForFilesThatAreNoVersionedLibrary) {
    QTemporaryDir dir;
    const QString text = WriteFile(dir, "text.so", "not a library");
    // A truncated library: its header promises more than the file holds.
    QFile sample(VERSIONED_SAMPLE);
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QString truncated = WriteFile(dir, "truncated.so", sample.read(200));
    // A missing file, plain text, a cut library and a folder all give an empty result rather than
    // an error.
    for (const QString& path : {dir.filePath("missing.so"), text, truncated, dir.path()})
        EXPECT_FALSE(ReadFileVersion(path)) << path.toStdString();
}

TEST(SharedLibrary, LoadsByFullPathAndFindsSymbols) {
    const SharedLibrary library = SharedLibrary::Load(VERSIONED_SAMPLE);
    ASSERT_TRUE(library.IsLoaded());
    // Symbol gives a bare address, so the cast has to repeat the exact signature of the exported
    // function.
    auto answer = reinterpret_cast<int (*)()>(library.Symbol("versioned_sample_answer"));
    ASSERT_NE(answer, nullptr);
    EXPECT_EQ(answer(), 42);
    EXPECT_EQ(library.Symbol("no_such_symbol"), nullptr);
}

TEST(SharedLibrary, ReportsWhyAFileDoesNotLoad) {
    QTemporaryDir dir;
    QString error;
    EXPECT_FALSE(SharedLibrary::Load(WriteFile(dir, "text.so", "not a library"), &error).IsLoaded());
    EXPECT_FALSE(error.isEmpty());
}

} // namespace
} // namespace platform
