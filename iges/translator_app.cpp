/*
 * Carries out one translation from start to finish and turns its outcome into an exit status.
 * InitInstance wraps run, which loads the resources, checks the temporary folder for links, starts
 * the modeller and reads the parameter file, then takes the export or the import branch. Each
 * early return reports false, and guard objects undo what was set up, in reverse order.
 */
#include "translator_app.h"

#include "import_results.h"
#include "message_box.h"
#include "parameter_file.h"
#include "parasolid_session.h"
#include "progress_dialog.h"
#include "resource_module.h"
#include "temp_folder.h"

#include <modeller/pk_memory.h>
#include <modeller/pk_part.h>
#include <modeller/pk_session.h>

#include <filesystem>
#include <memory>

namespace iges {

namespace {

namespace fs = std::filesystem;

// What the caller and the translator write in the temporary folder: a symbolic link planted at
// one of these names is never followed.
bool isFixedName(const std::string& name) {
    return name == kParameterFileName || name == "iges_export.xmt_txt" || IsImportResultName(name);
}

// The first fixed name in the folder that is a symbolic link, or empty.
std::string plantedLink(const std::string& folder) {
    // is_symlink looks at the entry itself, not at its target, so a dangling link is found as
    // well.
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, error))
        if (isFixedName(entry.path().filename().string()) && entry.is_symlink(error))
            return entry.path().string();
    return {};
}

// Stops the modeller however the run ends, so that a later run in the process starts afresh.
struct SessionGuard {
    SessionGuard() { StartParasolidSession(); }
    ~SessionGuard() { PK_SESSION_stop(); }
};

// Owns the array of tags that the modeller allocates. It must be declared after SessionGuard, so
// that the memory is given back before the session stops.
struct ReceivedBodies {
    int count = 0;
    PK_PART_t* tags = nullptr;
    ~ReceivedBodies() { PK_MEMORY_free(tags); }
};

// Registers a plain pointer to a dialog local to run; clearing it on every way out keeps the
// pointer from outliving the dialog.
struct RunProgressGuard {
    explicit RunProgressGuard(Progress& progress) { SetRunProgress(&progress); }
    ~RunProgressGuard() { SetRunProgress(nullptr); }
};

bool receiveExportBodies(const std::string& tempFolder, ReceivedBodies& bodies) {
    // The names are appended without a separator, so the folder must already end in one.
    const std::string key = tempFolder + kExportBodiesKey;
    PK_PART_receive_o_t options;
    options.o_t_version = 4;
    options.transmit_format = PK_transmit_format_text_c;
    options.receive_user_fields = PK_LOGICAL_false;
    options.receive_version = PK_receive_version_compatible_c;
    const PK_ERROR_code_t error = PK_PART_receive(key.c_str(), &options, &bodies.count, &bodies.tags);
    if (error != PK_ERROR_no_errors)
        MessageBox("cannot receive the bodies to export from " + key + " (modeller error " +
                   std::to_string(error) + ")");
    return error == PK_ERROR_no_errors;
}

} // namespace

CSTEP_EXEApp::CSTEP_EXEApp(std::string programFolder, TranslatorDrivers drivers)
    : programFolder_(std::move(programFolder)), drivers_(std::move(drivers)) {}

bool CSTEP_EXEApp::InitInstance() {
    // By the time the message is shown, unwinding has run the guards, so the modeller is already
    // stopped.
    try {
        wroteOutput_ = run();
    } catch (const std::exception& error) {
        MessageBox(error.what());
        wroteOutput_ = false;
    }
    return false;
}

bool CSTEP_EXEApp::run() {
    const std::optional<ResourceModule> resources =
        ResourceModule::Load(programFolder_ + "/" + kResourceModuleName);
    if (!resources) {
        MessageBox(std::string("Cannot load ") + kResourceModuleName + " module");
        return false;
    }
    const std::string tempFolder = PrivateTempFolder();
    // Must come before the first read or write in the folder, since those would follow a link.
    if (const std::string link = plantedLink(tempFolder); !link.empty()) {
        MessageBox("refusing to follow the symbolic link " + link);
        return false;
    }
    SessionGuard session;

    ParameterFile parameters = ReadParameterFile(tempFolder + kParameterFileName);
    const bool exporting = parameters.direction == kDirectionExport;
    // Anything but the two known directions is refused here, so below this point "not exporting"
    // means an import.
    if (!exporting && parameters.direction != kDirectionImport) {
        MessageBox("the parameter file asks for direction " + std::to_string(parameters.direction) +
                   ", neither an import (1) nor an export (0)");
        return false;
    }
    // Stays empty for an import, which neither looks at hasBodies nor receives anything.
    ReceivedBodies bodies;
    if (exporting && parameters.hasBodies == 0) {
        MessageBox("the parameter file asks for an export without bodies");
        return false;
    }
    if (exporting && !receiveExportBodies(tempFolder, bodies))
        return false;

    ProgressDialog progress(*resources);
    // Declared after the dialog so that it is destroyed first.
    RunProgressGuard progressGuard(progress);
    if (parameters.showProgress != 0)
        progress.Show();

    // The drivers signal success in opposite ways: the export returns 0 for it, the import below
    // anything but 0.
    if (exporting)
        return drivers_.exportIges(parameters.igesPath, bodies.count, bodies.tags, &parameters.options) == 0;
    // The caller takes whatever result files it finds: none may be left from an earlier run, and a
    // failed import leaves none.
    RemoveImportResults(tempFolder);
    IgesPartArray first;
    IgesPartArray second;
    const bool imported = drivers_.importIges(parameters.igesPath, &parameters.options, first, second) != 0;
    // An import that yields no parts in `first` counts as failed; `second` may be empty. Since
    // transmitting can fail after writing some files, the results are removed again below.
    if (imported && !first.empty() && TransmitImportResults(tempFolder, first, second))
        return true;
    RemoveImportResults(tempFolder);
    return false;
}

} // namespace iges
