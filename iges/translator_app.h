#pragma once

// The translator's one run: read the caller's parameter file from the private temporary folder,
// start the modeller, import or export, hand back the results, stop the modeller.

#include "export_driver.h"
#include "import_driver.h"
#include "program_folder.h"

#include <functional>
#include <string>

namespace iges {

struct TranslatorDrivers {
    std::function<decltype(ImportIges)> importIges = ImportIges;
    std::function<decltype(ExportIges)> exportIges = ExportIges;
};

class CSTEP_EXEApp {
public:
    explicit CSTEP_EXEApp(std::string programFolder = ProgramFolder(), TranslatorDrivers drivers = {});

    // Does the whole run; false always, as there is no event loop to enter afterwards.
    bool InitInstance();
    // 0 when the run wrote its output, 1 otherwise.
    int ExitStatus() const { return wroteOutput_ ? 0 : 1; }

private:
    bool run();

    std::string programFolder_;
    TranslatorDrivers drivers_;
    bool wroteOutput_ = false;
};

} // namespace iges
