#pragma once

#include <QString>

// The shell's commands to a running program: "[open(\"path\")]", "[print(\"path\")]" and
// "[printto(\"path\")]".
enum class DdeVerb { None, Open, Print, PrintTo };

struct DdeCommand {
    DdeVerb verb = DdeVerb::None;
    QString path; // empty when the command names none
};

// The verb by its prefix (case-sensitive, in the order open, print, printto) and the text after
// the prefix up to the next double quote; without a closing quote the path stays empty.
DdeCommand ParseDdeCommand(const QString& command);

// Commands that come from outside the process are taken only whole: a known prefix, a path of at
// most kMaxDdePathLength characters without quotes or control characters, then "\")]".
inline constexpr qsizetype kMaxDdePathLength = 4096;
bool IsWellFormedDdeCommand(const QString& command);

// The command that opens (or prints) `path`.
QString MakeDdeCommand(DdeVerb verb, const QString& path);
