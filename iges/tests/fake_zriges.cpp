// Stands in for zriges in the caller script's test: reads the parameter file as zriges does, tells
// what it found, and for an import writes one result file.
#include "parameter_file.h"
#include "temp_folder.h"
#include "text_convert.h"

#include <fstream>
#include <iostream>

int main() {
    using namespace iges;
    const std::string folder = PrivateTempFolder();
    const ParameterFile p = ReadParameterFile(folder + kParameterFileName);
    std::cout << "path=" << Utf16ToUtf8(p.igesPath) << "\ndirection=" << p.direction
              << "\nhasBodies=" << p.hasBodies << "\nunits=" << p.options.unitsCode
              << "\nfitting=" << p.options.allowSurfaceFitting
              << "\nstartText=" << Utf16ToUtf8(p.options.startText) << "\n";
    if (p.direction == kDirectionImport)
        std::ofstream(folder + "iges_import_curve.xmt_txt") << "curves\n";
    else
        std::cout << "bodies=" << std::ifstream(folder + "iges_export.xmt_txt").rdbuf() << "\n";
    return 0;
}
