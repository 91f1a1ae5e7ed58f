/*
 * Runs the translator application in process and judges it by exit status, by the files it leaves
 * and by what its two drivers were handed. The fixture points TMPDIR at a folder of its own and
 * replaces the IGES import and export with lambdas, so no IGES file is opened by them. A test
 * writes a parameter file, and for an export a transmit file, then calls run() and looks at the
 * folder. Modeller sessions are started and stopped inside the helpers that write or count bodies,
 * so these belong before or after a run, not within one.
 */
#include "param_file_builder.h"
#include "parameter_file.h"
#include "parasolid_session.h"
#include "progress.h"
#include "resource_ids.h"
#include "temp_dir.h"
#include "temp_folder.h"
#include "translator_app.h"

#include <modeller/pk.h>

#include <gtest/gtest.h>

#include <QApplication>
#include <QProgressBar>

#include <cstdlib>
#include <set>
#include <sys/stat.h>

namespace iges {
namespace {

namespace fs = std::filesystem;
using testing::ParamFileBuilder;
using testing::ReadFile;
using testing::TempDir;
using testing::WriteFile;

// A body of a single point, which is enough where only the number of bodies matters. It needs a
// running session, which in the import tests is the application's, since the driver calls it
// during the run.
PK_BODY_t minimumBody(double x) {
    PK_POINT_sf_t sf{{{x, 0, 0}}};
    PK_POINT_t point = 0;
    PK_BODY_t body = 0;
    EXPECT_EQ(PK_POINT_create(&sf, &point), PK_ERROR_no_errors);
    EXPECT_EQ(PK_POINT_make_minimum_body(point, &body), PK_ERROR_no_errors);
    return body;
}

// The bodies stand at x = 0, 1, 2 and so on; partOf(0) gives a part without bodies and makes no
// modeller call.
IGES_PART partOf(int bodies) {
    IGES_PART part;
    for (int i = 0; i < bodies; ++i)
        part.bodies.push_back(minimumBody(i));
    return part;
}

// The parameter file of an import or export, with the fields after the direction as the caller
// writes them.
std::string parameters(std::int16_t direction, std::int32_t hasBodies, std::uint8_t showProgress = 0) {
    // The order of the calls is the layout of the file. The 2 is the units code that the export
    // driver later finds in its options.
    ParamFileBuilder file;
    file.head(u"/work/Part.igs", direction).number(showProgress).number<std::int32_t>(2).number(hasBodies);
    return file.bytes();
}

class Translator : public ::testing::Test {
protected:
    void SetUp() override {
        // Set before the folder is asked for, so that a folder chosen by TMPDIR lies inside dir
        // and is removed with it.
        ASSERT_EQ(::setenv("TMPDIR", dir.path().c_str(), 1), 0);
        folder = PrivateTempFolder();
        // The lambda looks up firstParts and secondParts when it is called, so a test can replace
        // them after SetUp. The two drivers report success in opposite ways: the import by 1, with
        // 0 as failure, the export by 0.
        drivers.importIges = [this](const std::u16string& path, IGES_OPTIONS*, IgesPartArray& first,
                                    IgesPartArray& second) {
            ++imports;
            igesPath = path;
            first = firstParts();
            second = secondParts();
            return 1;
        };
        drivers.exportIges = [this](const std::u16string& path, int count, const PK_BODY_t*,
                                    IGES_OPTIONS* options) {
            ++exports;
            igesPath = path;
            exportedBodies = count;
            unitsCode = options->unitsCode;
            return 0;
        };
    }
    void TearDown() override { ::unsetenv("TMPDIR"); }

