/*
 * Shows a preview of one chosen group, library or file. The base keeps the item's kind and text
 * and paints a crossed square; one derived class paints a picture, the other titled property rows
 * with a scroll bar. Their setters clear the old item, store the new one through the base and
 * leave slow file reading to other threads. An answer is taken only while its path is still the
 * one in m_loading. Create has to come before anything can be seen, since it makes the widget, the
 * thumbnail queue and the scroll bar.
 */
#include "library/ws_preview_wnd.h"

#include "kernel_api/drawing/drawing_image.h"
#include "kernel_api/drawing/drawing_summary.h"
#include "kernel_api/global_container.h"
#include "kernel_api/messages.h"
#include "kernel_api/ostrel_server_app_proxy.h"
#include "kernel_api/path_names.h"
#include "kernel_api/workspace/ws_model.h"
#include "library/ws_tree_ctrl.h"
#include "platform/core/texts.h"
#include "platform/core/thread.h"
#include "platform/ui/doc_template.h"
#include "platform/ui/document.h"
#include "platform/ui/messages.h"
#include "platform/ui/resource_menus.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QPainter>
#include <QScrollBar>
#include <QThreadPool>
#include <QWidget>

namespace {

constexpr unsigned kMenuPreview = 1133;
constexpr unsigned kMsgOpenInProgram = 1647, kMsgWorkspaceAuthor = 1659;
// The side of the picture a drawing preview is drawn at; the pane shows it fitted.
constexpr int kPreviewSide = 512;

QString Text(unsigned id) {
    return platform::LoadText(id);
}

// The preview's widget: painting, the context menu and sizes go to the window object.
class PreviewWidget : public QWidget {
public:
    PreviewWidget(CWSPreviewWnd& owner, QWidget* parent) : QWidget(parent), owner_(owner) {
        // Qt does not erase the background first; the two derived Paint methods fill the client
        // area themselves.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    std::function<void()> resized;
    std::function<void(const QPoint&)> contextMenu;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        owner_.Paint(painter);
    }
    void resizeEvent(QResizeEvent*) override {
        // Only the property preview sets this callback, and calling an empty std::function would
        // throw.
        if (resized)
            resized();
    }
    void contextMenuEvent(QContextMenuEvent* event) override {
        if (contextMenu)
            contextMenu(event->globalPos());
    }

private:
    CWSPreviewWnd& owner_;
};

// The area left of a visible scroll bar. QRect's right edge is inclusive, hence the -1: with a bar
// at x 184 the right edge is 183 and the width 184.
QRect ClientRect(const CWSPreviewWnd& window) {
    QWidget* widget = window.widget();
    if (!widget)
        return {};
    QRect rect = widget->rect();
    if (auto* bar = widget->findChild<QScrollBar*>(); bar && bar->isVisible())
        rect.setRight(bar->geometry().left() - 1);
    return rect;
}

} // namespace

// The base.

CWSPreviewWnd::~CWSPreviewWnd() = default;

// Works once, and only under a parent that has its widget. Qt deletes the new widget together with
// the parent's.
bool CWSPreviewWnd::Create(ui::Window* parent, const QRect& rect, unsigned id) {
    if (widget() || !parent || !parent->widget())
        return false;
    auto* preview = new PreviewWidget(*this, parent->widget());
    preview->setGeometry(rect);
    preview->setMinimumSize(20, 20);
    preview->contextMenu = [this](const QPoint& at) { ShowContextMenu(at); };
    setControlId(id);
    attachWidget(preview, QStringLiteral("AfxWnd"));
    return true;
}

// On failure the former kind and text stay, which is why the derived setters call Clear first. The
// repaint flag is left to them as well.
int CWSPreviewWnd::SetGroup(CZRLibGroup* group, bool) {
    if (!group || !group->IsAttached())
        return 0;
    m_itemKind = KindGroup;
    m_shownText = group->GetName();
    return 1;
}

int CWSPreviewWnd::SetLibrary(CZRLibrary* library, bool) {
    if (!library)
        return 0;
    m_shownText = library->GetName();
    // A library whose folder is gone is still a valid item, only of another kind.
    m_itemKind = (library->state & CZRLibrary::StateFolderExists) ? KindLibrary : KindMissingLibrary;
    return 1;
}

