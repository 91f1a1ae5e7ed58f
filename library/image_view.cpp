/*
 * Paints a document's picture with zoom and scrolling, and prints it at the size it has on screen.
 * m_state holds the zoom and the offsets that commands, scroll bars and painting share; a bar's
 * position is the offset with its sign turned. PictureArea hands its paint and resize events to
 * the view, where UpdateScrollBars fits the bars and OnDraw draws. CreateView must have made the
 * area before PaintClient runs, while SetZoom and UpdateScrollBars do nothing without it.
 */
#include "library/image_view.h"

#include "kernel_api/option_ids.h"
#include "kernel_api/zr_options.h"
#include "library/dib_doc.h"
#include "platform/ui/command_update.h"
#include "platform/ui/printing.h"

#include <QAbstractScrollArea>
#include <QMdiSubWindow>
#include <QPaintDevice>
#include <QPainter>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The window of the view: its viewport paints through the view, its bars scroll it.
class PictureArea : public QAbstractScrollArea {
public:
    explicit PictureArea(CImageView& view, QWidget* parent) : QAbstractScrollArea(parent), m_view(view) {
        setFrameShape(QFrame::NoFrame);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // The view paints every pixel itself: the bands, then the picture.
        viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(viewport());
        m_view.PaintClient(painter);
    }
    void resizeEvent(QResizeEvent* event) override {
        QAbstractScrollArea::resizeEvent(event);
        m_view.UpdateScrollBars();
    }

private:
    CImageView& m_view;
};

bool HalftonePictures() {
    // Read at every draw, so a changed option shows with the next paint.
    return GetOptions().GetInt(opt::HalftonePictures) != 0;
}

// Points of a page per screen pixel, so that a printed picture keeps the size it shows.
constexpr double kScreenDpi = 96.0;

} // namespace

CImageView::CImageView(CDibDoc* document) : ui::DocView(document), m_picture(document) {
    messageMap().onCommand(kZoomOne, [this](unsigned) { SetZoom(1.0); });
    messageMap().onCommand(kZoomIn, [this](unsigned) { SetZoom(m_state.zoom * 2); });
    messageMap().onCommand(kZoomOut, [this](unsigned) { SetZoom(m_state.zoom / 2); });
    messageMap().onCommand(kPrint, [this](unsigned) { Print(); });
    messageMap().onCommand(kPrintPreview, [this](unsigned) { PrintPreview(); });
    messageMap().onUpdate(kZoomIn,
                          [this](ui::CommandUpdate& u) { u.enable(m_state.zoom < kMaxPictureZoom); });
    messageMap().onUpdate(kZoomOut,
                          [this](ui::CommandUpdate& u) { u.enable(m_state.zoom > kMinPictureZoom); });
    const auto withPicture = [this](ui::CommandUpdate& u) { u.enable(m_picture && m_picture->HasImage()); };
    messageMap().onUpdate(kZoomOne, withPicture);
    messageMap().onUpdate(kPrint, withPicture);
    messageMap().onUpdate(kPrintPreview, withPicture);
}

bool CImageView::CreateView(ui::DocChildFrame* frame) {
    if (!ui::DocView::CreateView(frame))
        return false;
    m_area = new PictureArea(*this, widget());
    auto* layout = new QVBoxLayout(widget());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_area);
    // Makes a slot for one bar that keeps a reference to the m_state offset it writes; position 30
    // stores -30.
    const auto scrolled = [this](int& offset) {
        return [this, &offset](int position) {
            // UpdateScrollBars sets ranges and values itself, which fires this signal; repainting
            // then could start a paint inside PaintClient.
            if (m_updatingBars)
                return;
            offset = -position;
            m_area->viewport()->repaint();
        };
    };
    QObject::connect(m_area->horizontalScrollBar(), &QScrollBar::valueChanged, scrolled(m_state.offsetX));
    QObject::connect(m_area->verticalScrollBar(), &QScrollBar::valueChanged, scrolled(m_state.offsetY));
    return true;
}

void CImageView::SetZoom(double zoom) {
    if (!m_area || !ZoomAboutCentre(m_state, m_area->viewport()->size(), zoom))
        return;
    UpdateScrollBars();
    m_area->viewport()->repaint();
}

