/*
 * Finds macro files by name and turns their text into command ids. FindMacro gives a path,
 * ReadMacroFile loads the file within a size limit, and ParseMacro checks it line by line, so a
 * macro comes out whole or not at all. Names that IsMacroName refuses are neither listed nor
 * looked up.
 */
#include "kernel_api/macro_files.h"

#include "platform/core/program_folder.h"
#include "platform/core/registry.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kExtension = QStringLiteral(".zrmacro");
constexpr qint64 kMaxFileSize = 1 << 20;
constexpr unsigned kMaxCommandId = 0xFFFF;

// A null error means the caller does not want the reason.
bool Fail(QString* error, const QString& why) {
    if (error)
        *error = why;
    return false;
}

// A macro's name stands for one file in a folder: no folder parts, no hidden files.
bool IsMacroName(const QString& name) {
    return !name.isEmpty() && !name.startsWith(QLatin1Char('.')) && !name.contains(QLatin1Char('/')) &&
           !name.contains(QLatin1Char('\\'));
}

} // namespace

std::optional<MacroFile> ParseMacro(const QString& name, const QByteArray& bytes, QString* error) {
    QList<QByteArray> lines = bytes.split('\n');
    // Trimming also drops the carriage return that split leaves on files with CRLF line ends.
    for (QByteArray& line : lines)
        line = line.trimmed();
    MacroFile macro{name, {}};
    auto fail = [&](int line, const char* why) {
        Fail(error, QStringLiteral("line %1: %2").arg(line).arg(QString::fromLatin1(why)));
        return std::nullopt;
    };
    // The size test comes first because lines[1] is read below; empty input splits into one empty
    // line and fails here.
    if (lines.size() < 2 || lines[0] != "OSTREL-MACRO")
        return fail(1, "not a macro file (no OSTREL-MACRO)");
    if (lines[1] != "version 1")
        return fail(2, "not version 1");
    bool ended = false;
    for (int i = 2; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        // Blank lines and # lines are still let through after the end, but a second "end" is an
        // error, as this test comes before the one for it.
        if (ended)
            return fail(i + 1, "text after end");
        if (line == "end") {
            ended = true;
            continue;
        }
        const QList<QByteArray> words = line.simplified().split(' ');
        bool ok = false;
        // Unless there are exactly two words, ok stays false, so "command" and "command 5 6" both
        // fail. "command 0" converts well and is refused by the id test.
        const unsigned id = words.size() == 2 ? words[1].toUInt(&ok) : 0;
        if (words[0] != "command" || !ok || id == 0 || id > kMaxCommandId)
            return fail(i + 1, "expected \"command <id>\" with an id from 1 to 65535");
        macro.commands.push_back(id);
    }
    if (!ended)
        return fail(int(lines.size()), "no end (the file is cut)");
    return macro;
}

std::optional<MacroFile> ReadMacroFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Fail(error, file.errorString());
        return std::nullopt;
    }
    // The limit is 1048576 bytes, and a file of exactly that size is still read.
    if (file.size() > kMaxFileSize) {
        Fail(error, QStringLiteral("larger than 1 MB"));
        return std::nullopt;
    }
    return ParseMacro(QFileInfo(path).completeBaseName(), file.readAll(), error);
}

QStringList MacroFolders() {
    return {platform::UserDataFolder() + QStringLiteral("/Macros"),
            platform::AppendProgramPath(QStringLiteral("Macros"))};
}

QStringList ListMacros() {
    QStringList names;
    for (const QString& folder : MacroFolders())
        for (const QFileInfo& file : QDir(folder).entryInfoList({QLatin1Char('*') + kExtension}, QDir::Files))
            if (IsMacroName(file.completeBaseName()) && !names.contains(file.completeBaseName()))
                names << file.completeBaseName();
    // Only the order ignores case: names that differ just in case are both listed, since the
    // duplicate test above is exact.
    std::sort(names.begin(), names.end(),
              [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
    return names;
}

QString FindMacro(const QString& name) {
    if (!IsMacroName(name))
        return {};
    for (const QString& folder : MacroFolders())
        if (const QFileInfo file(folder + QLatin1Char('/') + name + kExtension); file.isFile())
            return file.filePath();
    return {};
}
