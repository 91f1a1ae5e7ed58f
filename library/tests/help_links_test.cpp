/*
 * Checks with tables how a help link becomes an action, which pages may give commands, and how
 * compiled-help addresses map to ordinary files. The parser receives trust as a flag, so what a
 * link asks for is tested apart from the question of whether its page may ask. Trust itself needs
 * real files and symbolic links on disk, while the address mapping is plain text work.
 */
#include "library/help_links.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Opening a file for writing does not create its folders, so they are made first.
void Touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

} // namespace

TEST(HelpLinks, EachLinkAsksForItsAction) {
    QTemporaryDir dir;
    // The closing slash matters: the expected targets are formed by appending a relative name
    // directly to this string.
    const QString tutorials = dir.filePath("Tutorials/");
    // Video and shell links yield an action only for a file that exists, so these two must be on
    // disk before the table runs. The other kinds are resolved without one.
    Touch(tutorials + "Intro.avi");
    Touch(tutorials + "Sheets/Parts.xls");
    using K = HelpLinkKind;
    // The number comes last with a default of 0, so only the help topic row has to give it.
    struct Case {
        const char* url;
        bool trusted;
        K kind;
        QString target;
        int number = 0;
    };
    // Command names match in any case, while targets keep theirs. A command from an untrusted page
    // becomes Nothing, but an unknown one such as launch remains an ordinary link with its query
    // intact. After open, a path with a leading slash is kept and a relative one is put under the
    // tutorials folder. A web address goes outside only without a query, and .pdf counts only as
    // the ending of a longer name.
    const Case cases[] = {
        {"", true, K::Navigate, ""},
        {"lesson2.htm", true, K::Navigate, "lesson2.htm"},
        {"http://example.com/a", false, K::OpenExternal, "http://example.com/a"},
        {"https://example.com/a.htm", false, K::OpenExternal, "https://example.com/a.htm"},
        {"https://example.com/a.htm?page=2", true, K::Navigate, "https://example.com/a.htm?page=2"},
        {"/docs/Manual.PDF", false, K::OpenExternal, "/docs/Manual.PDF"},
        {"file:///docs/guide.pdf", false, K::OpenExternal, "file:///docs/guide.pdf"},
        {"/docs/x.pdf.exe", true, K::Navigate, "/docs/x.pdf.exe"},
        {".pdf", true, K::Navigate, ".pdf"},
        {"page.htm?ZRCommand=Open/drawings/Plan.grb", true, K::OpenDocument, "/drawings/Plan.grb"},
        {"page.htm?zrcommand=openSamples/Bracket.grb", true, K::OpenDocument,
         tutorials + "Samples/Bracket.grb"},
        {"page.htm?zrcommand=open/drawings/Plan.grb", false, K::Nothing, ""},
        {"page.htm?zrcommand=tutor:opening.htm", true, K::TutorPage,
         "mk:@MSITStore:" + tutorials + "opening.htm"},
        {"page.htm?zrcommand=TUTORHTM:Lesson/One.htm", true, K::TutorPage, tutorials + "Lesson/One.htm"},
        {"page.htm?zrcommand=help1206", true, K::HelpTopic, "", 1206},
        {"page.htm?zrcommand=help0", true, K::Nothing, ""},
        {"page.htm?zrcommand=help", true, K::Nothing, ""},
        {"page.htm?zrcommand=contents", true, K::Tutorials, ""},
        {"page.htm?zrcommand=contents:Start.htm", true, K::Contents, tutorials + "Start.htm"},
        {"page.htm?zrcommand=contents:", true, K::Contents, tutorials},
        {"page.htm?zrcommand=support", true, K::Support, ""},
        {"page.htm?zrcommand=examples", true, K::Examples, ""},
        {"page.htm?zrcommand=video:Intro.avi", true, K::Video,
         QFileInfo(tutorials + "Intro.avi").canonicalFilePath()},
        {"page.htm?zrcommand=shell:Sheets/Parts.xls", true, K::Shell,
         QFileInfo(tutorials + "Sheets/Parts.xls").canonicalFilePath()},
        {"page.htm?zrcommand=shell:../../etc/passwd", true, K::Nothing, ""},
        {"page.htm?zrcommand=shell:/bin/sh", true, K::Nothing, ""},
        {"page.htm?zrcommand=video:missing.avi", true, K::Nothing, ""},
        {"page.htm?zrcommand=shell:Intro.avi", false, K::Nothing, ""},
        {"page.htm?zrcommand=launch", true, K::Navigate, "page.htm?zrcommand=launch"},
        {"page.htm?lang=en", true, K::Navigate, "page.htm?lang=en"},
    };
    for (const Case& c : cases) {
        const HelpLinkAction action = ParseHelpLink(QString::fromUtf8(c.url), tutorials, c.trusted);
        EXPECT_EQ(action.kind, c.kind) << c.url;
        EXPECT_EQ(action.target, c.target) << c.url;
        EXPECT_EQ(action.number, c.number) << c.url;
    }
    // Both links are of kind Contents, so this flag is what separates them: it is set when a page
    // name follows the colon and clear when nothing does.
    EXPECT_FALSE(ParseHelpLink("p.htm?zrcommand=contents:", tutorials, true).navigateExisting);
    EXPECT_TRUE(ParseHelpLink("p.htm?zrcommand=contents:a.htm", tutorials, true).navigateExisting);
}