int CWSPreviewWnd::SetFile(const QString& path, bool) {
    if (path.isEmpty())
        return 0;
    m_itemKind = KindFile;
    // The full path is kept because NoticeText compares it with the paths of open documents.
    m_shownText = path;
    return 1;
}

void CWSPreviewWnd::Clear() {
    m_shownText.clear();
    m_itemKind = KindNone;
}

// Keeps a copy of the font. Null goes back to the painter's default and returns 0.
int CWSPreviewWnd::SetFont(const QFont* font) {
    m_ownFont.reset();
    if (!font)
        return 0;
    m_ownFont = *font;
    return 1;
}

void CWSPreviewWnd::Paint(QPainter& painter) {
    const QRect client = ClientRect(*this);
    const int w = client.width(), h = client.height();
    QRect square = client;
    // Centres the largest square that fits. For 320x200 the scale is max(0.5, 0.8) = 0.8 and c is
    // int(200.625) = 200, so the square starts at (60, 0); the margin then leaves 190x190. Using
    // 160.5 instead of 160 keeps a quotient just below a whole number from losing a pixel.
    if (w > 0 && h > 0 && !(w == 160 && h == 160)) {
        const double scale = std::max(160.0 / w, 160.0 / h);
        const int c = int(160.5 / scale);
        square = QRect((w - c) / 2, (h - c) / 2, c, c);
    }
    square.adjust(5, 5, -5, -5);
    painter.drawRect(square);
    painter.drawLine(square.topLeft(), square.bottomRight());
    painter.drawLine(square.topRight(), square.bottomLeft());
}

// The text painted while there is no picture or row. A file open in the program gets its own
// message, found by comparing paths without regard to case; otherwise the class's text is used, or
// the fixed one if that text is empty.
QString CWSPreviewWnd::NoticeText() const {
    if (!m_shownText.isEmpty())
        if (OstrelServerAppProxy* application = GlobalContainer::Instance().Application())
            if (ui::DocTemplate* documents = application->GetDocTemplate())
                for (ui::Document* document : documents->GetDocuments())
                    if (QString::localeAwareCompare(document->GetPathName().toCaseFolded(),
                                                    m_shownText.toCaseFolded()) == 0)
                        return ZRGetMessage(kMsgOpenInProgram);
    const QString text = Text(NotAvailableString());
    return text.isEmpty() ? QStringLiteral("Preview not available.") : text;
}

void CWSPreviewWnd::Repaint() {
    // update() only queues a paint, so several calls in a row end in one.
    if (QWidget* w = widget())
        w->update();
}

void CWSPreviewWnd::ShowContextMenu(const QPoint& screenPoint) {
    std::optional<ui::MenuTemplate> menu = LoadMenuResource(kMenuPreview);
    if (!menu || menu->items.empty())
        return;
    ui::MenuTemplate popup{menu->items.front().items};
    // The splitter's handlers give the radio marks of the preview's kind and layout.
    ui::Window* splitter = parent();
    // Zero means that nothing was chosen. The splitter gets the command with this window's handle
    // as the sender.
    if (const unsigned chosen = TrackBrowserPopup(popup, screenPoint, splitter ? splitter : this))
        if (splitter)
            splitter->send(ui::msg::Command, chosen, handle());
}

// The drawing preview.

CWSDrawingPV::CWSDrawingPV() = default;

bool CWSDrawingPV::Create(ui::Window* parent, const QRect& rect, unsigned id) {
    if (!CWSPreviewWnd::Create(parent, rect, id))
        return false;
    // The queue needs the widget, so it is made after the base has created it.
    m_thumbnails = std::make_unique<ThumbnailQueue>(
        widget(), kPreviewSide,
        [this](const std::vector<ThumbnailQueue::Answer>& answers) { OnImage(answers); });
    return true;
}

// Emptying m_loading matters besides Cancel: an answer already on its way then matches no path in
// OnImage.
void CWSDrawingPV::Clear() {
    CWSPreviewWnd::Clear();
    m_shownImage = QImage();
    m_loading.clear();
    if (m_thumbnails)
        m_thumbnails->Cancel();
}

int CWSDrawingPV::SetGroup(CZRLibGroup* group, bool repaint) {
    Clear();
    const int result = CWSPreviewWnd::SetGroup(group, repaint);
    if (repaint)
        Repaint();
    return result;
}