    // Each call builds a new application. InitInstance does the whole job and is expected to
    // return false whether the job succeeded or not, so the outcome is read from ExitStatus.
    int run(std::string programFolder = ProgramFolder()) {
        CSTEP_EXEApp app(std::move(programFolder), drivers);
        EXPECT_FALSE(app.InitInstance());
        return app.ExitStatus();
    }
    void writeParameters(const std::string& bytes) { WriteFile(folder + kParameterFileName, bytes); }
    // A set, so that comparisons do not depend on the order in which the directory is listed. The
    // parameter file is left out because it is the test's input.
    std::set<std::string> files() const {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder))
            names.insert(entry.path().filename().string());
        names.erase(kParameterFileName);
        return names;
    }
    // Bodies in a transmit file, read back in a session of its own.
    static int bodiesIn(const std::string& key) {
        // Gives -1 for a file that cannot be received, which keeps it apart from a readable file
        // of 0 bodies.
        StartParasolidSession();
        int count = -1;
        PK_PART_t* parts = nullptr;
        PK_PART_receive_o_t options;
        if (PK_PART_receive(key.c_str(), &options, &count, &parts) != PK_ERROR_no_errors)
            count = -1;
        PK_MEMORY_free(parts);
        PK_SESSION_stop();
        return count;
    }
    void writeExportBodies(int count) {
        StartParasolidSession();
        std::vector<PK_BODY_t> bodies = partOf(count).bodies;
        PK_PART_transmit_o_t options;
        const std::string key = folder + kExportBodiesKey;
        ASSERT_EQ(PK_PART_transmit(count, bodies.data(), key.c_str(), &options), PK_ERROR_no_errors);
        // The bodies end with this session; the transmit file alone carries them into the run.
        PK_SESSION_stop();
    }

    TempDir dir;
    std::string folder;
    TranslatorDrivers drivers;
    std::function<IgesPartArray()> firstParts = [] { return IgesPartArray{partOf(1)}; };
    std::function<IgesPartArray()> secondParts = [] { return IgesPartArray{}; };
    int imports = 0;
    int exports = 0;
    std::u16string igesPath;
    // Starts at -1 so that a driver that was not called differs from one that was handed 0 bodies
    // or a units code of 0.
    int exportedBodies = -1;
    int unitsCode = -1;
};

TEST_F(Translator, ImportWritesOneTransmitFilePerPart) {
    firstParts = [] { return IgesPartArray{partOf(2), partOf(1), partOf(3), partOf(0)}; };
    secondParts = [] { return IgesPartArray{partOf(2)}; };
    writeParameters(parameters(kDirectionImport, 0));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(imports, 1);
    EXPECT_EQ(igesPath, u"/work/Part.igs");
    // The first part of the first list goes to the curve file, the later ones to files numbered by
    // their place in the list, and the second list to the inv files, counted from 0. So the third
    // part, with 3 bodies, is found in iges_import_2.
    const std::pair<const char*, int> expected[] = {
        {"iges_import_curve.xmt_txt", 2}, {"iges_import_1.xmt_txt", 1},     {"iges_import_2.xmt_txt", 3},
        {"iges_import_3.xmt_txt", 0},     {"iges_import_inv_0.xmt_txt", 2},
    };
    std::set<std::string> names;
    for (const auto& [name, bodies] : expected) {
        names.insert(name);
        EXPECT_EQ(bodiesIn(folder + name), bodies) << name;
    }
    EXPECT_EQ(files(), names);
}

TEST_F(Translator, AnImportReplacesEarlierResultsAndAFailedOneLeavesNone) {
    firstParts = [] { return IgesPartArray{partOf(1), partOf(1), partOf(1)}; };
    writeParameters(parameters(kDirectionImport, 0));
    // This run makes three parts and so writes nothing numbered 7. Overwriting alone would leave
    // the file there; it goes only if earlier results are deleted.
    WriteFile(folder + "iges_import_7.xmt_txt", "left from an earlier run");
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(files(), (std::set<std::string>{"iges_import_curve.xmt_txt", "iges_import_1.xmt_txt",
                                              "iges_import_2.xmt_txt"}));

    // The driver hands over a part and still reports failure. The part must not be written, and
    // the three files of the first run must be gone too.
    drivers.importIges = [](const std::u16string&, IGES_OPTIONS*, IgesPartArray& first, IgesPartArray&) {
        first = IgesPartArray{IGES_PART{}};
        return 0;
    };
    EXPECT_EQ(run(), 1);
    EXPECT_TRUE(files().empty());
}

