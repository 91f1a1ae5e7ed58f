/*
 * Builds the start page as a document view: recent documents, an open link, prototype tabs and an
 * HTML pane, framed on a scrolling form. ShowStartPage registers the template on first use and
 * opens a page or activates the open one. CreateView makes the scroller and the empty form;
 * OnInitialUpdate then adds the controls and records how they stretch. From then on ResizeTo
 * places the controls by those rules, and changes to the recent list go through MoveControl, which
 * corrects the rules. Pictures are read on other threads and collected through futures where first
 * needed.
 */
#include "library/start_page_view.h"

#include "kernel_api/cartula_api.h"
#include "kernel_api/global_container.h"
#include "kernel_api/option_ids.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "kernel_api/zr_options.h"
#include "library/prototype_dialogs.h"
#include "library/prototype_folders.h"
#include "library/resource_popup.h"
#include "library/start_page_header.h"
#include "library/start_page_tabs.h"
#include "platform/core/texts.h"
#include "platform/ui/command_update.h"
#include "platform/ui/doc_manager.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/frame_window.h"
#include "platform/ui/html_view.h"
#include "platform/ui/messages.h"
#include "platform/ui/recent_file_list.h"
#include "platform/ui/resource_icons.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabWidget>

namespace {

constexpr unsigned kPageMenu = 636, kTitleText = 41446, kRecentCaption = 41441, kPrototypesCaption = 41442,
                   kHtmlCaption = 41443, kRootTabText = 12319;
// The frame pictures have consecutive resource ids from here on, in the order of
// CFrameDecorator::Pieces: LoadFramePictures adds the piece's index to this number.
constexpr unsigned kFirstFrameBitmap = 468, kPageIcon = 1068;
// The icon index RecentImage falls back to when the application gives none for an entry.
constexpr int kDocumentIcon = 82;
const QColor kFrameTransparent(0, 128, 128);
const QColor kLinkColour(0, 64, 128);
constexpr CFrameDecorator::Margins kFrameMargins{30, 14, 14, 14};

// The page as its form lays it out before the start-up arranges it.
const QSize kFormSize(760, 600);
// Starting places only. OnInitialUpdate moves the list's top to startpage::RecentTop and derives
// the other tops from it; the height given here becomes the least height of the list.
const QRect kRecentRect(10, 174, 250, 120);
const QRect kLinkRect(10, 294, 250, 20);
const QRect kTabsRect(276, 174, 460, 140);
const QRect kHtmlRect(10, 330, 726, 220);

// The start page's own kind of template, so that it is found among the application's.
class CStartPageTemplate : public ui::DocTemplate {
public:
    // The three factories make the document, its child frame and its view. The class adds nothing
    // else to the base: its type alone is what StartPageTemplate looks for.
    CStartPageTemplate()
        : ui::DocTemplate(
              635, platform::LoadText(kTitleText), [] { return std::make_unique<CStartPageDocument>(); },
              [] { return std::make_unique<ui::DocChildFrame>(); },
              [](ui::Document* document) { return std::make_unique<CStartPageView>(document); }) {}
};

// The edge just past the rectangle, unlike QRect::right(), which is one less: left 10 and width
// 250 give 260 here, 259 there. Code that builds a QRect from two corner points therefore
// subtracts 1 from this value and from Bottom.
int Right(const QRect& r) {
    return r.left() + r.width();
}
int Bottom(const QRect& r) {
    return r.top() + r.height();
}

// QDir::currentPath() has no closing slash except at a root, so one is added for GetDisplayName.
QString CurrentFolder() {
    return QDir::currentPath() + u'/';
}

// The shipped header picture's resource id, as the application names it.
unsigned StartPageBitmapId() {
    // Without an application object the page still gets a picture, from the fixed id.
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    return unsigned(proxy ? proxy->GetStartPageBitmapId() : 476);
}

// The frames' pictures, read without windows so that it may run off the window's thread.
CFrameDecorator::Pieces LoadFramePictures() {
    CFrameDecorator::Pieces pieces;
    for (unsigned i = 0; i < pieces.size(); ++i)
        pieces[i] = LoadResourceImage(kFirstFrameBitmap + i);
    return pieces;
}

// The page widget: its background is the start page's painting.
class PageWidget : public QWidget {
public:
    // PaintPage covers the page itself, the header strip and the area below it, so Qt need not
    // fill the background first.
    explicit PageWidget(CStartPageView& view) : m_view(view) { setAutoFillBackground(false); }

protected:
    // The width passed is the whole page's, not that of the visible part or of the region to
    // repaint, so the header is laid out alike however far the page is scrolled.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        m_view.PaintPage(painter, width());
    }

private:
    CStartPageView& m_view;
};