TEST(HelpLinks, OnlyPagesOfTheProgramsFoldersAreTrusted) {
    QTemporaryDir dir, elsewhere;
    const QString help = dir.filePath("Help"), tutorials = dir.filePath("Tutorials");
    Touch(help + "/index.htm");
    Touch(tutorials + "/one/lesson.htm");
    Touch(elsewhere.filePath("copied.htm"));
    // Both links sit inside the tutorials folder but lead out of it, one as a file and one as a
    // directory. Comparing path text alone would accept them, so they prove that the real location
    // decides.
    ASSERT_TRUE(QFile::link(elsewhere.filePath("copied.htm"), tutorials + "/linked.htm"));
    ASSERT_TRUE(QFile::link(elsewhere.path(), tutorials + "/out"));
    // Dots in a path do no harm as long as it resolves to a place inside a listed folder. A
    // missing file, a web address and an empty string are refused even though no link leads
    // astray.
    const std::pair<QString, bool> cases[] = {
        {help + "/index.htm", true},
        {"file://" + tutorials + "/one/lesson.htm", true},
        {tutorials + "/one/../one/lesson.htm", true},
        {tutorials + "/../Tutorials/one/lesson.htm", true},
        {elsewhere.filePath("copied.htm"), false},
        {tutorials + "/linked.htm", false},
        {tutorials + "/out/copied.htm", false},
        {tutorials + "/missing.htm", false},
        {"https://example.com/index.htm", false},
        {"", false},
    };
    for (const auto& [page, trusted] : cases)
        EXPECT_EQ(IsTrustedHelpPage(page, {help, tutorials}), trusted) << page.toStdString();
}

TEST(HelpLinks, HelpFileAddressesLeadToTheShippedPages) {
    // The store prefix is dropped in each case. A .chm on its own becomes the .html beside it, and
    // a page after :: moves into a folder named after the .chm. The third row has the form that
    // ParseHelpLink produces for tutor: links, and a plain path passes unchanged.
    const std::pair<QString, QString> cases[] = {
        {"mk:@MSITStore:/opt/t/ZRTutor.chm", "/opt/t/ZRTutor.html"},
        {"mk:@MSITStore:/opt/t/ZRTutor.chm::/lesson1.htm", "/opt/t/ZRTutor/lesson1.htm"},
        {"mk:@MSITStore:/opt/t/lesson1.htm", "/opt/t/lesson1.htm"},
        {"/opt/t/page.htm", "/opt/t/page.htm"},
    };
    for (const auto& [address, shipped] : cases)
        EXPECT_EQ(ShippedHelpAddress(address), shipped) << address.toStdString();
}
