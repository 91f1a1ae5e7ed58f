#pragma once
// The view of a picture document: the picture centred while it fits, zoomed about the window's
// centre, scrolled with the window's bars, printed and previewed as it shows.

#include "library/image_view_layout.h"
#include "platform/ui/doc_view.h"

class CDibDoc;
class QAbstractScrollArea;
class QPainter;

class CImageView : public ui::DocView {
public:
    static constexpr unsigned kZoomOne = 1104, kZoomIn = 1098, kZoomOut = 1099;
    static constexpr unsigned kPrint = 57607, kPrintPreview = 57609;

    explicit CImageView(CDibDoc* document);
    bool CreateView(ui::DocChildFrame* frame) override;

    // Commands 1104, 1098 and 1099: zoom 1, twice and half the zoom, within the zoom limits.
    void SetZoom(double zoom);
    const PictureViewState& State() const { return m_state; }
    // The window with the scroll bars; null before the view is made.
    QAbstractScrollArea* ScrollArea() const { return m_area; }

    // Commands 57607 and 57609: the view as it shows, on a printed page.
    bool Print();
    bool PrintPreview();

    // Paints the picture into a client of that size: the bands beside it in the window colour,
    // then the picture. Used by the window, by printing and by the preview.
    void OnDraw(QPainter& painter, QSize client, PictureViewState& state) const;
    // The window's own painting: scroll bars fitted, then the picture as it shows.
    void PaintClient(QPainter& painter);
    // Fits the scroll bars to the picture and the window, and the offsets to the bars.
    void UpdateScrollBars();

private:
    void PaintPage(QPainter& painter, const QRect& page) const;

    CDibDoc* m_picture;
    PictureViewState m_state;
    QAbstractScrollArea* m_area = nullptr;
    bool m_updatingBars = false;
};
