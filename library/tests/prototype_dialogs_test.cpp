// The prototype dialogs over a prototype folder of the test's own.
#include "kernel_api/zr_options.h"
#include "library/prototype_dialogs.h"
#include "platform/core/user_interaction.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QTabBar>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

void Touch(const QString& path, const QByteArray& content = "x") {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
}

std::vector<QString> Sorted(std::vector<QString> v, std::size_t from) {
    std::sort(v.begin() + std::ptrdiff_t(from), v.end());
    return v;
}

class PrototypeDialogs : public ::testing::Test {
protected:
    void SetUp() override {
        m_root = m_dir.path() + '/';
        m_kept = GetOptions().GetTemplateFolder(0);
        GetOptions().SetTemplateFolder(0, m_root);
        g_nLastPrototypeTab = 0;
    }
    void TearDown() override { GetOptions().SetTemplateFolder(0, m_kept); }
    QStringList ListNames(const CNewFromBase& dialog) const {
        QStringList names;
        for (int i = 0; i < dialog.List()->count(); ++i)
            names << dialog.List()->item(i)->text();
        names.sort();
        return names;
    }

    QTemporaryDir m_dir;
    QString m_root;
    QString m_kept;
    platform::ScopedUserInteraction m_user{std::make_unique<platform::ScriptedUserInteraction>()};
    platform::ScriptedUserInteraction& User() {
        return static_cast<platform::ScriptedUserInteraction&>(m_user.Service());
    }
};

TEST_F(PrototypeDialogs, FoldersComeFromTheRootItsOrderFileAndItsSubFoldersOnce) {
    EXPECT_EQ(PrototypeFolders(m_root), std::vector<QString>{m_root}) << "no order file, no sub-folders";
    QDir(m_root).mkdir("Sheets");
    QDir(m_root).mkdir("Parts.v2");
    QDir(m_root).mkdir("Zeta");
    Touch(m_root + "order.txt", "sheets\nMissing\n\n");
    const std::vector<QString> folders = PrototypeFolders(m_root);
    // The order file first, as it stands (a different case counts as listed), then the others.
    ASSERT_EQ(folders.size(), 6u);
    EXPECT_EQ(folders[1], m_root + "sheets");
    EXPECT_EQ(folders[2], m_root + "Missing");
    EXPECT_EQ(folders[3], m_root);
    EXPECT_EQ(Sorted(folders, 4), (std::vector<QString>{m_root, m_root + "sheets", m_root + "Missing", m_root,
                                                        m_root + "Parts.v2", m_root + "Zeta"}));

    const struct {
        const char* folder;
        const char* label;
    } labels[] = {{"/p/Sheets", "Sheets"}, {"/p/Parts.v2", "Parts"}, {"/p/a.b.c", "a.b"}, {"/p/", ""}};
    for (const auto& l : labels)
        EXPECT_EQ(PrototypeFolderLabel(l.folder), QString(l.label)) << l.folder;
    EXPECT_EQ(PrototypeFilePath(" /p/Sheets ", "A3"), "/p/Sheets/A3.grb");
    EXPECT_EQ(PrototypeFilePath("/p/", "A3"), "/p/A3.grb");
}

TEST_F(PrototypeDialogs, NewFromShowsTheDefaultPrototypeAndMakesTheChosenOneOrStaysOpen) {
    Touch(m_root + "A3.grb");
    Touch(m_root + "Default.grb");
    Touch(m_root + "Sheets/A1.grb");
    Touch(m_root + "Sheets/notes.txt");
    std::vector<QString> made;
    bool canMake = true;
    CNewFromDlg dialog(nullptr, [&](const QString& path) {
        made.push_back(path);
        return canMake;
    });
    ASSERT_EQ(dialog.Tabs()->count(), 2);
    EXPECT_EQ(dialog.Tabs()->tabText(0), QStringLiteral("Prototypes"));
    EXPECT_EQ(ListNames(dialog), (QStringList{"A3", "Default"}));
    // Without a remembered prototype the kernel's default one is selected.
    ASSERT_GE(dialog.GetSelectedIndex(), 0);
    EXPECT_EQ(dialog.List()->item(dialog.GetSelectedIndex())->text(), QStringLiteral("Default"));

    dialog.Tabs()->setCurrentIndex(1);
    EXPECT_EQ(ListNames(dialog), QStringList{"A1"});
    EXPECT_EQ(dialog.GetSelectedIndex(), -1) << "switching tabs selects nothing";
    dialog.List()->item(0)->setSelected(true);
    canMake = false;
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted) << "a drawing that could not be made keeps it open";
    canMake = true;
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(made.size(), 2u);
    EXPECT_EQ(made.back(), m_root + "Sheets/A1.grb");

    // The next dialog of either kind starts on the tab shown last.
    CSaveAsPrototypeDlg next(nullptr);
    EXPECT_EQ(next.Tabs()->currentIndex(), 1);
}

TEST_F(PrototypeDialogs, SaveAsNeedsANameAndAsksBeforeReplacing) {
    Touch(m_root + "A3.grb");
    CSaveAsPrototypeDlg dialog(nullptr);
    dialog.List()->clearSelection();
    dialog.NameEdit()->clear();
    EXPECT_FALSE(dialog.ValidateTarget());
    ASSERT_EQ(User().Asked().size(), 1u);
    dialog.NameEdit()->setText("../elsewhere/x");
    EXPECT_FALSE(dialog.ValidateTarget()) << "a name is no path";

    dialog.NameEdit()->setText("Flange");
    EXPECT_TRUE(dialog.ValidateTarget());
    EXPECT_EQ(dialog.m_strTargetPath, m_root + "Flange.grb");

    // Picking a prototype fills in its name; replacing it needs a Yes.
    dialog.List()->item(0)->setSelected(true);
    EXPECT_EQ(dialog.NameEdit()->text(), QStringLiteral("A3"));
    User().QueueAnswer(platform::DialogResult::No);
    EXPECT_TRUE(dialog.ValidateTarget());
    EXPECT_TRUE(dialog.m_strTargetPath.isEmpty());
    User().QueueAnswer(platform::DialogResult::Yes);
    EXPECT_TRUE(dialog.ValidateTarget());
    EXPECT_EQ(dialog.m_strTargetPath, m_root + "A3.grb");
}

} // namespace
