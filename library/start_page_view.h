#pragma once
// The start page: an MDI child of its own that shows, on one scrollable page, a header band, the
// recent drawings with a link to open any other, tabs of prototypes to start a new drawing from,
// and the installation's own page of local HTML. It holds no drawing: while it is active there
// is no active drawing. It follows the recent-file list through the list's two hooks.

#include "library/frame_decorator.h"
#include "platform/ui/doc_view.h"
#include "platform/ui/document.h"
#include "platform/ui/drag_drop.h"
#include "platform/ui/list_ctrl.h"

#include <QColor>
#include <QImage>
#include <QRect>

#include <future>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class QPainter;
class QScrollArea;
class CNewTabItemsList;
class CStartPageTabCtrl;

namespace ui {
class DocTemplate;
class HtmlView;
} // namespace ui

namespace startpage {
// Controls of the page.
inline constexpr unsigned RecentList = 3347, OpenLink = 3351, PrototypeTabs = 3353, HtmlPane = 3355;
// Commands of the page's menu and the drawing the list opens by row.
inline constexpr unsigned ShowAtStartup = 2442, ClosePage = 2444, OpenDocument = 1001;
inline constexpr int RecentTop = 174;
} // namespace startpage

// Shows the start page: a new one (0), or the open one brought to the front (1).
int ShowStartPage();
// The start page's template; null until the first ShowStartPage.
ui::DocTemplate* StartPageTemplate();

class CStartPageDocument : public ui::Document {};

// The recent documents: row i is entry i of the application's recent-file list.
class CRecentDocumentsList : public ui::ListCtrl {
protected:
    // Enter opens the first selected row that has an entry.
    bool OnKeyDown(int key, Qt::KeyboardModifiers modifiers) override;
    // One click opens the row.
    void OnClick(int row, const QPoint& point) override;
    // A file's tip is its path; a PDM document's gives none.
    QString OnGetInfoTip(int row) override;
};

class CStartPageView : public ui::DocView, public CWSGDragDropInterface {
public:
    explicit CStartPageView(ui::Document* document = nullptr);
    ~CStartPageView() override;

    // The open start page's view; null when none is open.
    static CStartPageView* FindStartPageView() { return s_open; }

    // The recent-file list put a file at its top; `index` is where it was (the last place when
    // it is new).
    virtual void OnRecentFileAdded(int index);
    // The recent-file list removed entry `index`.
    virtual void OnRecentFileRemoved(int index);
    void RelayoutRecentList();

    bool CreateView(ui::DocChildFrame* frame) override;
    void OnInitialUpdate() override;
    bool IsInitialized() const { return m_initialized; }

    CRecentDocumentsList& RecentList() const { return *m_recentList; }
    ui::Window& Link() const { return *m_link; }
    CStartPageTabCtrl& PrototypeTabs() const { return *m_tabs; }
    const std::vector<std::unique_ptr<CNewTabItemsList>>& PrototypeLists() const { return m_lists; }
    ui::HtmlView& HtmlPane() const { return *m_html; }
    ui::Window& Form() const { return *m_form; }
    const std::vector<std::unique_ptr<CFrameDecorator>>& Decorations() const { return m_decorations; }
    QColor Background() const { return m_background; }
    const QImage& HeaderBitmap() const { return m_header; }
    // A control's rectangle in the page's coordinates.
    QRect ControlRect(const ui::Window& control) const;
    // Paints the header band, the background and the frames; what WM_ERASEBKGND does.
    void PaintPage(QPainter& painter, int clientWidth);
    // Lays the page out for a window of that client size, as the resize rules say.
    void ResizeTo(const QSize& client);

    ui::DropEffect OnWSGDragEnter(const QMimeData& data, unsigned keyState, QPoint point) override;
    void OnWSGDragLeave() override;
    ui::DropEffect OnWSGDragOver(const QMimeData& data, unsigned keyState, QPoint point) override;
    bool OnWSGDrop(const QMimeData& data, ui::DropEffect effect, QPoint point) override;

protected:
    static void SetOpenStartPageView(CStartPageView* view) { s_open = view; }

private:
    struct ResizeRule {
        ui::Window* control;
        double left, top, right, bottom;
        QRect base; // the rectangle at the page's base size
    };
    // The tabs of the prototype folders; `pictures` from PrototypeTabPictures of the folders.
    void BuildPrototypeTabs(const std::vector<QString>& folders,
                            const std::vector<std::optional<QImage>>& pictures);
    void FillPrototypeList(int tab);
    void AddFrame(unsigned caption, const std::vector<ui::Window*>& group,
                  const std::vector<ui::Window*>& right, const std::vector<ui::Window*>& below);
    int RecentImage(const QString& entry);
    int RecentListHeight() const;
    void MoveControl(ui::Window& control, const QRect& rect);
    void ShowPageMenu(const QPoint& screenPoint);
    CWSGDragDropInterface* MainFrameDrops() const;

    // The header band for a page that wide: loaded once, made again when the page grows.
    void PrepareHeader(int pageWidth);

    static inline CStartPageView* s_open = nullptr;

    std::unique_ptr<ui::Window> m_form;
    std::unique_ptr<CRecentDocumentsList> m_recentList;
    std::unique_ptr<ui::Window> m_link;
    std::unique_ptr<CStartPageTabCtrl> m_tabs;
    std::vector<std::unique_ptr<CNewTabItemsList>> m_lists;
    std::unique_ptr<ui::HtmlView> m_html;
    std::map<int, int> m_iconMap; // application icon index -> recent list image
    CFrameDecorator::Pieces m_frameBitmaps;
    bool m_frameBitmapsLoaded = false;
    std::future<CFrameDecorator::Pieces> m_shippedFrames; // read beside the page's build
    QImage m_header;
    bool m_headerLoaded = false;
    std::future<QImage> m_shippedHeader; // decoded beside the page's build
    QColor m_background;
    int m_minRecentHeight = 0;
    std::vector<std::unique_ptr<CFrameDecorator>> m_decorations;
    std::vector<ResizeRule> m_rules;
    QSize m_baseSize; // the page's size when the rules were recorded
    QSize m_pageSize; // the page's size now
    bool m_initialized = false;
};
