#include "platform/ui/menu_template.h"

#include <QRegularExpression>
#include <QStringList>

namespace ui {

namespace {

struct Line {
    int depth;
    MenuItem item;
};

bool parseLine(const QString& raw, int number, Line& line, QString& error) {
    static const QRegularExpression popup(R"re(^popup\s+"((?:[^"\\]|\\.)*)"\s*$)re");
    static const QRegularExpression item(R"re(^item\s+(\d+)\s+"((?:[^"\\]|\\.)*)"\s*$)re");
    static const QRegularExpression popupWithId(R"re(^popup\s+(\d+)\s+"((?:[^"\\]|\\.)*)"\s*$)re");
    int spaces = 0;
    while (spaces < raw.size() && raw[spaces] == ' ')
        ++spaces;
    if (spaces % 2 != 0) {
        error = QStringLiteral("line %1: indentation is not a multiple of two").arg(number);
        return false;
    }
    line.depth = spaces / 2;
    const QString body = raw.mid(spaces).trimmed();
    const auto unescape = [](const QString& s) {
        QString out;
        for (int i = 0; i < s.size(); ++i) {
            if (s[i] == QLatin1Char('\\') && i + 1 < s.size()) {
                const QChar next = s[++i];
                out += next == QLatin1Char('t') ? QChar(QLatin1Char('\t')) : next;
            } else {
                out += s[i];
            }
        }
        return out;
    };
    if (body == QLatin1String("separator")) {
        line.item.kind = MenuItem::Kind::Separator;
        return true;
    }
    if (auto m = popup.match(body); m.hasMatch()) {
        line.item = {MenuItem::Kind::Popup, 0, unescape(m.captured(1)), {}};
        return true;
    }
    if (auto m = popupWithId.match(body); m.hasMatch()) {
        line.item = {MenuItem::Kind::Popup, m.captured(1).toUInt(), unescape(m.captured(2)), {}};
        return true;
    }
    if (auto m = item.match(body); m.hasMatch()) {
        line.item = {MenuItem::Kind::Command, m.captured(1).toUInt(), unescape(m.captured(2)), {}};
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
        if (raw.trimmed().isEmpty() || raw.trimmed().startsWith(QLatin1Char('#')))
            continue;
        Line line;
        if (!parseLine(raw, i + 1, line, message)) {
            if (error)
                *error = message;
            return std::nullopt;
        }
        if (line.depth >= static_cast<int>(stack.size())) {
            if (error)
                *error = QStringLiteral("line %1: indented under an entry that is not a popup").arg(i + 1);
            return std::nullopt;
        }
        stack.resize(line.depth + 1);
        auto* items = stack.back();
        items->push_back(std::move(line.item));
        if (items->back().kind == MenuItem::Kind::Popup)
            stack.push_back(&items->back().items);
    }
    return result;
}

} // namespace ui
