/*
 * Compares FilesNamed with QDir's own wildcard listing over one temporary folder filled with near
 * misses. Both results are reduced to file names in their order, so a wrong sort fails as well as
 * a wrong match. A last check against a fixed list does not depend on QDir's filter.
 */
#include "platform/core/folder_listing.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

QStringList Names(const QFileInfoList& files) {
    QStringList names;
    for (const QFileInfo& file : files)
        names << file.fileName();
    return names;
}

// Each listing matches what QDir's name filter gives for the same folder: letter case aside,
// hidden files and folders left out, sorted as asked.
TEST(FolderListing, FilesNamedListsWhatTheNameFilterListsInItsOrder) {
    QTemporaryDir root;
    QDir folder(root.path());
    // "run-.lock" matches with nothing between prefix and suffix, while "run.lock" lacks the
    // hyphen and "prun-3.lock" has the prefix in the wrong place. ".grb" is hidden, and the folder
    // "d.grb" made below matches by name only.
    for (const char* name : {"a.grb", "B.GRB", "c.grb.bak", ".grb", "grb", "x.Grb", "run-1.lock",
                             "RUN-2.LOCK", "run-.lock", "run.lock", "run-1.journal", "prun-3.lock"}) {
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << name;
    }
    ASSERT_TRUE(folder.mkdir(QStringLiteral("d.grb")));
    struct Case {
        const char* prefix;
        const char* suffix;
        QDir::SortFlags sort;
    } cases[] = {
        {"", ".grb", QDir::Name},      {"", ".kws", QDir::Name},
        {"run-", ".lock", QDir::Name}, {"run-", ".lock", QDir::Name | QDir::Reversed},
        {"", "", QDir::Name},
    };
    for (const Case& c : cases) {
        const QString prefix = QString::fromLatin1(c.prefix), suffix = QString::fromLatin1(c.suffix);
        EXPECT_EQ(Names(platform::FilesNamed(folder, prefix, suffix, c.sort)),
                  Names(folder.entryInfoList({prefix + u'*' + suffix}, QDir::Files, c.sort)))
            << c.prefix << "*" << c.suffix;
    }
    // Called without a sort order, to check the default: capitals come first, so "B.GRB" stands
    // before "a.grb".
    EXPECT_EQ(Names(platform::FilesNamed(folder, u"", u".grb")), (QStringList{"B.GRB", "a.grb", "x.Grb"}));
}

} // namespace