class PageWindow : public ui::Window {
public:
    // The widget is made without a parent; setWidget in CreateView hands it to the scroll area.
    explicit PageWindow(CStartPageView& view) { attachWidget(new PageWidget(view), QStringLiteral("Form")); }
};

// The scrolling window of the view; it tells the view its new size.
class PageScroller : public QScrollArea {
public:
    explicit PageScroller(CStartPageView& view) : m_view(view) {
        // The page's size is set by ResizeTo alone. It does not go below the base size, so a
        // smaller viewport gets scroll bars instead of squeezed controls.
        setWidgetResizable(false);
        setFrameShape(QFrame::NoFrame);
    }

protected:
    void resizeEvent(QResizeEvent* event) override {
        // The base class brings its scroll bars up to date first. The view is then told the
        // viewport's size, which leaves out the room the scroll bars take.
        QScrollArea::resizeEvent(event);
        m_view.ResizeTo(viewport()->size());
    }

private:
    CStartPageView& m_view;
};

// The link that opens any other document.
class HyperLink : public ui::Window {
public:
    bool Create(ui::Window* parent, unsigned id, const QString& text) {
        auto* label = new QLabel(parent->widget());
        // The text is escaped because the label shows rich text: an ampersand or angle bracket in
        // it would otherwise be read as markup. The target "open" is only there to make it a link;
        // the handler below ignores it.
        label->setText(QStringLiteral("<a href=\"open\" style=\"color:%1\">%2</a>")
                           .arg(kLinkColour.name(), text.toHtmlEscaped()));
        label->setTextFormat(Qt::RichText);
        label->setAutoFillBackground(true);
        QPalette colours = label->palette();
        colours.setColor(QPalette::Window, Qt::white);
        label->setPalette(colours);
        label->setContentsMargins(4, 0, 0, 0);
        // The link runs nothing itself: the main window opens a document.
        label->setOpenExternalLinks(false);
        QObject::connect(label, &QLabel::linkActivated, label, [](const QString&) {
            if (ui::Window* main = ui::mainWindow())
                main->post(ui::msg::Command, startpage::OpenDocument);
        });
        setControlId(id);
        attachWidget(label, QStringLiteral("Hyperlink"));
        return true;
    }
};

// Empty when there is no recent file list, or when that list has no name for the index; callers
// then add no row.
std::optional<QString> RecentDisplayName(int index) {
    ui::RecentFileList* recent = ui::recentFileList();
    if (!recent)
        return std::nullopt;
    return recent->GetDisplayName(index, CurrentFolder(), true);
}

// The local file of the PDM document with that identity; empty when the product cannot say.
QString PdmDocumentLocalFile(const QString& identity) {
    // Text that is not a valid identity becomes a null QUuid, so it stops here before the product
    // is asked.
    const QUuid guid = QUuid::fromString(identity);
    if (guid.isNull())
        return {};
    const ZRCartulaAPI& api = ZRCartulaAPI::Instance();
    const CartulaHandle handle = api.FindHandleByGuid(guid, 0);
    QString path;
    // The path counts only if the handle was found and the call succeeded; whatever a failed call
    // may have left in it is dropped.
    return handle.object && api.GetFileOfHandle(handle, path, 1) ? path : QString();
}

} // namespace

// Finds the template by its type. Null means either no document manager or a start page not shown
// yet, since ShowStartPage is what registers it.
ui::DocTemplate* StartPageTemplate() {
    ui::DocManager* documents = ui::applicationDocManager();
    if (!documents)
        return nullptr;
    for (const auto& docTemplate : documents->GetTemplates())
        if (auto* page = dynamic_cast<CStartPageTemplate*>(docTemplate.get()))
            return page;
    return nullptr;
}