TEST_F(Translator, AnImportWithoutCurvesStillWritesTheCurveFile) {
    firstParts = [] { return IgesPartArray{IGES_PART{}}; };
    writeParameters(parameters(kDirectionImport, 0));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(files(), std::set<std::string>{"iges_import_curve.xmt_txt"});
    // 0 and not -1: the file is a valid transmit file with nothing in it.
    EXPECT_EQ(bodiesIn(folder + "iges_import_curve.xmt_txt"), 0);
}

TEST_F(Translator, DirectionAndBodiesDecideWhatRuns) {
    struct Case {
        std::int16_t direction;
        std::int32_t hasBodies;
        int imports;
        int exports;
        int status;
        std::size_t files;
    };
    const Case cases[] = {
        {kDirectionImport, 0, 1, 0, 0, 1}, // an import needs no bodies
        {kDirectionExport, 0, 0, 0, 1, 0}, // an export without bodies writes nothing
        {2, 1, 0, 0, 1, 0},                // neither import nor export
        {-1, 0, 0, 0, 1, 0},
    };
    for (const Case& c : cases) {
        // Both counters start again for each case, so the expected numbers are those of one run.
        imports = exports = 0;
        writeParameters(parameters(c.direction, c.hasBodies));
        EXPECT_EQ(run(), c.status) << c.direction << " " << c.hasBodies;
        EXPECT_EQ(imports, c.imports) << c.direction << " " << c.hasBodies;
        EXPECT_EQ(exports, c.exports) << c.direction << " " << c.hasBodies;
        EXPECT_EQ(files().size(), c.files) << c.direction << " " << c.hasBodies;
        // Emptied for the next case, whose file count would otherwise include these. files()
        // returns a copy of the names, so removing while looping does not disturb the loop.
        for (const std::string& name : files())
            fs::remove(folder + name);
    }
}

TEST_F(Translator, ExportReceivesTheBodiesOfTheTransmitFile) {
    writeExportBodies(3);
    writeParameters(parameters(kDirectionExport, 1));
    EXPECT_EQ(run(), 0);
    EXPECT_EQ(exports, 1);
    EXPECT_EQ(exportedBodies, 3);
    EXPECT_EQ(unitsCode, 2);
    EXPECT_EQ(igesPath, u"/work/Part.igs");
}

TEST_F(Translator, AnExportThatWroteNothingFails) {
    // A code other than 0 from the export driver has to come out as exit status 1, although the
    // transmit file itself was good.
    drivers.exportIges = [](const std::u16string&, int, const PK_BODY_t*, IGES_OPTIONS*) {
        return kExportNoHealingLibrary;
    };
    writeExportBodies(1);
    writeParameters(parameters(kDirectionExport, 1));
    EXPECT_EQ(run(), 1);
}

TEST_F(Translator, BadTransmitFilesEndTheExport) {
    writeExportBodies(2);
    const std::string good = ReadFile(folder + "iges_export.xmt_txt");
    // The second case begins as a genuine transmit file and breaks off after two thirds, so a look
    // at its beginning would not reveal it.
    const std::pair<const char*, std::string> cases[] = {
        {"not ours", "hello, world\n"},
        {"cut short", good.substr(0, good.size() * 2 / 3)},
        {"empty", ""},
    };
    writeParameters(parameters(kDirectionExport, 1));
    for (const auto& [what, bytes] : cases) {
        WriteFile(folder + "iges_export.xmt_txt", bytes);
        EXPECT_EQ(run(), 1) << what;
        // The counter is not reset between the cases: one export in an early case would show in
        // the later ones as well.
        EXPECT_EQ(exports, 0) << what;
    }
    fs::remove(folder + "iges_export.xmt_txt");
    EXPECT_EQ(run(), 1) << "missing";
    EXPECT_EQ(exports, 0);
}

TEST_F(Translator, BadParameterFilesEndTheRunWithoutOutput) {
    const std::string good = parameters(kDirectionImport, 0);
    // Nothing at all, a good file cut after 7 and after 39 bytes, and a file that ends after the
    // numbers 0 and -4.
    const std::string cases[] = {"", good.substr(0, 7), good.substr(0, 39),
                                 ParamFileBuilder().number<std::int32_t>(0).number<std::int32_t>(-4).bytes()};
    for (const std::string& bytes : cases) {
        writeParameters(bytes);
        EXPECT_EQ(run(), 1);
    }
    fs::remove(folder + kParameterFileName);
    EXPECT_EQ(run(), 1) << "missing";
    EXPECT_EQ(imports, 0);
    EXPECT_TRUE(files().empty());
}

