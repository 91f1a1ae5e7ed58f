/*
 * Builds the categories of commands a user can pick from and shows them on a page, from which a
 * command is dragged onto a bar. Each category is a title with a popup bar whose controls stand
 * for its commands; the bar is never shown here, it serves as the store the list is filled from.
 * BuildCommandCategories puts the categories together from the menu template and the user's
 * commands, and the page takes them over. Choosing a category refills the command list in the
 * order of its controls, and a drag turns the current row back into a control by that same order.
 */
#include "frame/customize_pages.h"

#include "frame/customize_texts.h"
#include "frame/user_commands.h"
#include "platform/core/texts.h"
#include "platform/ui/bar_customize.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QRegularExpression>
#include <QVBoxLayout>

#include <algorithm>
#include <set>

namespace {

constexpr unsigned kAllCommands = 9169, kBuiltInMenus = 9174, kNewMenu = 9162, kUserCommands = 41693;

// A menu entry's text as a list shows it: no mnemonic mark, no shortcut.
QString PlainText(const QString& text) {
    QString plain = text.section(QLatin1Char('\t'), 0, 0);
    // An ampersand goes unless another one follows it, so a doubled one leaves a single literal
    // mark: "&Open\tCtrl+O" becomes "Open", and "Cut && Paste" becomes "Cut & Paste".
    plain.remove(QRegularExpression(QStringLiteral("&(?!&)")));
    return plain;
}

// Flattens the menu tree depth first into one bar. The set is shared by the whole recursion, so a
// command found in several submenus is added once, where it comes first. Separators and entries
// with id 0 are left out; captions keep their marks and shortcuts.
void AddCommands(const std::vector<ui::MenuItem>& items, ui::CommandBar& to, std::set<unsigned>& seen) {
    for (const ui::MenuItem& item : items) {
        if (item.kind == ui::MenuItem::Kind::Popup)
            AddCommands(item.items, to, seen);
        else if (item.kind == ui::MenuItem::Kind::Command && item.id != 0 && seen.insert(item.id).second)
            to.addControl(ui::ControlType::Button, item.id)->setCaption(item.text);
    }
}

CustomizeCategory NewCategory(ui::CommandBars& bars, const QString& title) {
    return {title, bars.createPopup()};
}

// The list widget a command drags from: the line's control goes onto a bar.
class CommandList : public QListWidget {
public:
    explicit CommandList(const CZRCustomizeCommandsPage& page) : m_page(page) {
        setDragEnabled(true);
        setSelectionMode(QAbstractItemView::SingleSelection);
    }

protected:
    // Replaces the list's own item drag: what travels is the control behind the row. Without a
    // current row there is no control and no drag starts.
    void startDrag(Qt::DropActions) override {
        if (const ui::Control* c = m_page.ControlOf(currentRow()))
            ui::dragControl(this, {c, nullptr});
    }

private:
    const CZRCustomizeCommandsPage& m_page;
};

} // namespace

std::vector<CustomizeCategory> BuildMenuCategories(ui::CommandBars& bars, const ui::MenuTemplate& menu) {
    std::vector<CustomizeCategory> categories;
    for (const ui::MenuItem& popup : menu.items) {
        if (popup.kind != ui::MenuItem::Kind::Popup)
            continue;
        CustomizeCategory category = NewCategory(bars, PlainText(popup.text));
        // The set is new for each top-level menu: a command that stands in two menus is listed in
        // both categories, but once in each.
        std::set<unsigned> seen;
        AddCommands(popup.items, *category.controls, seen);
        categories.push_back(std::move(category));
    }
    return categories;
}

