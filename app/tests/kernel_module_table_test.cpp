/*
 * Checks which module versions are accepted and how the kernel modules of an edition are loaded
 * from a folder. Each load case copies the built modules into a temporary folder, damages some of
 * them, runs LoadKernelModules there and compares the outcome, the loaded modules and the error
 * boxes. A scripted user interaction stands in for the user and records the boxes. The damage has
 * to be done before loading starts.
 */
#include "app/kernel_module_table.h"

#include "platform/core/program_folder.h"
#include "platform/core/user_interaction.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cctype>
#include <elf.h>
#include <functional>

namespace {

using platform::FileVersion;

TEST(IsExpectedModuleVersion, FollowsTheVersionRule) {
    const struct {
        FileVersion version;
        bool passes;
    } cases[] = {
        {FileVersion::Of(12, 0, 57, 0), true},
        {FileVersion::Of(12, 1, 57, 0), false},
        {FileVersion::Of(12, 0, 58, 0), false},
        {FileVersion::Of(12, 0, 57, 5), false},
        {FileVersion::Of(11, 0, 57, 0), false},
        {FileVersion::Of(13, 0, 57, 0), false},
        {FileVersion::Of(12, 0, 56, 0), false},
        {FileVersion::Of(0, 0, 0, 0), false},
        // Only the low 8 bits of the minor and revision parts count.
        {FileVersion::Of(12, 256, 57, 0), true},
        {FileVersion::Of(12, 0, 57, 512), true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsExpectedModuleVersion(c.version), c.passes)
            << std::hex << c.version.ms << ' ' << c.version.ls;
}

// A program folder with the built modules, changed per case.
class ModuleFolder {
public:
    // The wide edition mask is there to fetch the modules of all editions, so that a case can
    // damage any module it names and the folder fits whichever edition it loads.
    ModuleFolder() {
        for (const QString& name : ModulesOfEdition(0xFFFF))
            QFile::copy(platform::AppendProgramPath(name + ".so"), Path(name));
    }
    QString Path(const QString& name) const { return m_dir.filePath(name + ".so"); }
    QString Folder() const { return m_dir.path(); }
    void Remove(const QString& name) { QFile::remove(Path(name)); }
    void ReplaceWith(const QString& name, const QString& file) {
        // QFile::copy does not overwrite an existing file, so the old module has to go first.
        Remove(name);
        QFile::copy(file, Path(name));
    }
    // The file exists but holds no version to read, so loading reports it with the same "Incorrect
    // Version" box as a missing file.
    void WriteText(const QString& name) {
        QFile file(Path(name));
        file.open(QIODevice::WriteOnly | QIODevice::Truncate);
        file.write("MZ this is no library");
    }
    // Keeps the version readable but breaks the program headers, so the loader refuses the file.
    void MakeUnloadable(const QString& name) {
        QFile file(Path(name));
        file.open(QIODevice::ReadWrite);
        file.seek(offsetof(Elf64_Ehdr, e_phoff));
        // 1 << 40 is one tebibyte, far past the end of the file. Only the eight bytes of e_phoff
        // are overwritten, as ReadWrite does not truncate, so the rest of the module stays as
        // built.
        const quint64 beyond = quint64(1) << 40;
        file.write(reinterpret_cast<const char*>(&beyond), sizeof beyond);
    }

private:
    QTemporaryDir m_dir;
};

// One row of the table: change damages a fresh folder, then boxes and loaded list the expected
// messages and module names in the order they occur.
struct LoadCase {
    const char* label;
    unsigned edition;
    std::function<void(ModuleFolder&)> change;
    bool succeeds;
    QStringList boxes;
    QStringList loaded;
};

// A failed required module ends loading: with ZRTEXT wrong, EdA keeps only ZR2DAnnotate and never
// gets to ZR2DLT. A failed optional module is reported, yet loading succeeds. "Cannot load"
// appears only for a file that passes the version check but is refused by the loader. The messages
// say .dll although the files end in .so.
const LoadCase kLoadCases[] = {
    {"EdA, all present", 1, [](ModuleFolder&) {}, true, {}, {"ZR2DAnnotate", "ZRTEXT", "ZR2DLT"}},
    {"EdA, required module missing",
     1,
     [](ModuleFolder& f) { f.Remove("ZR2DLT"); },
     false,
     {"Incorrect Version of ZR2DLT.dll"},
     {"ZR2DAnnotate", "ZRTEXT"}},
    {"EdA, required module of the wrong version",
     1,
     [](ModuleFolder& f) { f.ReplaceWith("ZRTEXT", WRONG_VERSION_MODULE); },
     false,
     {"Incorrect Version of ZRTEXT.dll"},
     {"ZR2DAnnotate"}},
    {"EdA, module file that is text",
     1,
     [](ModuleFolder& f) { f.WriteText("ZR2DAnnotate"); },
     false,
     {"Incorrect Version of ZR2DAnnotate.dll"},
     {}},
    {"EdB, module that does not load",
     2,
     [](ModuleFolder& f) { f.MakeUnloadable("ZR2DEdit"); },
     false,
     {"Cannot load module ZR2DEdit.dll"},
     {"ZR2DAnnotate", "ZRTEXT", "ZR2DLT"}},
    {"EdB, optional module missing",
     2,
     [](ModuleFolder& f) { f.Remove("OstrelDocumentConverter"); },
     true,
     {"Incorrect Version of OstrelDocumentConverter.dll"},
     {"ZR2DAnnotate", "ZRTEXT", "ZR2DLT", "ZR2DEdit", "ZRBOM"}},
    {"EdH, optional module unloadable",
     256,
     [](ModuleFolder& f) { f.MakeUnloadable("OstrelDocumentConverter"); },
     true,
     {"Cannot load module OstrelDocumentConverter.dll"},
     {"ZR3DObjects", "ZR2DAnnotate", "ZRTEXT", "ZR2DLT", "ZR2DEdit", "ZRBOM", "ZR3DSE", "ZR3DEdit"}},
    {"fallback, failures are skipped",
     1151,
     [](ModuleFolder& f) {
         // ZR2DLT is required in EdA, yet in the fallback edition its loss only costs a box. The
         // two boxes follow the loading order, ZR2DLT before ZR3DSE.
         f.Remove("ZR2DLT");
         f.ReplaceWith("ZR3DSE", WRONG_VERSION_MODULE);
     },
     true,
     {"Incorrect Version of ZR2DLT.dll", "Incorrect Version of ZR3DSE.dll"},
     {"ZR3DObjects", "ZR2DAnnotate", "ZRTEXT", "ZR2DEdit", "ZRBOM", "ZR3DEdit", "OstrelDocumentConverter"}},
};

class LoadKernelModulesTest : public testing::TestWithParam<LoadCase> {};

TEST_P(LoadKernelModulesTest, ReportsFailuresAndStopsOnlyWhenTheyAreFatal) {
    const LoadCase& c = GetParam();
    ModuleFolder folder;
    c.change(folder);
    // Installed before loading so that the error boxes are recorded here. The cast below relies on
    // the service being this very type.
    platform::ScopedUserInteraction scope(std::make_unique<platform::ScriptedUserInteraction>());
    const ModuleLoadResult result = LoadKernelModules(c.edition, "Ostrel", folder.Folder());
    EXPECT_EQ(result.succeeded, c.succeeds) << c.label;
    EXPECT_EQ(result.loaded, c.loaded) << c.label;
    QStringList boxes;
    for (const auto& request : static_cast<platform::ScriptedUserInteraction&>(scope.Service()).Asked()) {
        boxes << request.text;
        EXPECT_EQ(request.caption, "Ostrel");
        EXPECT_EQ(request.icon, platform::MessageIcon::Error);
    }
    EXPECT_EQ(boxes, c.boxes) << c.label;
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadKernelModulesTest, testing::ValuesIn(kLoadCases),
                         [](const testing::TestParamInfo<LoadCase>& info) {
                             // GoogleTest allows no spaces or commas in test names, so "EdA, all
                             // present" becomes "EdAallpresent". Labels must still differ once
                             // reduced this way, because duplicate names are rejected.
                             std::string name;
                             for (char c : std::string(info.param.label))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     name += c;
                             return name;
                         });

// Uses the real program folder instead of a damaged copy. A library that does not exist counts as
// a failed check.
TEST(CheckModuleVersion, KernelLibraryOfTheProgramFolderPasses) {
    EXPECT_TRUE(CheckModuleVersion(kKernelLibrary, platform::ProgramFolder()));
    EXPECT_FALSE(CheckModuleVersion("no-such-library", platform::ProgramFolder()));
}

} // namespace
