/*
 * Builds a tree of MenuItem from the text form of a menu, or gives up at the first bad line with a
 * message that names it. parseMenuTemplate hands each line that holds an entry to parseLine, which
 * takes the depth from the indentation and lets parseEntry read the words through an EntryReader.
 * The item then moves into the list that a stack of open popups keeps for its depth, so line order
 * and indentation alone decide the nesting.
 */
#include "platform/ui/menu_template.h"

#include <QStringList>

#include <optional>

namespace ui {

namespace {

struct Line {
    int depth;
    MenuItem item;
};

// The words of one entry, read left to right; each reader takes what it reads off the front.
struct EntryReader {
    QStringView rest;

    static bool isBlank(QChar c) { return c == u' ' || (c >= u'\t' && c <= u'\r'); }

    // Matches a bare prefix: "popups" passes here too, and is turned down by the blanks() call
    // that parseEntry makes next.
    bool word(QLatin1StringView w) {
        if (!rest.startsWith(w))
            return false;
        rest = rest.mid(w.size());
        return true;
    }
    // One or more blanks.
    bool blanks() {
        qsizetype n = 0;
        while (n < rest.size() && isBlank(rest[n]))
            ++n;
        rest = rest.mid(n);
        return n > 0;
    }
    // Leaves `rest` as it was when no digit comes first, so parseEntry can try for an id that a
    // popup may omit.
    std::optional<unsigned> number() {
        qsizetype n = 0;
        while (n < rest.size() && rest[n] >= u'0' && rest[n] <= u'9')
            ++n;
        if (n == 0)
            return std::nullopt;
        const unsigned value = rest.first(n).toUInt();
        rest = rest.mid(n);
        return value;
    }
    // A text in double quotes: a backslash takes the next character as it is, "\t" is a tab.
    std::optional<QString> quoted() {
        if (!rest.startsWith(u'"'))
            return std::nullopt;
        QString text;
        for (qsizetype i = 1; i < rest.size(); ++i) {
            if (rest[i] == u'"') {
                rest = rest.mid(i + 1);
                return text;
            }
            if (rest[i] == u'\\') {
                // A backslash as the last character leaves the text unclosed, so the entry is
                // refused.
                if (++i == rest.size())
                    break;
                text += rest[i] == u't' ? QChar(u'\t') : rest[i];
            } else {
                text += rest[i];
            }
        }
        return std::nullopt;
    }
};

// `popup "text"`, `popup id "text"` or `item id "text"`.
std::optional<MenuItem> parseEntry(QStringView body) {
    EntryReader reader{body};
    const bool popup = reader.word(QLatin1StringView("popup"));
    if (!popup && !reader.word(QLatin1StringView("item")))
        return std::nullopt;
    if (!reader.blanks())
        return std::nullopt;
    std::optional<unsigned> id = reader.number();
    if (id && !reader.blanks())
        return std::nullopt;
    if (!id && !popup)
        return std::nullopt;
    std::optional<QString> text = reader.quoted();
    reader.blanks();
    if (!text || !reader.rest.isEmpty())
        return std::nullopt;
    return MenuItem{popup ? MenuItem::Kind::Popup : MenuItem::Kind::Command, id.value_or(0), *text, {}};
}

bool parseLine(const QString& raw, int number, Line& line, QString& error) {
    int spaces = 0;
    while (spaces < raw.size() && raw[spaces] == ' ')
        ++spaces;
    // Four spaces give depth 2; three are an error, not rounded down.
    if (spaces % 2 != 0) {
        error = QStringLiteral("line %1: indentation is not a multiple of two").arg(number);
        return false;
    }
    line.depth = spaces / 2;
    const QString body = raw.mid(spaces).trimmed();
    if (body == QLatin1String("separator")) {
        line.item.kind = MenuItem::Kind::Separator;
        return true;
    }
    if (std::optional<MenuItem> entry = parseEntry(body)) {
        line.item = std::move(*entry);
        return true;
    }
    error = QStringLiteral("line %1: not a menu entry: %2").arg(number).arg(body);
    return false;
}

} // namespace

std::optional<MenuTemplate> parseMenuTemplate(const QString& text, QString* error) {
    MenuTemplate result;
    // The chain of open popups: stack[d] holds the items of depth d.
    std::vector<std::vector<MenuItem>*> stack{&result.items};
    const QStringList lines = text.split(QLatin1Char('\n'));
    QString message;
    for (int i = 0; i < lines.size(); ++i) {
        const QString raw = QString(lines[i]).remove(QLatin1Char('\r'));
        // Skipped before parseLine sees them, so a '#' line may have any indentation; it still
        // counts in the line numbers of messages.
        if (raw.trimmed().isEmpty() || raw.trimmed().startsWith(QLatin1Char('#')))
            continue;
        Line line;
        if (!parseLine(raw, i + 1, line, message)) {
            if (error)
                *error = message;
            return std::nullopt;
        }
        // After a popup at depth 0 the stack has two lists: depth 1 goes into the popup, depth 2
        // is refused here.
        if (line.depth >= static_cast<int>(stack.size())) {
            if (error)
                *error = QStringLiteral("line %1: indented under an entry that is not a popup").arg(i + 1);
            return std::nullopt;
        }
        // Only ever shrinks, closing the popups deeper than this line. It must come before the
        // push_back below: that may reallocate the list and move its items, and pointers kept to
        // their child lists would dangle.
        stack.resize(line.depth + 1);
        auto* items = stack.back();
        items->push_back(std::move(line.item));
        if (items->back().kind == MenuItem::Kind::Popup)
            stack.push_back(&items->back().items);
    }
    return result;
}

} // namespace ui