int CWSDrawingPV::SetLibrary(CZRLibrary* library, bool repaint) {
    Clear();
    const int result = CWSPreviewWnd::SetLibrary(library, repaint);
    if (repaint)
        Repaint();
    return result;
}

// A type without preview returns 0 before any repaint, with the path already stored. Other types
// that cannot be drawn make no request and keep the notice text.
int CWSDrawingPV::SetFile(const QString& path, bool repaint) {
    Clear();
    const int result = CWSPreviewWnd::SetFile(path, repaint);
    const OstrelFileType type = VekGetFileType(path);
    if (type == FileTypeNoPreview)
        return 0;
    if (type == FileTypeDrawing || type == FileTypeBitmap || type == FileTypePicture) {
        // Drawn off the window's thread; the notice text shows meanwhile.
        m_loading = path;
        if (m_thumbnails)
            m_thumbnails->Request(path);
    }
    if (repaint)
        Repaint();
    return result;
}

void CWSDrawingPV::OnImage(const std::vector<ThumbnailQueue::Answer>& answers) {
    for (const ThumbnailQueue::Answer& answer : answers) {
        if (answer.path != m_loading)
            continue; // an answer for a file shown before
        // Further answers for the same path are ignored from here on. A null image leaves the
        // notice text in place.
        m_loading.clear();
        m_shownImage = answer.image;
        Repaint();
    }
}

void CWSDrawingPV::Paint(QPainter& painter) {
    QRect rect = ClientRect(*this);
    const QPalette palette = widget() ? widget()->palette() : QPalette();
    painter.fillRect(rect, m_shownImage.isNull() ? palette.button() : palette.base());
    rect.adjust(5, 5, -5, -5);
    if (!m_shownImage.isNull()) {
        // Small pictures are enlarged as well. In a 400x300 pane the margins leave 390x290, so a
        // 512x256 picture is drawn at 390x195.
        const QSize fitted = m_shownImage.size().scaled(rect.size(), Qt::KeepAspectRatio);
        const QRect target(rect.center() - QPoint(fitted.width() / 2, fitted.height() / 2), fitted);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(target, m_shownImage);
        return;
    }
    if (m_ownFont)
        painter.setFont(*m_ownFont);
    painter.setPen(palette.color(QPalette::ButtonText));
    painter.drawText(rect, Qt::AlignCenter | Qt::TextSingleLine, NoticeText());
}

// The property preview.

CWSPropertyPV::CWSPropertyPV() = default;

// Summary jobs hold their own reference to this flag, so it outlives the object and tells their
// posted calls not to touch it. Those calls run on the application's thread; the object must be
// destroyed there too, as the flag has no lock.
CWSPropertyPV::~CWSPropertyPV() {
    *m_alive = false;
}

bool CWSPropertyPV::Create(ui::Window* parent, const QRect& rect, unsigned id) {
    if (!CWSPreviewWnd::Create(parent, rect, id))
        return false;
    auto* preview = static_cast<PreviewWidget*>(widget());
    auto* bar = new QScrollBar(Qt::Vertical, preview);
    bar->hide();
    // Runs for scrolling only, since UpdateScrollBar blocks the bar's signals while it resets the
    // value.
    QObject::connect(bar, &QScrollBar::valueChanged, preview, [this](int value) {
        m_firstLine = value;
        Repaint();
    });
    // The bar is in no layout, so it is placed by hand. Each resize also returns to the first row
    // through UpdateScrollBar.
    preview->resized = [this, preview, bar] {
        const int width = bar->sizeHint().width();
        bar->setGeometry(preview->width() - width, 0, width, preview->height());
        UpdateScrollBar();
    };
    // The base set the geometry before this callback existed, so the first placing is done here.
    preview->resized();
    return true;
}

void CWSPropertyPV::Clear() {
    CWSPreviewWnd::Clear();
    m_rowTitles.clear();
    m_rowValues.clear();
    m_loading.clear();
    m_firstLine = 0;
}

// Appends to both lists together, because Paint pairs titles and values by index.
void CWSPropertyPV::AddRow(unsigned title, const QString& value, bool onlyWhenSet) {
    if (onlyWhenSet && value.isEmpty())
        return;
    m_rowTitles.push_back(Text(title));
    m_rowValues.push_back(value);
}