// Returns 0 only when a new page was opened. Bringing an open page to the front gives 1, and so do
// a missing document manager and a failed opening.
int ShowStartPage() {
    auto* mdi = dynamic_cast<ui::MdiFrameWindow*>(ui::mainWindow());
    ui::DocTemplate* pages = StartPageTemplate();
    if (!pages) {
        ui::DocManager* documents = ui::applicationDocManager();
        if (!documents)
            return 1;
        // The plain pointer is taken before the move, because the manager owns the template
        // afterwards. Later calls find it through StartPageTemplate, so it is added once.
        auto made = std::make_unique<CStartPageTemplate>();
        pages = made.get();
        documents->AddDocTemplate(std::move(made));
    }
    // One page at a time: if a document of this template is open, its first frame is activated and
    // nothing is created.
    if (const std::vector<ui::Document*> open = pages->GetDocuments(); !open.empty()) {
        const std::vector<ui::DocChildFrame*> frames = pages->GetFrames(open.front());
        if (!frames.empty() && mdi)
            mdi->activateChild(frames.front());
        return 1;
    }
    ui::Document* document = pages->OpenDocumentFile({}, true);
    if (!document)
        return 1;
    document->SetTitle(platform::LoadText(kTitleText));
    const std::vector<ui::DocChildFrame*> frames = pages->GetFrames(document);
    if (!frames.empty() && mdi) {
        mdi->activateChild(frames.front());
        if (GlobalContainer::Instance().MdiMaximized())
            frames.front()->subWindow()->showMaximized();
    }
    return 0;
}

// ---- CRecentDocumentsList

bool CRecentDocumentsList::OnKeyDown(int key, Qt::KeyboardModifiers) {
    ui::RecentFileList* recent = ui::recentFileList();
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter. For other keys,
    // false leaves the key unhandled here.
    if ((key != Qt::Key_Return && key != Qt::Key_Enter) || !recent)
        return false;
    for (int row : selectedRows()) {
        // Only the first selected row that has an entry is opened; rows beyond the end of the
        // entries are passed over.
        if (row < recent->Entries().size()) {
            if (ui::Window* main = ui::mainWindow())
                main->post(ui::msg::Command, ui::kFirstRecentFile + unsigned(row));
            return true;
        }
    }
    return false;
}

// Posts the same command as the Enter key: row 2 gives kFirstRecentFile + 2. The lower bound
// matters because a negative row would turn into a huge unsigned number.
void CRecentDocumentsList::OnClick(int row, const QPoint&) {
    ui::RecentFileList* recent = ui::recentFileList();
    if (recent && row >= 0 && row < recent->Entries().size())
        if (ui::Window* main = ui::mainWindow())
            main->post(ui::msg::Command, ui::kFirstRecentFile + unsigned(row));
}

// The tip gives the whole stored entry, where the row shows only a file name. An entry with an
// angle bracket holds a document identity rather than a plain path, so it gets no tip.
QString CRecentDocumentsList::OnGetInfoTip(int row) {
    ui::RecentFileList* recent = ui::recentFileList();
    if (!recent || row < 0 || row >= recent->Entries().size())
        return {};
    const QString& entry = recent->Entries()[row];
    return entry.contains(u'<') ? QString() : entry;
}

// ---- CStartPageView

CStartPageView::CStartPageView(ui::Document* document)
    : ui::DocView(document), m_background(kStartPageBackground) {
    ui::MessageMap& map = messageMap();
    // Toggles the option: 0 becomes 1 and any other value becomes 0, matching the check mark
    // below, which is set for any non-zero value. The state is saved at once.
    map.onCommand(startpage::ShowAtStartup, [](unsigned) {
        ZROptions& options = GetOptions();
        options.SetInt(opt::ShowStartPage, options.GetInt(opt::ShowStartPage) == 0 ? 1 : 0);
        options.SaveState();
    });
    map.onUpdate(startpage::ShowAtStartup, [](ui::CommandUpdate& update) {
        update.enable(true);
        update.setCheck(GetOptions().GetInt(opt::ShowStartPage) != 0 ? 1 : 0);
    });
    map.onCommand(startpage::ClosePage, [this](unsigned) {
        if (ui::Document* page = GetDocument())
            page->OnCloseDocument();
    });
    map.onUpdate(startpage::ClosePage, [](ui::CommandUpdate& update) { update.enable(true); });
}

// The shared pointer is cleared only if it still names this view, so that a page opened since then
// stays registered.
CStartPageView::~CStartPageView() {
    if (s_open == this)
        s_open = nullptr;
    // The controls go before the page that holds their widgets.
    m_lists.clear();
    m_decorations.clear();
    m_html.reset();
    m_tabs.reset();
    m_link.reset();
    m_recentList.reset();
}