void CImageView::UpdateScrollBars() {
    // Switching a bar on or off resizes the viewport, and its resize event calls back here; the
    // flag ends that recursion.
    if (!m_area || m_updatingBars)
        return;
    m_updatingBars = true;
    const QSize picture = m_picture ? m_picture->GetPictureSize() : QSize();
    const QSize scaled = ScaledPictureSize(picture, m_state.zoom);
    QScrollBar* horizontal = m_area->horizontalScrollBar();
    QScrollBar* vertical = m_area->verticalScrollBar();
    // The client without bars, then less each bar that turns out to be needed.
    const QSize whole = m_area->contentsRect().size();
    QSize client = whole;
    ScrollBarNeeds needs = NeededScrollBars(scaled, client);
    // One bar takes room that may make the other needed. Take a 100 x 120 picture in a 100 x 100
    // area with bars 16 thick: the vertical bar leaves a width of 84, so the first pass finds the
    // horizontal one too, and the second measures 84 x 84.
    for (int pass = 0; pass < 2; ++pass) {
        client = whole - QSize(needs.vertical ? vertical->sizeHint().width() : 0,
                               needs.horizontal ? horizontal->sizeHint().height() : 0);
        needs = NeededScrollBars(scaled, client);
    }
    m_area->setHorizontalScrollBarPolicy(needs.horizontal ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    m_area->setVerticalScrollBarPolicy(needs.vertical ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    // Needs the final client size, and must come before the bars take their values from the
    // offsets.
    ClampOffsets(m_state, scaled, client);
    // Extent 500, page 200 and offset -50 give a range of 0 to 300, steps of 200 and 20, and value
    // 50. The lower limit of 1 keeps the steps from becoming zero in a tiny window.
    const auto fit = [](QScrollBar* bar, int extent, int page, int offset) {
        bar->setRange(0, std::max(0, extent - page));
        bar->setPageStep(std::max(1, page));
        bar->setSingleStep(std::max(1, page / 10));
        bar->setValue(std::max(0, -offset));
    };
    fit(horizontal, scaled.width(), client.width(), m_state.offsetX);
    fit(vertical, scaled.height(), client.height(), m_state.offsetY);
    m_updatingBars = false;
}

// The caller passes the state, so the screen works on m_state and a printed page on a copy.
void CImageView::OnDraw(QPainter& painter, QSize client, PictureViewState& state) const {
    const QColor window = m_area ? m_area->palette().color(QPalette::Base) : QColor(Qt::white);
    if (!m_picture || !m_picture->HasImage()) {
        // Qt does not erase the opaque viewport, so a view without a picture must fill itself
        // whole.
        painter.fillRect(QRect(QPoint(0, 0), client), window);
        return;
    }
    const QSize picture = m_picture->GetPictureSize();
    for (const QRect& band : EraseBands(ScaledPictureSize(picture, state.zoom), client))
        painter.fillRect(band, window);
    const PictureRects rects = PlacePicture(state, picture, client);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, HalftonePictures());
    painter.drawImage(rects.destination, m_picture->Image(), rects.source);
}

void CImageView::PaintClient(QPainter& painter) {
    // The picture may have changed size since the last resize; the second call picks up offsets
    // changed through the state reference while drawing.
    UpdateScrollBars();
    OnDraw(painter, m_area->viewport()->size(), m_state);
    UpdateScrollBars();
}

void CImageView::PaintPage(QPainter& painter, const QRect& page) const {
    // At 600 dpi the scale is 6.25, so a page 4800 dots wide is laid out as 768 screen pixels.
    const double scale = painter.device()->logicalDpiX() / kScreenDpi;
    painter.scale(scale, scale);
    PictureViewState state = m_state;
    const QSize client(static_cast<int>(page.width() / scale), static_cast<int>(page.height() / scale));
    OnDraw(painter, client, state);
}

bool CImageView::Print() {
    return ui::PrintPage(widget(),
                         [this](QPainter& painter, const QRect& page) { PaintPage(painter, page); });
}

// Preview goes through the same PaintPage as Print, so both lay the page out alike.
bool CImageView::PrintPreview() {
    return ui::PreviewPage(widget(),
                           [this](QPainter& painter, const QRect& page) { PaintPage(painter, page); });
}