int CWSPropertyPV::SetGroup(CZRLibGroup* group, bool repaint) {
    Clear();
    const int result = CWSPreviewWnd::SetGroup(group, repaint);
    if (result) {
        AddRow(10508, Text(group->GetParent() ? 10524 : 10522), false);
        AddRow(10510, group->GetName(), false);
        AddRow(10516, group->GetCompany(), true);
        // Only a workspace has an author row. Its title comes from the message table, so AddRow,
        // which loads by text id, does not fit.
        if (auto* workspace = dynamic_cast<CWorkSpace*>(group);
            workspace && !workspace->GetAuthor().isEmpty()) {
            m_rowTitles.push_back(ZRGetMessage(kMsgWorkspaceAuthor));
            m_rowValues.push_back(workspace->GetAuthor());
        }
        AddRow(10518, group->GetComment(), true);
    }
    UpdateScrollBar();
    if (repaint)
        Repaint();
    return result;
}

int CWSPropertyPV::SetLibrary(CZRLibrary* library, bool repaint) {
    Clear();
    const int result = CWSPreviewWnd::SetLibrary(library, repaint);
    if (result) {
        AddRow(10508, QStringLiteral("Ostrel Drawing Library"), false);
        AddRow(10510, library->GetName(), false);
        AddRow(10511, library->GetPath(false), false);
    }
    UpdateScrollBar();
    if (repaint)
        Repaint();
    if (!result)
        Clear();
    return result;
}

namespace {

// The rows of a drawing's summary; titles by their texts.
void SummaryRows(const QString& path, const CStdSummaryInfo& summary, QStringList& titles,
                 QStringList& values) {
    auto add = [&](unsigned title, const QString& value, bool onlyWhenSet) {
        if (onlyWhenSet && value.isEmpty())
            return;
        titles.push_back(Text(title));
        values.push_back(value);
    };
    const QString application = summary.GetAppname();
    // A summary without an application name gets a stock text in its place, so this row is never
    // blank.
    add(10508, (application.isEmpty() ? Text(10513) : application) + u' ' + Text(10525), false);
    add(10510, GetPathFileName(path), false);
    add(10511, GetPathFolder(path), false);
    add(10512, summary.GetTitle(), true);
    add(10514, summary.GetSubject(), true);
    add(10515, summary.GetAuthor(), true);
    add(10517, summary.GetKeywords(), true);
    add(10518, summary.GetComments(), true);
    add(10519, summary.GetRevNum(), false);
    add(10520, summary.GetLastAuthor(), true);
    add(10521, summary.GetEditTime(), false);
}

} // namespace

int CWSPropertyPV::SetFile(const QString& path, bool repaint) {
    Clear();
    int result = CWSPreviewWnd::SetFile(path, repaint);
    if (result) {
        const OstrelFileType type = VekGetFileType(path);
        if (type == FileTypeNoPreview)
            return 0;
        if (type == FileTypeDrawing) {
            // The file is read off the window's thread; the rows come when it is read.
            m_loading = path;
            std::shared_ptr<bool> alive = m_alive;
            QPointer<QWidget> window = widget();
            // The worker reads into its own summary and only passes "this" along. The object is
            // used in the posted call, after the checks that neither it nor its widget is gone.
            platform::BackgroundPool().start([this, path, alive, window] {
                CStdSummaryInfo summary;
                const bool read = summary.Load(path);
                // Posted to the application: the window may go before the post lands.
                QMetaObject::invokeMethod(
                    QCoreApplication::instance(),
                    [this, path, alive, window, read, summary] {
                        if (*alive && window)
                            OnSummary(path, read, summary);
                    },
                    Qt::QueuedConnection);
            });
        }
    }
    UpdateScrollBar();
    if (repaint)
        Repaint();
    if (!result)
        Clear();
    return result;
}

void CWSPropertyPV::OnSummary(const QString& path, bool read, const CStdSummaryInfo& summary) {
    // This also drops a second answer for the same file: choosing it twice starts two reads, the
    // first empties m_loading, and the second would otherwise append all rows again.
    if (path != m_loading)
        return; // another item is shown by now
    m_loading.clear();
    // A drawing that does not read shows no rows, only the notice text.
    if (read)
        SummaryRows(path, summary, m_rowTitles, m_rowValues);
    UpdateScrollBar();
    Repaint();
}

int CWSPropertyPV::LineHeight() const {
    const QFontMetrics metrics(widget() ? widget()->font() : QFont());
    return metrics.height() + metrics.leading();
}