TEST_F(Translator, WithoutItsTextModuleTheRunEndsAtOnce) {
    writeParameters(parameters(kDirectionImport, 0));
    // An empty program folder has no text module. The parameter file is a good one, so the missing
    // module is the only thing that can end the run.
    TempDir program;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(run(program.path().string()), 1);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("Cannot load zriges_language.txt module"),
              std::string::npos);
    EXPECT_EQ(imports, 0);
    EXPECT_TRUE(files().empty());
}

TEST_F(Translator, RefusesASymbolicLinkAtItsFileNamesAndWritesNothing) {
    const std::string target = dir.file("precious");
    // The curve file is one this import would write, number 7 one it would only clear away, and
    // the parameter file one it reads.
    for (const char* name : {"iges_import_curve.xmt_txt", "iges_import_7.xmt_txt", kParameterFileName}) {
        WriteFile(target, "precious\n");
        writeParameters(parameters(kDirectionImport, 0));
        // For the parameter file this takes away the good file just written, making room for the
        // link. For the other two names there is normally nothing to remove.
        fs::remove(folder + name);
        fs::create_symlink(target, folder + name);
        EXPECT_EQ(run(), 1) << name;
        EXPECT_EQ(imports, 0) << name;
        EXPECT_EQ(ReadFile(target), "precious\n") << name;
        // exists follows the link to its target and so is true for the link itself; is_symlink
        // sorts that case out, leaving only a real curve file as a failure.
        EXPECT_FALSE(fs::exists(folder + "iges_import_curve.xmt_txt") &&
                     !fs::is_symlink(folder + "iges_import_curve.xmt_txt"));
        // Removes the link and not its target. Left in place, it would make the next round fail
        // for the old name instead of the new one.
        fs::remove(folder + name);
    }
}

TEST_F(Translator, RefusesATemporaryFolderOthersCanReach) {
    writeParameters(parameters(kDirectionImport, 0));
    ASSERT_EQ(::chmod(folder.c_str(), 0755), 0);
    EXPECT_EQ(run(), 1);
    // Private again, so that the second refusal can come only from the symbolic link and not from
    // the mode.
    ASSERT_EQ(::chmod(folder.c_str(), 0700), 0);

    const std::string moved = dir.file("elsewhere");
    fs::rename(folder, moved);
    // folder ends in a slash, which the name of a new link must not have, so the last character is
    // dropped.
    fs::create_directory_symlink(moved, folder.substr(0, folder.size() - 1));
    EXPECT_EQ(run(), 1);
    EXPECT_EQ(imports, 0);
}

TEST_F(Translator, ShowsTheProgressDialogWhenAsked) {
    // The last argument 0 keeps a platform that the environment already sets; otherwise the dialog
    // is drawn without a display.
    ASSERT_EQ(::setenv("QT_QPA_PLATFORM", "offscreen", 0), 0);
    bool barsDuringImport = false;
    // The dialog is there only while the import runs, so the driver itself looks for it: it moves
    // the entity bar to 10 of 10 and then searches the visible windows for a bar with that value.
    drivers.importIges = [&](const std::u16string&, IGES_OPTIONS*, IgesPartArray& first, IgesPartArray&) {
        RunProgress().SetEntityRange(10);
        RunProgress().SetEntityPos(10);
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* bar = window->findChild<QProgressBar*>(QString::number(IDC_PROGRESS_ENTITIES)))
                barsDuringImport = window->isVisible() && bar->value() == 10;
        first.push_back({});
        return 1;
    };
    writeParameters(parameters(kDirectionImport, 0, 1));
    EXPECT_EQ(run(), 0);
    EXPECT_TRUE(barsDuringImport);
    // Either the window is gone or it is hidden; both count as closed.
    EXPECT_TRUE(QApplication::topLevelWidgets().isEmpty() ||
                !QApplication::topLevelWidgets().first()->isVisible());
}

} // namespace
} // namespace iges