std::vector<CustomizeCategory> BuildCommandCategories(ui::CommandBars& bars, const ui::MenuTemplate& menu,
                                                      const CZRUserCommands* userCommands) {
    std::vector<CustomizeCategory> categories = BuildMenuCategories(bars, menu);

    CustomizeCategory all = NewCategory(bars, platform::LoadText(kAllCommands));
    // One set for the whole menu makes each command appear once here, and top-level commands that
    // belong to no popup are taken in too.
    std::set<unsigned> seen;
    AddCommands(menu.items, *all.controls, seen);
    // The bar is sorted by way of a copy: captions and ids are taken out first, since the controls
    // are removed before the bar is filled again in the order of the user's locale.
    std::vector<std::pair<QString, unsigned>> sorted;
    for (int i = 0; i < all.controls->controlCount(); ++i)
        sorted.emplace_back(PlainText(all.controls->control(i)->caption()), all.controls->control(i)->id());
    std::sort(sorted.begin(), sorted.end(),
              [](const auto& a, const auto& b) { return QString::localeAwareCompare(a.first, b.first) < 0; });
    all.controls->removeAllControls();
    for (const auto& [caption, id] : sorted)
        all.controls->addControl(ui::ControlType::Button, id)->setCaption(caption);
    categories.push_back(std::move(all));

    CustomizeCategory menus = NewCategory(bars, platform::LoadText(kBuiltInMenus));
    for (const ui::MenuItem& popup : menu.items)
        if (popup.kind == ui::MenuItem::Kind::Popup) {
            // Here a whole menu is one line: its popup control carries the complete submenu, so
            // dragging it brings all the entries along.
            ui::Control* c = menus.controls->addControl(ui::ControlType::Popup, 0);
            c->setCaption(popup.text);
            c->popupBar()->loadMenu(popup.items);
        }
    categories.push_back(std::move(menus));

    CustomizeCategory newMenu = NewCategory(bars, platform::LoadText(kNewMenu));
    newMenu.controls->addControl(ui::ControlType::Popup, 0)
        ->setCaption(platform::LoadText(customizetext::NewMenu));
    categories.push_back(std::move(newMenu));

    CustomizeCategory user = NewCategory(bars, platform::LoadText(kUserCommands));
    // Without user commands the category is still added, only empty.
    if (userCommands)
        for (const auto& [id, command] : userCommands->Commands())
            user.controls->insertControl(command->CreateControl(user.controls.get()));
    categories.push_back(std::move(user));
    return categories;
}

CZRCustomizeCommandsPage::CZRCustomizeCommandsPage(CZRCustomizeSheet&,
                                                   std::vector<CustomizeCategory> categories)
    : CZRCustomizePage(platform::LoadText(customizetext::CommandsPage)), m_list(std::move(categories)),
      m_categories(new QListWidget), m_commands(new CommandList(*this)) {
    m_categories->setObjectName(QString::number(kCategories));
    m_commands->setObjectName(QString::number(kCommands));
    auto* columns = new QHBoxLayout;
    auto* left = new QVBoxLayout;
    left->addWidget(new QLabel(platform::LoadText(customizetext::Categories)));
    left->addWidget(m_categories);
    auto* right = new QVBoxLayout;
    right->addWidget(new QLabel(platform::LoadText(customizetext::Commands)));
    right->addWidget(m_commands);
    columns->addLayout(left);
    columns->addLayout(right, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    auto* hint = new QLabel(platform::LoadText(customizetext::DragHint));
    hint->setWordWrap(true);
    layout->addWidget(hint);
    for (const CustomizeCategory& c : m_list)
        m_categories->addItem(c.title);
    connect(m_categories, &QListWidget::currentRowChanged, this, [this](int row) { ShowCategory(row); });
    // The signal is connected before this call because the change from no row to row 0 is what
    // fills the command list the first time.
    m_categories->setCurrentRow(0);
}

// Relies on ShowCategory adding one line per control in the same order. Gives null for a row of -1
// or no current category; the control still belongs to the category's bar.
const ui::Control* CZRCustomizeCommandsPage::ControlOf(int row) const {
    const int category = m_categories->currentRow();
    if (category < 0 || category >= static_cast<int>(m_list.size()))
        return nullptr;
    const ui::CommandBar& controls = *m_list[category].controls;
    return row >= 0 && row < controls.controlCount() ? controls.control(row) : nullptr;
}

void CZRCustomizeCommandsPage::ShowCategory(int index) {
    m_commands->clear();
    if (index < 0 || index >= static_cast<int>(m_list.size()))
        return;
    const ui::CommandBar& controls = *m_list[index].controls;
    for (int i = 0; i < controls.controlCount(); ++i) {
        const ui::Control* c = controls.control(i);
        auto* line = new QListWidgetItem(c->icon(), PlainText(c->caption()), m_commands);
        // The id cannot tell lines apart everywhere, since menu popups all have id 0; that is why
        // ControlOf goes by row.
        line->setData(Qt::UserRole, c->id());
    }
}