// Counts in rows, not pixels. Ten rows of 20 in a height of 100 show 5 at a time, so the maximum
// is 5 and the page 5 * 5 / 10 = 2. With a height of 10 no whole row fits and the page comes out
// as 0, so the maximum, 10, is used instead. Rows that fit exactly need no bar.
CWSPropertyPV::ScrollRange CWSPropertyPV::ComputeScrollRange(int rows, int clientHeight, int lineHeight) {
    ScrollRange range;
    if (rows <= 0 || lineHeight <= 0 || clientHeight >= rows * lineHeight)
        return range;
    const int visible = clientHeight / lineHeight;
    range.shown = true;
    // The last row can always be scrolled fully into view, also when the lines fill the height.
    range.maximum = rows - visible;
    range.page = (rows - visible) * visible / rows;
    if (range.page == 0 || range.page > std::abs(range.maximum))
        range.page = std::abs(range.maximum);
    return range;
}

void CWSPropertyPV::UpdateScrollBar() {
    m_firstLine = 0;
    QWidget* w = widget();
    auto* bar = w ? w->findChild<QScrollBar*>() : nullptr;
    if (!bar)
        return;
    const ScrollRange range = ComputeScrollRange(int(m_rowTitles.size()), w->height(), LineHeight());
    // Without the blocker setValue and setRange could run the valueChanged handler and ask for a
    // repaint; callers do that themselves when they want it.
    const QSignalBlocker quiet(bar);
    bar->setRange(0, range.maximum);
    bar->setPageStep(std::max(1, range.page));
    bar->setSingleStep(1);
    bar->setValue(0);
    bar->setVisible(range.shown);
}

// Turns a slider action into a new bar value; the bar's valueChanged then moves m_firstLine and
// repaints. A step up at value 0 gives -1, is clamped to 0 and changes nothing. Unknown actions
// are ignored.
void CWSPropertyPV::OnVScroll(int action, int trackPosition) {
    QWidget* w = widget();
    auto* bar = w ? w->findChild<QScrollBar*>() : nullptr;
    if (!bar)
        return;
    int position = bar->value();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        position -= 1;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        position += 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        position -= bar->pageStep();
        break;
    case QAbstractSlider::SliderPageStepAdd:
        position += bar->pageStep();
        break;
    case QAbstractSlider::SliderToMinimum:
        position = bar->minimum();
        break;
    case QAbstractSlider::SliderToMaximum:
        position = bar->maximum();
        break;
    case QAbstractSlider::SliderMove:
        position = trackPosition;
        break;
    default:
        return;
    }
    bar->setValue(std::clamp(position, bar->minimum(), bar->maximum()));
}

void CWSPropertyPV::Paint(QPainter& painter) {
    const int lineHeight = LineHeight();
    const QRect client = ClientRect(*this);
    const QPalette palette = widget() ? widget()->palette() : QPalette();
    painter.fillRect(client, palette.button());
    if (m_ownFont)
        painter.setFont(*m_ownFont);
    painter.setPen(palette.color(QPalette::ButtonText));
    if (m_rowTitles.isEmpty()) {
        painter.drawText(client, Qt::AlignCenter | Qt::TextSingleLine, NoticeText());
        return;
    }
    const QFontMetrics metrics(painter.font());
    // Measured over all titles, also those scrolled away, so the value column stays put while
    // scrolling.
    int titleWidth = 0;
    for (const QString& title : m_rowTitles)
        titleWidth = std::max(titleWidth, metrics.horizontalAdvance(title));
    titleWidth += 2;
    int top = client.top();
    // A row that starts inside the area is drawn even if it is cut off: at height 100 and line
    // height 30 rows start at 0, 30, 60 and 90.
    for (qsizetype row = m_firstLine; row < m_rowTitles.size() && top < client.bottom(); ++row) {
        painter.drawText(QRect(client.left(), top, titleWidth, lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, m_rowTitles[row]);
        // For a widest title of 80 the values start 86 from the left: 80, 2 spare and a gap of 4.
        // The width is kept from going negative in a narrow pane, and TextDontClip lets long
        // values run on.
        painter.drawText(QRect(client.left() + titleWidth + 4, top,
                               std::max(0, client.right() - titleWidth - 4), lineHeight),
                         Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         m_rowValues.value(row));
        top += lineHeight;
    }
}
