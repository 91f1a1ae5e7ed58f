/*
 * Reads and writes the shell's bracketed commands from one table of prefixes. The strict check
 * parses a command, builds it anew from the result and compares the two.
 */
#include "app/dde_command.h"

#include <array>
#include <utility>

namespace {

// Each prefix ends in the path's opening quote.
constexpr std::array<std::pair<DdeVerb, const char*>, 3> kPrefixes{{
    {DdeVerb::Open, "[open(\""},
    {DdeVerb::Print, "[print(\""},
    {DdeVerb::PrintTo, "[printto(\""},
}};
constexpr char kClosing[] = "\")]";

const char* PrefixOf(DdeVerb verb) {
    for (const auto& [known, prefix] : kPrefixes)
        if (known == verb)
            return prefix;
    return nullptr;
}

bool HasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control)
            return true;
    return false;
}

} // namespace

DdeCommand ParseDdeCommand(const QString& command) {
    for (const auto& [verb, prefix] : kPrefixes) {
        // No prefix begins another, as "(" follows each verb, so the first match is the only one.
        const QLatin1String start(prefix);
        if (!command.startsWith(start))
            continue;
        DdeCommand result{verb, {}};
        const qsizetype closing = command.indexOf('"', start.size());
        if (closing >= 0)
            result.path = command.mid(start.size(), closing - start.size());
        return result;
    }
    return {};
}

bool IsWellFormedDdeCommand(const QString& command) {
    const DdeCommand parsed = ParseDdeCommand(command);
    if (parsed.verb == DdeVerb::None || parsed.path.isEmpty() || parsed.path.size() > kMaxDdePathLength ||
        HasControlCharacter(parsed.path))
        return false;
    // Rebuilding catches what the parser passes over: [open("a")]x yields the path a, but the
    // rebuilt text lacks the final x, so the command is refused. A missing closing quote was
    // already refused as an empty path.
    return command == MakeDdeCommand(parsed.verb, parsed.path);
}

QString MakeDdeCommand(DdeVerb verb, const QString& path) {
    const char* prefix = PrefixOf(verb);
    return prefix ? QLatin1String(prefix) + path + QLatin1String(kClosing) : QString();
}
