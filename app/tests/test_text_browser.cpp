// A text browser library for the tests: it logs each call, and its "Browse" raises a fault for
// the arguments 13 (with a message) and 14 (without one).
#include "app/text_browser_library.h"
#include "kernel_api/kernel_version.h"
#include "platform/core/file_version.h"

#include <stdexcept>
#include <string>

OSTREL_EXPORT_FILE_VERSION(kernel::kVersionMajor, kernel::kVersionMinor, kernel::kVersionBuild, 0);

namespace {
std::string g_log;
}

#define EXPORT extern "C" __attribute__((visibility("default")))

EXPORT const char* TestBrowserLog() {
    return g_log.c_str();
}

EXPORT void Browse(int argument) {
    g_log += "Browse " + std::to_string(argument) + ";";
    if (argument == 13)
        throw std::runtime_error("boom");
    if (argument == 14)
        throw 14;
}

EXPORT void RegistrerCreateEnhMetafileCallback(CreateEnhMetafileCallbackFn callback) {
    g_log += callback ? "Callback;" : "No callback;";
}

EXPORT void SetEdit(int value) {
    g_log += "SetEdit " + std::to_string(value) + ";";
}

EXPORT void WriteProfile() {
    g_log += "WriteProfile;";
}
