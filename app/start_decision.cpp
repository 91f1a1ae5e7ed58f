/*
 * Turns facts found by start-up into plain return values and changes nothing itself.
 */
#include "app/start_decision.h"

namespace {
constexpr char kHelpFileName[] = "/ostrel.chm";
constexpr char kFloppyDrives[] = "aAbB";
} // namespace

StartAction DecideStartAction(int startPageOption, int pdmMode,
                              platform::CommandLineInfo::ShellCommand command, RecoveryOutcome recovery) {
    using Info = platform::CommandLineInfo;
    bool startPage = startPageOption != 0 && command == Info::FileNew;
    bool shell = true;
    // Both flags fall together, so after recovery the result is {false, false, ...}.
    if (recovery.restarted || recovery.restoredAny)
        startPage = shell = false;
    // Only the page is dropped: a new-file start in mode 2 still gives {false, true, FileNothing}.
    if (pdmMode == 2)
        startPage = false;
    if (startPage)
        return {true, false, Info::FileNothing};
    return {false, shell, command == Info::FileNew ? Info::FileNothing : command};
}

HelpPathUse UseHelpPath(const QString& helpPath) {
    // front() needs a non-empty string, so the test for an empty path must come first.
    if (helpPath.isEmpty() || QString(kFloppyDrives).contains(helpPath.front()))
        return {};
    return {true, helpPath + QLatin1String(kHelpFileName)};
}

QString PathWithHelpFolder(const QString& path, const QString& helpFolder) {
    // The list separator of this system's PATH.
    return path.isEmpty() ? helpFolder : path + ':' + helpFolder;
}