// Makes the scroller and the bare form; the controls come later, in OnInitialUpdate. A missing
// frame or sub-window fails before anything is created.
bool CStartPageView::CreateView(ui::DocChildFrame* frame) {
    if (!frame || !frame->subWindow())
        return false;
    auto* scroller = new PageScroller(*this);
    attachWidget(scroller, QStringLiteral("View"));
    setControlId(0xE900);
    m_form = std::make_unique<PageWindow>(*this);
    // This size holds until OnInitialUpdate has finished, because ResizeTo keeps the form's
    // current size while m_initialized is false.
    m_form->widget()->resize(kFormSize);
    scroller->setWidget(m_form->widget());
    m_form->widget()->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(m_form->widget(), &QWidget::customContextMenuRequested, m_form->widget(),
                     [this](const QPoint& point) { ShowPageMenu(m_form->widget()->mapToGlobal(point)); });
    QObject::connect(scroller->horizontalScrollBar(), &QScrollBar::valueChanged, scroller, [this] {
        m_form->widget()->update(QRect(0, 0, m_form->widget()->width(), kHeaderHeight));
    });
    // The sub-window becomes the owner of the scroller, and through it of the form's widget.
    frame->subWindow()->setWidget(scroller);
    frame->subWindow()->setWindowIcon(LoadResourceIcon(kPageIcon));
    // No drawing is active while the start page is.
    QObject::connect(frame->subWindow(), &QMdiSubWindow::aboutToActivate, scroller, [] {
        if (OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application())
            proxy->SetActiveDocument(nullptr);
    });
    SetOpenStartPageView(this);
    return true;
}

// In the form's coordinates, as the controls are its children; an empty rectangle for a control
// without a widget.
QRect CStartPageView::ControlRect(const ui::Window& control) const {
    return control.widget() ? control.widget()->geometry() : QRect();
}

// Places a control after the first layout. Setting the geometry alone would not last: the next
// ResizeTo recomputes it from the rule's base, so the base is changed as well.
void CStartPageView::MoveControl(ui::Window& control, const QRect& rect) {
    if (control.widget())
        control.widget()->setGeometry(rect);
    // The resize rules keep the new place at the page's base size.
    for (ResizeRule& rule : m_rules) {
        if (rule.control != &control)
            continue;
        const int dx = m_pageSize.width() - m_baseSize.width(),
                  dy = m_pageSize.height() - m_baseSize.height();
        // The inverse of the sum in ResizeTo. With the page 100 wider than its base and a left
        // share of 0.2, a control put at 296 gets the base 276, and ResizeTo adds the 20 again.
        // Both sides cut the product to int in the same way, so rounding cancels out and controls
        // do not drift.
        rule.base =
            QRect(QPoint(rect.left() - int(rule.left * dx), rect.top() - int(rule.top * dy)),
                  QPoint(Right(rect) - int(rule.right * dx) - 1, Bottom(rect) - int(rule.bottom * dy) - 1));
    }
}

