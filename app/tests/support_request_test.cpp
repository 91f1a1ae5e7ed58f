// The support request and dialog, and the About box: the address line, the placeholders, the
// mailto: URL a recording xdg-open receives, the request kept when no mail program takes it, the
// dialogs' links and the About box's texts by template.
#include "app/about_dlg.h"
#include "app/support_dialog.h"
#include "app/support_request.h"

#include "app/settings.h"
#include "kernel_api/cartula_api.h"
#include "kernel_api/messages.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "platform/core/registry.h"
#include "platform/core/user_interaction.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Checks the support mail functions and the dialogs through their public calls, comparing results
// with literal strings. The mail tests live in a temporary folder: the fixture points PATH, HOME
// and the form option there, and a small shell script takes the opener's place and writes down its
// arguments. A mail program's success or failure shows only after the send call returns, so those
// tests run the Qt event loop until a file or a message appears. The About box tests swap the
// machine registry hive for one in their own folder and put it back afterwards.
void Write(const QString& path, const QByteArray& contents) {
    QFile file(path);
    // ASSERT_TRUE leaves only this function, so after a failed open the test is marked as failed
    // but its caller runs on.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(contents);
}

// A missing file and an empty one both give an empty array, so a test can poll with this before
// the file exists.
QByteArray Read(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

TEST(SupportRequest, TakesAFirstLineAsTheRecipientOnlyWhenItIsAPlainAddress) {
    // Blanks around the address are allowed, blanks inside are not. The refused characters are
    // those with a meaning in a mailto: URL: '?' starts the fields, '&' parts them, ',' parts
    // recipients and '%' starts an escape. "a@.bc" fails although it has a dot after the '@',
    // because nothing stands between the two.
    struct Case {
        const char* line;
        bool recipient;
    } const cases[] = {
        {"support@quenmark.example", true},
        {"  a@b.cd  ", true},
        {"a@b.c", true},
        {"@quenmark.example", false},
        {"a@.bc", false},
        {"no address here", false},
        {"a@b.example?cc=x@y.z", false},
        {"a b@c.example", false},
        {"a@b.example,c@d.example", false},
        {"a%40@b.example", false},
        {"a&b@c.example", false},
        {"a@b.exam\x01ple", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsRecipientLine(QString::fromLatin1(c.line)), c.recipient) << c.line;

    // The address line is trimmed and taken out of the text. The two lines left, "Hello" and an
    // empty one, each get their own line end, which gives "Hello\r\n\r\n".
    const SupportMail addressed = ReadSupportMail({" a@b.example ", "Hello", ""}, "default@x.example");
    EXPECT_EQ(addressed.recipient, "a@b.example");
    EXPECT_EQ(addressed.text, "Hello\r\n\r\n");
    // "Dear support," is no address, so the default recipient is used and the line stays in the
    // text.
    const SupportMail plain = ReadSupportMail({"Dear support,", "help"}, "default@x.example");
    EXPECT_EQ(plain.recipient, "default@x.example");
    EXPECT_EQ(plain.text, "Dear support,\r\nhelp\r\n");
}

TEST(SupportRequest, FillsThePlaceholdersInTheirOrder) {
    // The values are given by position, so their order here must follow the struct's members. The
    // user name is itself "<Date>": it is put in before the dates are filled, so the result starts
    // with the date instead of the literal placeholder.
    SupportPlaceholders values{"<Date>",
                               "Acme",
                               "Sun Dec 27 03:00:00 2026",
                               "Ostrel CAD",
                               "Full",
                               ProductVersionText(2),
                               "Dec 27 2026",
                               "Debian GNU/Linux 12",
                               ""};
    EXPECT_EQ(
        FillSupportPlaceholders("<UserName> of <Organization> on <Product> <ProductVersionType> "
                                "<ProductVersion> <BuildDate> <OperatingSystem> [<VideoAdapter>] <Date>",
                                values),
        "Sun Dec 27 03:00:00 2026 of Acme on Ostrel CAD Full 12.0.57.0, Language: English Dec 27 2026 "
        "Debian GNU/Linux 12 [] Sun Dec 27 03:00:00 2026");
    // Text in angle brackets that is no known placeholder stays as it is.
    EXPECT_EQ(FillSupportPlaceholders("No placeholders <here>", values), "No placeholders <here>");

    // 9 and -1 lie just outside the known numbers and must give "Unknown" rather than read past a
    // table.
    const std::pair<int, const char*> languages[] = {{0, "Russian"}, {1, "Chinese"}, {7, "Japanese"},
                                                     {8, "Czech"},   {9, "Unknown"}, {-1, "Unknown"}};
    for (const auto& [country, language] : languages)
        EXPECT_EQ(ProductVersionText(country), QStringLiteral("12.0.57.0, Language: ") + language) << country;
    // The C library's asctime ends its text with a line feed, which must be gone here. "Sun Dec 27
    // 03:00:00 2026" has the 24 characters that remain.
    EXPECT_FALSE(AscTimeNow().endsWith('\n'));
    EXPECT_EQ(AscTimeNow().size(), 24);
}

// A private PATH with a recording xdg-open, a documents folder and a form in option text 141.
class SupportMailRoad : public ::testing::Test {
protected:
    SupportMailRoad() : m_user(std::make_unique<platform::ScriptedUserInteraction>()) {
        m_path = qgetenv("PATH");
        m_home = qgetenv("HOME");
        QDir(m_dir.path()).mkpath("bin");
        // PATH is replaced, not extended, so the desktop's real xdg-open cannot be found. Until
        // InstallOpener runs there is no opener at all, which is the case one test needs.
        qputenv("PATH", m_dir.filePath("bin").toUtf8());
        qputenv("HOME", m_dir.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toUtf8());
        // Only the path is set here. Each test decides what stands at it.
        GetOptions().SetText(opt::SupportFormFileText, Form());
        GetOptions().SetText(opt::UserNameText, "Ann");
        // The '&' is there for the URL test: left unencoded it would end the body field.
        GetOptions().SetText(opt::OrganizationText, "Acme & Sons");
    }
    // The form option is emptied because its path lies in the folder that is about to be removed.
    ~SupportMailRoad() override {
        GetOptions().SetText(opt::SupportFormFileText, {});
        qputenv("PATH", m_path);
        qputenv("HOME", m_home);
    }
    QString Form() const { return m_dir.filePath("form.txt"); }
    QString Recorded() const { return m_dir.filePath("opened.txt"); }
    QString Documents() const { return m_dir.filePath("Documents"); }
    // An opener that records its arguments and ends with `status`.
    void InstallOpener(int status) {
        const QString opener = m_dir.filePath("bin/xdg-open");
        // The shell repeats the printf format for each argument, so one argument gives "a|" and
        // two would give "a|b|". The redirection creates the file before anything is written to
        // it, so a reader must wait for the closing '|' and not just for the file.
        Write(opener, QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" > '%1'\nexit %2\n")
                          .arg(Recorded())
                          .arg(status)
                          .toUtf8());
        // A newly created file has no execute right, and without it the script could not be
        // started.
        QFile::setPermissions(opener, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    // Runs the event loop for at most ten seconds. The condition is asked once more at the end, so
    // a result that arrives in the last round still counts.
    bool WaitFor(const std::function<bool()>& done) {
        QDeadlineTimer deadline(10000);
        while (!done() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        return done();
    }
    // The cast holds because the constructor installs exactly this type.
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_user.Service());
    }

    // Declared first and so destroyed last: the folder outlives the scoped user interaction.
    QTemporaryDir m_dir;
    QByteArray m_path, m_home;
    platform::ScopedUserInteraction m_user;
};

TEST_F(SupportMailRoad, HandsTheMailToTheMailProgramAsOnePercentEncodedUrl) {
    Write(Form(), "help@quenmark.example\nHi, <UserName> of <Organization>?\n");
    InstallOpener(0);
    ASSERT_TRUE(SendTechnicalSupportRequest());
    ASSERT_TRUE(WaitFor([&] { return Read(Recorded()).endsWith('|'); }));
    // In the body ',' becomes %2C, a blank %20, '&' %26, '?' %3F and the line end %0D%0A. The
    // single '|' at the end proves that the whole URL came as one argument.
    EXPECT_EQ(Read(Recorded()), "mailto:help@quenmark.example?subject=Technical%20support%20request"
                                "&body=Hi%2C%20Ann%20of%20Acme%20%26%20Sons%3F%0D%0A|");
    // A mail program that ends with 0 leaves no message and no kept copy.
    EXPECT_TRUE(User().Asked().empty());
    EXPECT_FALSE(QDir(Documents()).exists());
}

TEST_F(SupportMailRoad, WithoutAMailProgramTheRequestIsKeptWholeInTheDocumentsFolder) {
    Write(Form(), "Hello\n");
    // The first round has no opener to start, the second has one that ends with status 3. Both
    // must keep the request, and as the first file is still there the second gets " (2)" in its
    // name.
    for (const bool openerFails : {false, true}) {
        if (openerFails)
            InstallOpener(3);
        // Messages of the first round stay in the list, so the wait looks for growth over this
        // count.
        const std::size_t asked = User().Asked().size();
        // The call succeeds even with no opener; the failure is told by the later message, which
        // names the kept file.
        ASSERT_TRUE(SendTechnicalSupportRequest());
        ASSERT_TRUE(WaitFor([&] { return User().Asked().size() > asked; })) << openerFails;
        EXPECT_EQ(QDir(Documents()).entryList(QDir::Files).size(), openerFails ? 2 : 1);
        const QString file = QDir(Documents())
                                 .filePath(openerFails ? "Technical support request (2).txt"
                                                       : "Technical support request.txt");
        EXPECT_TRUE(User().Asked().back().text.contains(file)) << User().Asked().back().text.toStdString();
        // The form has no address line, so the default recipient heads the file. An empty line
        // parts the headers from the text.
        EXPECT_EQ(Read(file), "To: " + DefaultSupportRecipient().toUtf8() +
                                  "\r\nSubject: Technical support request\r\n\r\nHello\r\n");
    }
}

TEST_F(SupportMailRoad, AnUnreadableFormIsToldAndNothingIsSent) {
    // A folder cannot be read as a file whatever rights the user has, so the case also holds when
    // the tests run as root.
    QDir().mkpath(Form()); // a folder where the form should be
    InstallOpener(0);
    EXPECT_FALSE(SendTechnicalSupportRequest());
    ASSERT_EQ(User().Asked().size(), 1u);
    EXPECT_EQ(User().Asked()[0].text, "The technical support form cannot be read:\n" + Form());
    EXPECT_EQ(User().Asked()[0].icon, platform::MessageIcon::Error);
    // Lets pending events run first, so that an opener started by mistake has a chance to show.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_FALSE(QFile::exists(Recorded()));
}

// Labels named 5556 carry the mail link and those named 5555 the web links. They come in the order
// findChildren gives, and the expected lists rely on it.
std::vector<std::pair<QString, QString>> Links(const QDialog& dialog) {
    std::vector<std::pair<QString, QString>> links;
    for (const QLabel* label : dialog.findChildren<QLabel*>())
        if (label->objectName() == "5555" || label->objectName() == "5556")
            links.emplace_back(label->objectName(), label->text());
    return links;
}

TEST(SupportDialog, MakesOneMailLinkAndAtMostTwoWebLinks) {
    // Text 2 is the first address and becomes the mail link; the second address, 4, stays plain.
    // Text 5 already holds a link, so it is left alone and does not use up one of the two web
    // links, which go to 3 and 6. Nothing is left for 7.
    const DialogTemplate contacts{1400,
                                  "Support",
                                  {{1, "Write to:"},
                                   {2, "a@quenmark.example"},
                                   {3, "www.one.example"},
                                   {4, "b@quenmark.example"},
                                   {5, "<A HREF=\"x\">www.linked.example</A>"},
                                   {6, "www.two.example"},
                                   {7, "www.three.example"}}};
    CSupportDialog dialog(contacts);
    const std::vector<std::pair<QString, QString>> expected = {
        {"5556", "<a href=\"mailto:a@quenmark.example\">a@quenmark.example</a>"},
        {"5555", "<a href=\"http://www.one.example\">www.one.example</a>"},
        {"5555", "<a href=\"http://www.two.example\">www.two.example</a>"},
    };
    EXPECT_EQ(Links(dialog), expected);
    // Texts that become no link keep their control under its own id.
    for (int plain : {1, 4, 5, 7})
        EXPECT_NE(dialog.Control(plain), nullptr) << plain;
    EXPECT_EQ(Links(CSupportDialog()).size(), 3u);
}

class AboutBox : public ::testing::Test {
protected:
    AboutBox() {
        // These two names make up the registry key that Install writes to.
        g_companyName = "Quenmark";
        g_registryName = "Ostrel CAD";
        platform::LocalMachineHive().Reopen(m_dir.filePath("machine"));
    }
    // Runs before m_dir is removed, so the shared hive no longer points into it when the folder
    // goes.
    ~AboutBox() override { platform::LocalMachineHive().Reopen(platform::LocalMachineHivePath()); }
    void Install(const char* owner, const char* organization) {
        // The values are written through a second hive on the same file. The shared hive must be
        // reopened afterwards to take them up.
        platform::RegistryHive hive(m_dir.filePath("machine"), false);
        const QString key = "SOFTWARE\\Quenmark\\Ostrel CAD";
        hive.SetValue(key, "SetupRegisteredOwner", QString(owner));
        hive.SetValue(key, "SetupRegisteredOrganization", QString(organization));
        platform::LocalMachineHive().Reopen(m_dir.filePath("machine"));
    }
    QString Text(const QDialog& dialog, int id) {
        const auto* label = dialog.findChild<QLabel*>(QString::number(id));
        // A missing label gives an empty text, so a comparison with non-empty text also proves
        // that the label exists.
        return label ? label->text() : QString();
    }
    QTemporaryDir m_dir;
};

TEST_F(AboutBox, NamesTheOwnerOfTheInstallationWhenThereIsOne) {
    EXPECT_EQ(CAboutDlg::OwnerText(), "");
    // An empty organization adds no line: the text is "Ann", not "Ann" with a line end.
    Install("Ann", "");
    EXPECT_EQ(CAboutDlg::OwnerText(), "Ann");
    Install("Ann", "Acme");
    CAboutDlg about;
    EXPECT_EQ(Text(about, CAboutDlg::kOwner), "Ann\nAcme");
}

TEST_F(AboutBox, FillsTheBuildLineTheLinkAndThePlaceholdersOfItsTemplate) {
    const QString build = "Build: 12.0.57.0 " + ZRGetMessage(54) + ' ';
    EXPECT_TRUE(CAboutDlg::BuildText().startsWith("\n\n\n" + build)) << CAboutDlg::BuildText().toStdString();
    // With integration on, the info takes the place of two of the three leading line ends:
    // "\n\n\n" before the build line becomes "\nCartula 5\n".
    Tessel().SetCartulaInfo("Cartula 5\n");
    Tessel().SetIntegrationOn(true);
    EXPECT_TRUE(CAboutDlg::BuildText().startsWith("\nCartula 5\n" + build));
    // Both settings are taken back because they are not part of the fixture and would reach later
    // tests.
    Tessel().SetIntegrationOn(false);
    Tessel().SetCartulaInfo({});

    CAboutDlg about(CAboutDlg::ShippedTemplate(true));
    EXPECT_EQ(about.TemplateId(), CAboutDlg::kTemplate3D);
    ASSERT_EQ(Links(about).size(), 1u);
    EXPECT_TRUE(Links(about)[0].second.startsWith("<a href=\"http://www.quenmark.example\">"));
    // The link replaces the control that marked its place, so that id is gone.
    EXPECT_EQ(about.Control(CAboutDlg::kLinkPlace), nullptr);
    EXPECT_EQ(Text(about, CAboutDlg::kVersion), "Version 12 for " + CAboutDlg::SystemsText());
    EXPECT_TRUE(Text(about, CAboutDlg::kCopyright).contains("1998-2012"));
    EXPECT_FALSE(about.windowTitle().contains("<program>"));

    // A template without the link's place gets no link; one without any control still opens.
    const DialogTemplate bare{20852, "About <program>", {{CAboutDlg::kVersion, "<version> on <system>"}}};
    CAboutDlg plain(bare);
    EXPECT_TRUE(Links(plain).empty());
    // Only the placeholders are filled: "<version>" gives a bare "12", while the word "Version"
    // above comes from the shipped template.
    EXPECT_EQ(Text(plain, CAboutDlg::kVersion), "12 on " + CAboutDlg::SystemsText());
    CAboutDlg empty(DialogTemplate{20852, "About", {}});
    EXPECT_TRUE(Links(empty).empty());
}

} // namespace
