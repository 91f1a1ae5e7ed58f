#pragma once
// A toolbar with a tab strip: each tab names a category, and the bar shows the controls of the
// selected tab's category. Without its strip it looks like a plain toolbar.

#include "platform/ui/command_bars.h"

#include <QString>

#include <vector>

class QTabBar;

namespace ui {

class TabToolBar : public CommandBar {
public:
    TabToolBar(CommandBars* owner, unsigned barId);
    ~TabToolBar() override;

    struct Tab {
        QString caption;
        int data = 0;
        bool visible = true;
    };

    int tabCount() const { return static_cast<int>(tabs_.size()); }
    const Tab& tab(int index) const { return tabs_[index]; }
    int tabData(int index) const { return tabs_[index].data; }
    // Inserts a tab at index (-1 or past the end: last) whose category holds buttons of the ids
    // (0 makes the next one begin a group); returns its index.
    int insertCategory(int index, const QString& caption, const std::vector<unsigned>& ids, int data = 0);
    // Appends buttons of the ids to a category (0 makes the next one begin a group).
    void addCategoryControls(const QString& caption, const std::vector<unsigned>& ids);
    bool hasCategoryControls(const QString& caption) const;
    // A tab over the controls already in the category.
    int addTab(const QString& caption, int data);
    // Takes every tab away; the controls stay.
    void removeAllTabs();
    // Takes one tab away; its controls stay.
    void removeTab(int index);
    // Moves a tab to another place in the strip.
    void moveTab(int from, int to);
    void setTabCaption(int index, const QString& caption);
    bool isTabShown(int index) const { return tabs_[index].visible; }
    void setTabShown(int index, bool shown);

    // -1 when none.
    int selectedTab() const { return selected_; }
    // The bar's own selection: shows the tab's category. Records nothing.
    void selectTab(int index);
    // A tab chosen by the user; derived bars add what a choice means.
    virtual void setSelectedItem(int index) { selectTab(index); }

    void setAllowReorder(bool on);
    // Off: no strip, the bar looks and measures as a plain toolbar.
    void setTabStripShown(bool shown);
    bool isTabStripShown() const { return stripShown_; }
    // Shows the controls of the selected tab's category again (after controls changed).
    void updateTabs();

    QTabBar* tabBar() const { return tabBar_; }

    // A control dropped on the bar joins the selected tab's category.
    void onControlDropped(Control& control) override;

protected:
    // The kind of control a category's id becomes.
    virtual ControlType controlTypeOf(unsigned) const { return ControlType::Button; }

private:
    void syncStrip();
    void onTabMoved(int from, int to);

    std::vector<Tab> tabs_;
    int selected_ = -1;
    bool stripShown_ = true;
    QTabBar* tabBar_ = nullptr; // owned by the bar's widget
};

} // namespace ui