// Needs the form from CreateView. The order matters, since places are derived downwards: the list
// gives the link's top, the link gives the tabs' bottom, and the tabs give the HTML pane's top and
// right edge.
void CStartPageView::OnInitialUpdate() {
    QWidget* page = m_form ? m_form->widget() : nullptr;
    if (!page)
        return;
    // The shipped header picture takes as long to decode as the form's controls to make; the
    // frames' pictures are read and the prototype tabs' pictures drawn beside them too.
    if (!m_headerLoaded && !m_shippedHeader.valid())
        m_shippedHeader = std::async(std::launch::async, LoadResourceImage, StartPageBitmapId());
    // The valid() test keeps a second read from starting while one is waiting to be collected. A
    // future from std::async waits for its task when destroyed, so closing the page early may wait
    // for the reading to end.
    if (!m_frameBitmapsLoaded && !m_shippedFrames.valid())
        m_shippedFrames = std::async(std::launch::async, LoadFramePictures);
    const std::vector<QString> folders = PrototypeFolders(GetOptions().GetTemplateFolder(0));
    // The task works on its own copy of the folders. Its results are matched to the folders by
    // index in BuildPrototypeTabs.
    auto tabPictures = std::async(std::launch::async, PrototypeTabPictures, folders);
    // The form's controls.
    m_recentList = std::make_unique<CRecentDocumentsList>();
    m_recentList->create(m_form.get(), startpage::RecentList);
    m_recentList->widget()->setGeometry(kRecentRect);
    m_link = std::make_unique<HyperLink>();
    static_cast<HyperLink&>(*m_link).Create(m_form.get(), startpage::OpenLink,
                                            QStringLiteral("Open another drawing..."));
    m_link->widget()->setGeometry(kLinkRect);
    m_tabs = std::make_unique<CStartPageTabCtrl>();
    m_tabs->Create(m_form.get(), startpage::PrototypeTabs);
    m_tabs->widget()->setGeometry(kTabsRect);

    // The HTML pane in the placeholder's place: local pages only, no drops.
    m_html = std::make_unique<ui::HtmlView>();
    // Without the pane the layout stops here and m_initialized stays false, so ResizeTo keeps the
    // form's size and RelayoutRecentList does nothing.
    if (!m_html->create(m_form.get(), startpage::HtmlPane))
        return;
    m_html->widget()->setGeometry(kHtmlRect);
    RegisterDropTarget(*m_form);
    m_html->navigate(ZRAppendProgramPath(QStringLiteral("StartPage/index.htm"), 0));

    // The recent documents.
    CRecentDocumentsList& list = *m_recentList;
    // Fixed colours, so that the list stays black on white like the link's background, whatever
    // the system palette.
    list.forEachView([](QAbstractItemView& view) {
        QPalette colours = view.palette();
        colours.setColor(QPalette::Base, Qt::white);
        colours.setColor(QPalette::Text, Qt::black);
        view.setPalette(colours);
    });
    list.setStyle(ui::ListCtrl::Style::Details);
    // One click opens a row: the row under the pointer shows it.
    list.setHotTracking(true);
    list.insertColumn(0, QStringLiteral("Recent"), kRecentRect.width() - 10);
    if (ui::RecentFileList* recent = ui::recentFileList()) {
        for (int i = 0; i < recent->Entries().size(); ++i)
            if (const std::optional<QString> name = RecentDisplayName(i))
                list.insertItem(GetPathFileName(*name), RecentImage(recent->Entries()[i]), nullptr);
    }
    // Must be taken before the list is stretched to its rows below, since RecentListHeight uses it
    // as the lower limit.
    m_minRecentHeight = list.widget()->height();
    const QRect listRect = ControlRect(list);
    list.widget()->setGeometry(listRect.left(), startpage::RecentTop, listRect.width(), RecentListHeight());

    // The link under the list.
    const QRect linkRect = ControlRect(*m_link);
    m_link->widget()->setGeometry(linkRect.left(), Bottom(ControlRect(list)), linkRect.width(),
                                  linkRect.height());
    AddFrame(kRecentCaption, {m_recentList.get(), m_link.get()}, {m_tabs.get()}, {m_html.get()});

    // The prototypes beside them.
    BuildPrototypeTabs(folders, tabPictures.get());
    AddFrame(kPrototypesCaption, {m_tabs.get()}, {}, {});

    // The HTML pane below.
    const QRect tabs = ControlRect(*m_tabs);
    const QRect html = ControlRect(*m_html);
    m_html->widget()->setGeometry(QRect(QPoint(html.left(), Bottom(tabs) + 24),
                                        QPoint(Right(tabs) - 14 - 1, Bottom(tabs) + 24 + html.height() - 1)));
    AddFrame(kHtmlCaption, {m_html.get()}, {}, {});

    // Room for the frames' right and bottom bands.
    const QRect placed = ControlRect(*m_html);
    // The page only grows here, and only when less than 14 is left beside or below the pane. With
    // a width of 760, a right edge at 740 changes nothing, while one at 750 widens the page to
    // 774.
    QSize size = page->size();
    if (size.width() < Right(placed) + 14)
        size.setWidth(Right(placed) + 24);
    if (size.height() < Bottom(placed) + 14)
        size.setHeight(Bottom(placed) + 24);
    page->resize(size);
    // The rules' rectangles hold at this size. Both sizes start equal, so no stretch applies yet.
    m_baseSize = m_pageSize = size;

    // How the controls follow the page's size.
    const struct {
        ui::Window* control;
        // The share of the page's extra width or height that each edge moves by. With 100 more in
        // width, the list's right edge and the tabs' left edge both move 20, which keeps the gap
        // between them, and the tabs' right edge moves 100. Extra height goes to the HTML pane
        // alone.
        double left, top, right, bottom;
    } rules[] = {{m_recentList.get(), 0, 0, 0.2, 0},
                 {m_link.get(), 0, 0, 0.2, 0},
                 {m_tabs.get(), 0.2, 0, 1, 0},
                 {m_html.get(), 0, 0, 1, 1}};
    for (const auto& rule : rules)
        m_rules.push_back(
            {rule.control, rule.left, rule.top, rule.right, rule.bottom, ControlRect(*rule.control)});

    if (list.count() > 0) {
        list.select(0, true);
        list.setFocusedRow(0);
        list.setFocus();
    }
    // Set only once the controls, rules and base size exist; the ResizeTo call after it is the
    // first to fit the page to the window and load the header.
    m_initialized = true;
    if (auto* scroller = qobject_cast<QScrollArea*>(widget()))
        ResizeTo(scroller->viewport()->size());
}

