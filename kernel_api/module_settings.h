#pragma once

#include <QString>

// The settings file of the running program: its name with ".ini", in the program folder.
QString GetModuleSettingsFilePath();
