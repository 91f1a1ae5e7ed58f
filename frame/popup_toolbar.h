#pragma once
// The floating object toolbar: when one object is selected in a drawing view, a small bar shows
// above and to the right of the pointer with the object's commands worth showing at once; the
// others wait behind a more button. It fades as the pointer moves away and goes past 64 pixels.
// A command chosen from the more menu is learned for that kind of object and kept in the profile.

#include "kernel_api/profiles.h"

#include <QIcon>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <memory>
#include <vector>

class CZRView;
class QWidget;
class SelectableObject;

class CZRPopupToolbar {
public:
    static constexpr unsigned kMoreItem = 1207;
    static constexpr int kHideDistance = 64;

    struct Item {
        unsigned id = 0;
        QRect rect;
        QIcon icon;
    };

    // The commands learned per kind of object, and their profile item.
    class CUsedObjectCommandsForType {
    public:
        std::vector<unsigned> commands;
        int type = 0;
        int subtype = 0;
    };
    class CUsedObjectCommands : public OstrelProfileItem {
    public:
        CUsedObjectCommands();
        bool Contains(int type, int subtype, unsigned command) const;
        void Add(int type, int subtype, unsigned command);
        void RemoveAll() { m_records.clear(); }
        const std::vector<std::unique_ptr<CUsedObjectCommandsForType>>& Records() const { return m_records; }
        int LoadState() override;
        void SaveState() override;

    private:
        std::vector<std::unique_ptr<CUsedObjectCommandsForType>> m_records;
    };
    static CUsedObjectCommands& UsedObjectCommands();
    // Deletes the program's one bar when it was made, while its window can still go.
    static void DeleteInstance();

    CZRPopupToolbar();
    ~CZRPopupToolbar();
    CZRPopupToolbar(const CZRPopupToolbar&) = delete;
    CZRPopupToolbar& operator=(const CZRPopupToolbar&) = delete;

    void ShowForView(CZRView* view);
    void Hide();
    bool IsShown() const;
    void Reset();
    void FillForObject(const SelectableObject& object, CZRView* view);
    // An item with the command's icon; false when the command has no icon or is there already.
    bool AddCommandIcon(unsigned command);
    void ShowMoreMenu();
    // What the mouse hook does for the pointer at that distance from the bar.
    void OnPointerDistance(int distance);
    void OnContextMenu(QPoint screen);
    // A click on an item: the frame runs it, or opens the more menu.
    void OnItemClicked(unsigned id);
    void Paint(QWidget& window) const;
    // The tooltip of the item at a point of the bar; empty when none.
    QString TooltipAt(QPoint at);

    int Alpha() const { return m_alpha; }
    int NextX() const { return m_nextX; }
    const std::vector<Item>& Items() const { return m_items; }
    const std::vector<unsigned>& MoreCommands() const { return m_moreCommands; }
    QWidget* Window() const;

    // Pixels from the point to the rectangle, 0 inside, truncated.
    static int DistanceToRect(const QRect& rect, QPoint point);

private:
    class PopupWindow;
    class MouseHook;
    void SetAlpha(int alpha);

    int m_nextX = 0;
    int m_alpha = 255;
    std::vector<unsigned> m_moreCommands;
    int m_objectType = 0;
    int m_objectSubtype = 0;
    unsigned m_tooltipCommand = 0;
    bool m_menuOpen = false;
    std::vector<Item> m_items;
    QPointer<PopupWindow> m_window; // ours, unless Qt deleted it first at the exit
    std::unique_ptr<MouseHook> m_hook;
};

// The bar of the process; made on demand when create is set, else null when there is none.
CZRPopupToolbar* GetPopupToolbar(bool create);
// With option 284 on and a view with a document, the bar shows for the view; else it hides.
void ShowPopupToolbarForView(CZRView* view);
void ShowPopupToolbarMoreMenu();