// Puts a captioned frame round the group, with the controls beside and below it passed as
// neighbours. The frame is no widget of its own here: PaintPage draws it from m_decorations.
void CStartPageView::AddFrame(unsigned caption, const std::vector<ui::Window*>& group,
                              const std::vector<ui::Window*>& right, const std::vector<ui::Window*>& below) {
    if (!m_frameBitmapsLoaded) {
        // The first frame waits for the background read if one was started. A future's result can
        // be taken only once, so it is kept for the later frames.
        m_frameBitmaps = m_shippedFrames.valid() ? m_shippedFrames.get() : LoadFramePictures();
        m_frameBitmapsLoaded = true;
    }
    auto frame = std::make_unique<CFrameDecorator>(m_form.get(), kFrameMargins);
    frame->SetBitmaps(m_frameBitmaps, kFrameTransparent);
    frame->SetCaption(caption);
    frame->Arrange(group, right, below);
    m_decorations.push_back(std::move(frame));
}

// The pictures must have one element per folder, in the same order. The link must already be in
// place, because the tabs' lower edge is measured from it.
void CStartPageView::BuildPrototypeTabs(const std::vector<QString>& folders,
                                        const std::vector<std::optional<QImage>>& pictures) {
    CStartPageTabCtrl& tabs = *m_tabs;
    const QRect rect = ControlRect(tabs);
    tabs.widget()->setGeometry(QRect(QPoint(rect.left(), startpage::RecentTop),
                                     QPoint(Right(rect) - 1, Bottom(ControlRect(*m_link)) - 30 - 1)));
    const QIcon drawingIcon = PrototypeDrawingIcon();
    for (std::size_t i = 0; i < folders.size(); ++i) {
        auto list = std::make_unique<CNewTabItemsList>(folders[i], drawingIcon);
        // A list that cannot be created gets no tab and no place in m_lists, so the two stay in
        // step: if folder 1 fails, folder 2 becomes tab 1 and m_lists[1]. Control ids still follow
        // the folder's index.
        if (!list->Create(tabs, kFirstPrototypeListId + unsigned(i)))
            continue;
        const QIcon icon = FolderTabIcon(folders[i], pictures[i]);
        const int image = icon.isNull() ? -2 : tabs.AddTabImage(icon);
        const QString label =
            i == 0 ? platform::LoadText(kRootTabText) : PrototypeFolderLabel(folders[i]).left(255);
        tabs.AddTab(*list, label, image);
        m_lists.push_back(std::move(list));
    }
    // The first list is filled directly, as the callback is not installed yet. Installing it only
    // after the tabs are added keeps their adding from filling the other lists; a repeated Fill
    // for tab 0 does no harm, as a list is filled once.
    if (!m_lists.empty())
        m_lists.front()->Fill();
    tabs.SetOnTabShown([this](int tab) { FillPrototypeList(tab); });
    tabs.SetActiveTab(0);
}

void CStartPageView::FillPrototypeList(int tab) {
    if (tab >= 0 && tab < int(m_lists.size()))
        m_lists[std::size_t(tab)]->Fill();
}

