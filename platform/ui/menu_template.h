#pragma once
// A menu as the resource module holds it: popups with items (id, text) and separators.

#include <QString>

#include <optional>
#include <vector>

namespace ui {

struct MenuItem {
    enum class Kind { Command, Popup, Separator };
    Kind kind = Kind::Command;
    unsigned id = 0;
    QString text;
    std::vector<MenuItem> items; // of a popup
};

// Kernel menus derive from it to carry more than their entries.
struct MenuTemplate {
    MenuTemplate(std::vector<MenuItem> entries = {}) : items(std::move(entries)) {}
    virtual ~MenuTemplate() = default;
    MenuTemplate(const MenuTemplate&) = default;
    MenuTemplate(MenuTemplate&&) = default;
    MenuTemplate& operator=(const MenuTemplate&) = default;
    MenuTemplate& operator=(MenuTemplate&&) = default;

    std::vector<MenuItem> items; // the top-level entries
};

// Reads the text form: one entry a line, nesting by indentation of two spaces:
//   popup "&File"            a popup; its items follow, indented
//   item 57601 "&New"        a command
//   separator
// Lines starting with '#' and empty lines are skipped. Null with a message on bad input.
std::optional<MenuTemplate> parseMenuTemplate(const QString& text, QString* error = nullptr);

} // namespace ui
