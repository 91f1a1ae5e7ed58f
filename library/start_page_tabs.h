#pragma once
// The start page's prototype tabs: one tab per prototype folder, each over a list of that
// folder's prototypes with their pictures. A double click (or the list's open command) starts a
// new drawing from the prototype. Lists are filled when their tab is first shown; all share one
// view style.

#include "library/thumbnail_queue.h"
#include "platform/ui/list_ctrl.h"
#include "platform/ui/window.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QTabWidget;

inline constexpr unsigned kFirstPrototypeListId = 4353;

class CNewTabItemsList;

class CStartPageTabCtrl : public ui::Window {
public:
    CStartPageTabCtrl();
    ~CStartPageTabCtrl() override;

    bool Create(ui::Window* parent, unsigned controlId);
    QTabWidget* tabs() const;
    // Adds the list as the control of a new tab; the image is in the tab image list (-2: none).
    int AddTab(CNewTabItemsList& list, const QString& label, int image);
    // A picture appended to the tab image list; its index.
    int AddTabImage(const QIcon& icon);
    int TabImage(int tab) const;
    int TabCount() const;
    int ActiveTab() const;
    void SetActiveTab(int tab);

    ui::ListCtrl::Style viewStyle() const { return m_viewStyle; }
    void SetViewStyle(ui::ListCtrl::Style style) { m_viewStyle = style; }
    // The start page fills the list of a tab when it is shown for the first time.
    void SetOnTabShown(std::function<void(int)> onShown) { m_onShown = std::move(onShown); }

private:
    void OnSelChange(int tab);

    std::vector<QIcon> m_tabImages;
    std::vector<int> m_imageOfTab;
    ui::ListCtrl::Style m_viewStyle = ui::ListCtrl::Style::LargeIcons;
    std::function<void(int)> m_onShown;
};

class CNewTabItemsList : public ui::ListCtrl {
public:
    CNewTabItemsList(QString folder, QIcon drawingIcon);
    ~CNewTabItemsList() override;

    bool Create(CStartPageTabCtrl& tabs, unsigned controlId);
    const QString& Folder() const { return m_folder; }
    // Lists the folder's prototypes, once; their pictures follow as they are read.
    void Fill();
    bool IsFilled() const { return m_filled; }
    // A new drawing from the row's prototype.
    void CreateFromItem(int row);
    // The pictures read so far are in place; for whoever waits for them.
    bool HasPendingImages() const { return m_thumbnails && m_thumbnails->HasPending(); }

protected:
    bool OnDoubleClick(int row, const QPoint& point) override;
    void OnContextMenu(int row, const QPoint& screenPoint, bool fromKeyboard) override;

private:
    void SetViewStyle(ui::ListCtrl::Style style);
    void OnImages(const std::vector<ThumbnailQueue::Answer>& answers);
    CStartPageTabCtrl* TabCtrl() const;

    QString m_folder;
    QIcon m_drawingIcon;
    bool m_filled = false;
    std::unique_ptr<ThumbnailQueue> m_thumbnails;
};

// What the folders' tab pictures need drawn, made without windows so it may run off the window's
// thread: for each folder without an icon file of its own, the picture of its first prototype that
// has one (null when none has); nothing for a folder with one.
std::vector<std::optional<QImage>> PrototypeTabPictures(const std::vector<QString>& folders);
// A folder's tab picture: its "Library.ico", else the picture of its first prototype that has
// one; none (a null icon) otherwise. `drawn`: that picture from PrototypeTabPictures, if it was.
QIcon FolderTabIcon(const QString& folder, const std::optional<QImage>& drawn);