// Returns an index in the recent list's own image list. Images are remembered by icon index, so
// documents with the same icon share one image.
int CStartPageView::RecentImage(const QString& entry) {
    OstrelServerAppProxy* proxy = GlobalContainer::Instance().Application();
    QString path = entry;
    // The identity stands between the brackets: in "ab<cd>" they are at 2 and 5, so mid(3, 2)
    // gives "cd". An entry without such a pair is taken as a path.
    const qsizetype open = entry.indexOf(u'<'), close = entry.indexOf(u'>');
    if (open >= 0 && close > open) {
        // A PDM document: its icon is its local file's, when the product can say where that is.
        path = PdmDocumentLocalFile(entry.mid(open + 1, close - open - 1));
    }
    int index = path.isEmpty() || !proxy ? -1 : proxy->GetDocumentIconIndex(path);
    if (index < 0)
        index = kDocumentIcon;
    if (const auto known = m_iconMap.find(index); known != m_iconMap.end())
        return known->second;
    const ZRIconHandle icon = proxy ? proxy->GetIcon(index) : nullptr;
    // An edition without a template icon of its own has none at the document place: its rows show
    // the drawing icon the prototype lists show, not a blank.
    const QIcon shown = icon && !icon->isNull() ? *icon : PrototypeDrawingIcon();
    const int image = m_recentList->addImage(shown.pixmap(16, 16).toImage(), shown.pixmap(32, 32).toImage());
    m_iconMap[index] = image;
    return image;
}

// Room for the rows and half a row more. With a minimum of 120 and rows 17 high, 8 rows give 8.5 *
// 17, cut to 144, while 3 rows give 59 and so 120. An empty list has no row to measure and takes
// the minimum.
int CStartPageView::RecentListHeight() const {
    const CRecentDocumentsList& list = *m_recentList;
    const int rowHeight = list.count() > 0 ? list.itemRect(0).height() : 0;
    const int height = int((list.count() + 0.5) * rowHeight);
    return std::max(height, m_minRecentHeight);
}

// Works from top to bottom, and reads each place again after the step before may have changed it.
// MoveControl is used so that the new places survive the next resize.
void CStartPageView::RelayoutRecentList() {
    if (!m_initialized)
        return;
    const QRect list = ControlRect(*m_recentList);
    if (const int height = RecentListHeight(); height != list.height())
        MoveControl(*m_recentList, QRect(list.left(), list.top(), list.width(), height));
    const int listBottom = Bottom(ControlRect(*m_recentList));
    const QRect link = ControlRect(*m_link);
    if (link.top() != listBottom)
        MoveControl(*m_link, QRect(link.left(), listBottom, link.width(), link.height()));
    const int linkBottom = Bottom(ControlRect(*m_link));
    const QRect tabs = ControlRect(*m_tabs);
    if (Bottom(tabs) != linkBottom)
        MoveControl(*m_tabs, QRect(QPoint(tabs.left(), tabs.top()), QPoint(Right(tabs) - 1, linkBottom - 1)));
    const int tabsBottom = Bottom(ControlRect(*m_tabs));
    const QRect html = ControlRect(*m_html);
    if (html.top() != tabsBottom + 54)
        MoveControl(*m_html, QRect(html.left(), tabsBottom + 54, html.width(), html.height()));
    m_form->widget()->update();
}

void CStartPageView::OnRecentFileRemoved(int index) {
    if (!m_recentList)
        return;
    m_recentList->deleteItem(index);
    RelayoutRecentList();
}

// The recent file list must already have the new entry at its front. With 5 rows and index 3, row
// 3 goes and a new row 0 comes, so the height still fits; an index outside the rows, such as -1,
// means one row more and a new layout.
void CStartPageView::OnRecentFileAdded(int index) {
    if (!m_recentList)
        return;
    const bool deleted = index >= 0 && index < m_recentList->count();
    if (deleted)
        m_recentList->deleteItem(index);
    ui::RecentFileList* recent = ui::recentFileList();
    if (recent && !recent->Entries().isEmpty())
        if (const std::optional<QString> name = RecentDisplayName(0))
            m_recentList->insertItemAt(0, GetPathFileName(*name), RecentImage(recent->Entries().front()),
                                       nullptr);
    if (!deleted)
        RelayoutRecentList();
}

