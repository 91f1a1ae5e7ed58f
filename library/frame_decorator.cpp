/*
 * Moves windows apart to make room for a border, then paints eight pictures and a caption around
 * the group. Arrange records the group's handles, GroupRect turns those still alive into one
 * rectangle, and Draw gets the places of the pictures from PieceRects. Windows are kept as handles
 * and looked up at each use, so one destroyed in between simply drops out. Without an owner or a
 * living group window nothing is drawn.
 */
#include "library/frame_decorator.h"

#include "platform/core/texts.h"
#include "platform/ui/window.h"

#include <QFont>
#include <QPainter>
#include <QWidget>

namespace {

// The picture stretched to the piece, with the transparent colour's pixels left out.
QImage PieceImage(const QImage& source, const QSize& size, const std::optional<QColor>& transparent) {
    if (source.isNull() || size.isEmpty())
        return {};
    // Fast scaling picks existing pixels; smooth scaling would blend the transparent colour into
    // its neighbours, and the exact comparison below would miss those.
    QImage piece = source.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation)
                       .convertToFormat(QImage::Format_ARGB32);
    if (transparent) {
        // Alpha is masked off on both sides, so only red, green and blue decide; a match becomes
        // 0, fully transparent.
        const QRgb key = transparent->rgb() & RGB_MASK;
        for (int y = 0; y < piece.height(); ++y) {
            auto* line = reinterpret_cast<QRgb*>(piece.scanLine(y));
            for (int x = 0; x < piece.width(); ++x)
                if ((line[x] & RGB_MASK) == key)
                    line[x] = 0;
        }
    }
    return piece;
}

void DrawCaption(QPainter& painter, const QRect& topEdge, const QString& caption) {
    // The font, pen and clip set here must not reach the pieces drawn next with the same painter.
    painter.save();
    QFont font(QStringLiteral("Arial"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(14);
    font.setWeight(QFont::Bold);
    painter.setFont(font);
    painter.setPen(Qt::white);
    // One line, cut at the edge's right end.
    painter.setClipRect(topEdge);
    painter.drawText(topEdge.adjusted(4, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     caption);
    painter.restore();
}

} // namespace

CFrameDecorator::CFrameDecorator(ui::Window* owner) : CFrameDecorator(owner, Margins{}) {}

CFrameDecorator::CFrameDecorator(ui::Window* owner, Margins margins)
    : m_owner(owner ? owner->handle() : 0), m_margins(margins) {}

ui::Window* CFrameDecorator::Owner() const {
    ui::Window* owner = ui::Window::fromHandle(m_owner);
    return owner && owner->isWindow() ? owner : nullptr;
}

void CFrameDecorator::SetBitmaps(const Pieces& pieces, std::optional<QColor> transparent) {
    m_pieces = pieces;
    m_transparent = transparent;
}

void CFrameDecorator::SetCaption(unsigned textId) {
    m_caption = platform::LoadText(textId);
}

// Windows shift from where they stand, so a second call moves them again. With margins left 10,
// right 5, top 20 and bottom 8 the group moves by (10, 20), the right windows by 15 across and the
// lower ones by 28 down. A window in both right and below moves both ways.
bool CFrameDecorator::Arrange(const std::vector<ui::Window*>& group, const std::vector<ui::Window*>& right,
                              const std::vector<ui::Window*>& below) {
    if (!Owner())
        return false;
    const auto shift = [](const std::vector<ui::Window*>& windows, QPoint by,
                          std::vector<ui::WindowHandle>* kept) {
        for (ui::Window* window : windows) {
            if (!window || !window->isWindow())
                continue;
            window->widget()->move(window->widget()->pos() + by);
            if (kept)
                kept->push_back(window->handle());
        }
    };
    m_group.clear();
    shift(group, {m_margins.left, m_margins.top}, &m_group);
    shift(right, {m_margins.left + m_margins.right, 0}, nullptr);
    shift(below, {0, m_margins.top + m_margins.bottom}, nullptr);
    return true;
}

std::optional<QRect> CFrameDecorator::GroupRect() const {
    ui::Window* owner = Owner();
    if (!owner)
        return std::nullopt;
    std::optional<QRect> united;
    for (ui::WindowHandle handle : m_group) {
        ui::Window* window = ui::Window::fromHandle(handle);
        if (!window || !window->isWindow())
            continue;
        const QWidget* widget = window->widget();
        // Going through global coordinates works even when the window is not a direct child of the
        // owner.
        const QRect rect(owner->widget()->mapFromGlobal(widget->mapToGlobal(QPoint(0, 0))), widget->size());
        united = united ? united->united(rect) : rect;
    }
    return united;
}

// A 200 x 80 group at (100, 50) with margins of 10 has edges 100, 50, 300, 130: the top piece is
// 200 x 10 at (100, 40), the bottom-right one 10 x 10 at (300, 130).
std::array<QRect, 8> CFrameDecorator::PieceRects(const QRect& group, const Margins& m) {
    // Edges as left, top, right, bottom (exclusive), so the pieces meet without gaps.
    const int L = group.left(), T = group.top(), R = group.left() + group.width(),
              B = group.top() + group.height();
    const auto piece = [](int left, int top, int right, int bottom) {
        return QRect(left, top, right - left, bottom - top);
    };
    return {piece(L - m.left, T - m.top, L, T),  piece(L, T - m.top, R, T),
            piece(R, T - m.top, R + m.right, T), piece(L - m.left, T, L, B),
            piece(R, T, R + m.right, B),         piece(L - m.left, B, L, B + m.bottom),
            piece(L, B, R, B + m.bottom),        piece(R, B, R + m.right, B + m.bottom)};
}

void CFrameDecorator::Draw(QPainter& painter) const {
    const std::optional<QRect> group = GroupRect();
    if (!group)
        return;
    const std::array<QRect, 8> rects = PieceRects(*group, m_margins);
    for (std::size_t i = 0; i < rects.size(); ++i) {
        const QImage piece = PieceImage(m_pieces[i], rects[i].size(), m_transparent);
        if (!piece.isNull())
            painter.drawImage(rects[i].topLeft(), piece);
        // Index 1 is the top edge; the caption goes over its picture and is drawn even when that
        // picture is null.
        if (i == 1 && !m_caption.isEmpty())
            DrawCaption(painter, rects[i], m_caption);
    }
}
