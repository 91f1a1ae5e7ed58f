/*
 * Keeps a list of tabs beside a Qt tab strip and shows the controls whose category equals the
 * selected tab's caption. The list and selected_ are the truth; syncStrip copies visibility and
 * the current tab from them into the strip. Changes to the strip made by code run with its signals
 * blocked, so they do not come back as user actions. Adding, removing or moving a tab must
 * therefore change the list, the strip and selected_ together. When the selection or the set of
 * tabs shrinks or changes, updateTabs marks the controls again before the strip is synchronised.
 */
#include "platform/ui/tab_tool_bar.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <QToolBar>
#include <QVBoxLayout>
#include <QWidgetAction>

#include <algorithm>

namespace ui {

namespace {

// Qt lays every tab out again on each insert. A strip not shown yet measures nothing while a tab
// goes in, and lays its tabs out with their real sizes once, when it is next read or shown.
class CategoryStrip : public QTabBar {
public:
    using QTabBar::QTabBar;
    void insertCategoryTab(int index, const QString& caption) {
        if (isVisible()) {
            insertTab(index, caption);
            return;
        }
        measuring_ = false;
        insertTab(index, caption);
        measuring_ = true;
        setTabText(index, caption); // the layout made without sizes is stale now
    }

protected:
    QSize tabSizeHint(int index) const override { return measuring_ ? QTabBar::tabSizeHint(index) : QSize(); }
    QSize minimumTabSizeHint(int index) const override {
        return measuring_ ? QTabBar::minimumTabSizeHint(index) : QSize();
    }

private:
    bool measuring_ = true;
};

} // namespace

TabToolBar::TabToolBar(CommandBars* owner, unsigned barId) : CommandBar(owner, Kind::ToolBar, barId) {
    QToolBar* outer = toolBar();
    // The strip stands over a toolbar of its own that holds the controls; the outer bar docks.
    auto* panel = new QWidget;
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    tabBar_ = new CategoryStrip(panel);
    tabBar_->setDrawBase(false);
    tabBar_->setExpanding(false);
    tabBar_->setDocumentMode(true);
    auto* buttons = new QToolBar(panel);
    buttons->setObjectName(QStringLiteral("buttons%1").arg(barId));
    layout->addWidget(tabBar_, 0, Qt::AlignLeft);
    layout->addWidget(buttons);
    auto* holder = new QWidgetAction(outer);
    holder->setDefaultWidget(panel);
    outer->addAction(holder);
    // Turning the outer bar would otherwise leave the inner one, which holds the controls, in its
    // old direction.
    QObject::connect(outer, &QToolBar::orientationChanged, buttons, &QToolBar::setOrientation);
    setControlHost(buttons);
    QObject::connect(tabBar_, &QTabBar::tabBarClicked, tabBar_, [this](int index) {
        // Qt reports -1 for a click beside the tabs, which must not clear the selection. The
        // choice goes through the virtual setSelectedItem, and the strip is then set from
        // selected_, whatever the derived bar decided.
        if (index >= 0 && index < tabCount())
            setSelectedItem(index);
        syncStrip();
    });
    // This serves tabs dragged by the user; moveTab blocks the signal and calls onTabMoved itself,
    // so the list is reordered once either way.
    QObject::connect(tabBar_, &QTabBar::tabMoved, tabBar_,
                     [this](int from, int to) { onTabMoved(from, to); });
}

TabToolBar::~TabToolBar() = default;

void TabToolBar::addCategoryControls(const QString& caption, const std::vector<unsigned>& ids) {
    bool group = false;
    for (unsigned id : ids) {
        if (id == 0) {
            // The zero is remembered until the next real id: {5, 0, 6} gives two controls, the
            // second beginning a group. A zero at the end has no effect.
            group = true;
            continue;
        }
        // Its category is known before it is placed: a hidden tab's button is never made.
        std::shared_ptr<Control> c = makeControl(controlTypeOf(id), id);
        c->setCategory(caption);
        c->setBeginGroup(group);
        c->setOutOfCategory(selected_ < 0 || tabs_[selected_].caption != caption);
        insertControl(std::move(c));
        group = false;
    }
}

bool TabToolBar::hasCategoryControls(const QString& caption) const {
    for (int i = 0; i < controlCount(); ++i)
        if (control(i)->category() == caption)
            return true;
    return false;
}

int TabToolBar::insertCategory(int index, const QString& caption, const std::vector<unsigned>& ids,
                               int data) {
    // The controls go in before the tab exists, so they start hidden unless the selected tab
    // already has the same caption.
    addCategoryControls(caption, ids);
    if (index < 0 || index > tabCount())
        index = tabCount();
    tabs_.insert(tabs_.begin() + index, Tab{caption, data, true});
    {
        const QSignalBlocker block(tabBar_);
        static_cast<CategoryStrip*>(tabBar_)->insertCategoryTab(index, caption);
    }
    // The same tab stays selected: with tab 1 selected, an insert at 1 moves it to 2, while an
    // insert at 2 leaves it at 1.
    if (selected_ >= index)
        ++selected_;
    syncStrip();
    return index;
}

int TabToolBar::addTab(const QString& caption, int data) {
    tabs_.push_back(Tab{caption, data, true});
    {
        const QSignalBlocker block(tabBar_);
        static_cast<CategoryStrip*>(tabBar_)->insertCategoryTab(tabCount() - 1, caption);
    }
    syncStrip();
    return tabCount() - 1;
}

void TabToolBar::removeAllTabs() {
    tabs_.clear();
    // With nothing selected, updateTabs hides every control that has a category and leaves those
    // without one.
    selected_ = -1;
    const QSignalBlocker block(tabBar_);
    while (tabBar_->count() > 0)
        tabBar_->removeTab(tabBar_->count() - 1);
    updateTabs();
}

void TabToolBar::removeTab(int index) {
    if (index < 0 || index >= tabCount())
        return;
    tabs_.erase(tabs_.begin() + index);
    {
        const QSignalBlocker block(tabBar_);
        tabBar_->removeTab(index);
    }
    // Removing the selected tab selects no other. With tab 2 selected, removing 0 makes it 1 and
    // removing 2 makes it -1.
    if (selected_ == index)
        selected_ = -1;
    else if (selected_ > index)
        --selected_;
    updateTabs();
}

void TabToolBar::moveTab(int from, int to) {
    if (from < 0 || to < 0 || from >= tabCount() || to >= tabCount() || from == to)
        return;
    {
        const QSignalBlocker block(tabBar_);
        tabBar_->moveTab(from, to);
    }
    onTabMoved(from, to);
    syncStrip();
}

void TabToolBar::setTabCaption(int index, const QString& caption) {
    if (index < 0 || index >= tabCount())
        return;
    tabs_[index].caption = caption;
    tabBar_->setTabText(index, caption);
}

void TabToolBar::setTabShown(int index, bool shown) {
    if (index < 0 || index >= tabCount())
        return;
    tabs_[index].visible = shown;
    syncStrip();
}

void TabToolBar::selectTab(int index) {
    selected_ = index >= 0 && index < tabCount() ? index : -1;
    updateTabs();
}

void TabToolBar::updateTabs() {
    const QString shown = selected_ >= 0 ? tabs_[selected_].caption : QString();
    for (int i = 0; i < controlCount(); ++i) {
        Control* c = control(i);
        // A control with an empty category belongs to no tab and stays in view whichever one is
        // selected.
        c->setOutOfCategory(!c->category().isEmpty() && c->category() != shown);
    }
    // The idle updates pass over the controls of hidden tabs: the shown ones start up to date.
    updateControls();
    // Separators depend on which controls are shown, so they are tidied after the categories have
    // been applied.
    tidySeparators();
    syncStrip();
}

void TabToolBar::onControlDropped(Control& control) {
    // With no tab selected the control gets an empty category and so shows under every tab.
    control.setCategory(selected_ >= 0 ? tabs_[selected_].caption : QString());
    updateTabs();
}

void TabToolBar::setAllowReorder(bool on) {
    tabBar_->setMovable(on);
}

void TabToolBar::setTabStripShown(bool shown) {
    stripShown_ = shown;
    syncStrip();
}

// Safe to call repeatedly: it changes a tab's visibility where it differs. The current tab is set
// after that loop, since hiding a tab can make Qt choose another. With no visible tab the whole
// strip is hidden, even when it is switched on.
void TabToolBar::syncStrip() {
    const QSignalBlocker block(tabBar_);
    bool any = false;
    for (int i = 0; i < tabCount(); ++i) {
        // Qt takes a tab made visible again as a layout made: one due after a change is lost.
        if (tabBar_->isTabVisible(i) != tabs_[i].visible)
            tabBar_->setTabVisible(i, tabs_[i].visible);
        any = any || tabs_[i].visible;
    }
    // The selected tab may be hidden: the strip then marks none.
    if (selected_ >= 0 && tabs_[selected_].visible)
        tabBar_->setCurrentIndex(selected_);
    tabBar_->setVisible(stripShown_ && any);
}

void TabToolBar::onTabMoved(int from, int to) {
    if (from < 0 || to < 0 || from >= tabCount() || to >= tabCount())
        return;
    // Erasing first makes "to" the final place: A B C moved from 0 to 2 becomes B C A. The
    // selection follows its tab, so a selected B goes from 1 to 0; moving C from 2 to 0 instead
    // takes B from 1 to 2.
    const Tab moved = tabs_[from];
    tabs_.erase(tabs_.begin() + from);
    tabs_.insert(tabs_.begin() + to, moved);
    if (selected_ == from)
        selected_ = to;
    else if (from < selected_ && selected_ <= to)
        --selected_;
    else if (to <= selected_ && selected_ < from)
        ++selected_;
}

} // namespace ui
