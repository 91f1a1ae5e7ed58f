#pragma once
// The view list (3900) and the group list of the selected element (9000) in the frame's menus.
// Each stands where its entries go: whenever its popup is about to show, it hides itself and
// puts in one entry per named view of the active drawing view, or per group of the selected
// element and then the element itself. With nothing to list it shows itself, disabled.
// Choosing an entry is the kernel view's command.

#include "platform/ui/command_bars.h"

// The entries' icons from the program's icon list: each listed view's own; a group's the group
// icon, the element's its kind's. An entry without a valid icon loses the one it had.
void RegisterViewListIcons(ui::ImageManager& images);
void RegisterGroupListIcons(ui::ImageManager& images);

class CListEntriesControl : public ui::Control {
public:
    struct Entry {
        unsigned id;
        QString caption;
    };
    CListEntriesControl(ui::CommandBar* parent, unsigned id, unsigned last);
    void onBarLayout() override;

protected:
    virtual std::vector<Entry> Entries() const = 0;
    virtual void RegisterIcons(ui::ImageManager& images) const = 0;

private:
    unsigned m_last;
};

class CViewListControl : public CListEntriesControl {
public:
    static constexpr unsigned kId = 3900;
    explicit CViewListControl(ui::CommandBar* parent);

protected:
    std::vector<Entry> Entries() const override;
    void RegisterIcons(ui::ImageManager& images) const override { RegisterViewListIcons(images); }
};

class CGroupListControl : public CListEntriesControl {
public:
    static constexpr unsigned kId = 9000;
    explicit CGroupListControl(ui::CommandBar* parent);

protected:
    std::vector<Entry> Entries() const override;
    void RegisterIcons(ui::ImageManager& images) const override { RegisterGroupListIcons(images); }
};
