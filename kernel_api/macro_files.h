#pragma once
// Macros as files of their own (kernel_api/MACRO_FORMAT.md): a named list of commands that run
// one after another. They live in the user's "Macros" folder and in the program folder's.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

struct MacroFile {
    QString name; // the file's name without ".zrmacro"
    std::vector<unsigned> commands;
};

// The file's macro, or why it is none (`error`).
std::optional<MacroFile> ReadMacroFile(const QString& path, QString* error = nullptr);
// The same over a file's bytes.
std::optional<MacroFile> ParseMacro(const QString& name, const QByteArray& bytes, QString* error = nullptr);

// The folders macros are looked up in, the user's first.
QStringList MacroFolders();
// The names of the macros of every folder, sorted, each once (the user's file of a name hides
// the program folder's).
QStringList ListMacros();
// The path of the macro of that name, empty when there is none.
QString FindMacro(const QString& name);
