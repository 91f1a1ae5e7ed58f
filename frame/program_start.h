#pragma once
// Starting a program of a user command: by an argument list, never through a shell, so what the
// arguments hold reaches the program as text.

#include <QString>
#include <QStringList>

// The arguments text as a list: blanks separate arguments, double quotes keep blanks inside
// one, and three double quotes in a row stand for one double quote (the rule of
// QProcess::splitCommand). An empty or blank text gives no argument.
QStringList SplitProgramArguments(const QString& arguments);

enum class ProgramStart { Started, NotExecutable, FailedToStart, Quitting };

// Starts the program with the arguments. With wait, the main window is disabled until the
// program ends (it is enabled again however the wait ends) while the window system's messages
// go on; a wait that the application's quitting cuts short gives Quitting and leaves the
// program running.
ProgramStart StartProgram(const QString& program, const QStringList& arguments, bool wait);