void CStartPageView::ResizeTo(const QSize& client) {
    if (!m_form)
        return;
    // At least the base size in both directions once the page is built, so the offsets below are
    // not negative. Before that the rules are still empty and nothing is moved.
    const QSize size = m_initialized ? client.expandedTo(m_baseSize) : m_form->widget()->size();
    m_pageSize = size;
    if (m_initialized)
        PrepareHeader(size.width());
    m_form->widget()->resize(size);
    const int dx = size.width() - m_baseSize.width(), dy = size.height() - m_baseSize.height();
    for (const ResizeRule& rule : m_rules) {
        if (!rule.control->widget())
            continue;
        // Places are computed from the base and not from the current geometry, so repeated
        // resizing adds up no error: a base left of 276 with share 0.2 is 296 whenever the page is
        // 100 wider.
        rule.control->widget()->setGeometry(
            QRect(QPoint(rule.base.left() + int(rule.left * dx), rule.base.top() + int(rule.top * dy)),
                  QPoint(Right(rule.base) + int(rule.right * dx) - 1,
                         Bottom(rule.base) + int(rule.bottom * dy) - 1)));
    }
    if (m_recentList && m_recentList->widget())
        m_recentList->setColumnWidth(0, m_recentList->widget()->width() - 10);
    m_form->widget()->update();
}

// Before the first paint where the page's width is known, so that the whole shipped picture is
// decoded before the window's backing store is made, and only its shown columns stay.
void CStartPageView::PrepareHeader(int pageWidth) {
    // Runs once, on the first resize after the layout or the first paint, whichever comes first.
    // If OnInitialUpdate started the background read, this waits for it; otherwise the picture is
    // decoded here.
    if (!m_headerLoaded) {
        const QImage shipped =
            m_shippedHeader.valid() ? m_shippedHeader.get() : LoadResourceImage(StartPageBitmapId());
        const StartPageHeader header = LoadStartPageHeader(
            ZRAppendProgramPath(QStringLiteral("StartPage/header.bmp"), 0),
            ZRAppendProgramPath(QStringLiteral("StartPage/StartPage.ini"), 0), shipped, pageWidth);
        m_header = header.bitmap;
        m_background = header.background;
        m_headerLoaded = true;
    }
    // The shipped picture is decoded again only when the header must grow: it is 1.3 MB.
    if (m_header.width() < pageWidth)
        m_header = HeaderForWidth(m_header, LoadResourceImage(StartPageBitmapId()), pageWidth);
}

void CStartPageView::PaintPage(QPainter& painter, int clientWidth) {
    // Normally finds the header ready from ResizeTo; this covers a paint that comes earlier, and
    // must precede the fill, which uses the background colour it loads.
    PrepareHeader(clientWidth);
    const QRect page = m_form ? m_form->widget()->rect() : QRect(0, 0, clientWidth, kHeaderHeight);
    painter.fillRect(QRect(0, kHeaderHeight, page.width(), std::max(0, page.height() - kHeaderHeight)),
                     m_background);
    painter.drawImage(QPoint(0, 0), m_header, QRect(0, 0, clientWidth, kHeaderHeight));
    for (const auto& frame : m_decorations)
        frame->Draw(painter);
}

void CStartPageView::ShowPageMenu(const QPoint& screenPoint) {
    TrackResourcePopup(kPageMenu, 0, screenPoint, this);
}

// Null when there is no main window or it does not take such drops. The four handlers below then
// refuse the drag or do nothing.
CWSGDragDropInterface* CStartPageView::MainFrameDrops() const {
    return dynamic_cast<CWSGDragDropInterface*>(ui::mainWindow());
}

// Library items dragged onto the start page are taken as on the main frame.
ui::DropEffect CStartPageView::OnWSGDragEnter(const QMimeData& data, unsigned keyState, QPoint point) {
    CWSGDragDropInterface* frame = MainFrameDrops();
    return frame ? frame->OnWSGDragEnter(data, keyState, point) : ui::DropEffect::None;
}
void CStartPageView::OnWSGDragLeave() {
    if (CWSGDragDropInterface* frame = MainFrameDrops())
        frame->OnWSGDragLeave();
}
ui::DropEffect CStartPageView::OnWSGDragOver(const QMimeData& data, unsigned keyState, QPoint point) {
    CWSGDragDropInterface* frame = MainFrameDrops();
    return frame ? frame->OnWSGDragOver(data, keyState, point) : ui::DropEffect::None;
}
// False without a main frame to take it, so the drop is reported as not accepted.
bool CStartPageView::OnWSGDrop(const QMimeData& data, ui::DropEffect effect, QPoint point) {
    CWSGDragDropInterface* frame = MainFrameDrops();
    return frame && frame->OnWSGDrop(data, effect, point);
}
