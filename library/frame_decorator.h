#pragma once
// A decorative frame of eight border pictures with a caption around a group of an owner's child
// windows. Arranging makes room for it: the group moves inside the margins and the owner's windows
// to the right of and below the group move out of the way. The frame is measured from the group's
// windows at every draw, so it follows them when they move.

#include "platform/ui/message.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

#include <array>
#include <optional>
#include <vector>

class QPainter;

namespace ui {
class Window;
}

class CFrameDecorator {
public:
    struct Margins {
        int top = 0, bottom = 0, left = 0, right = 0;
    };
    // Top-left, top, top-right, left, right, bottom-left, bottom, bottom-right; a null picture
    // leaves its piece undrawn.
    using Pieces = std::array<QImage, 8>;

    explicit CFrameDecorator(ui::Window* owner);
    CFrameDecorator(ui::Window* owner, Margins margins);

    // Pictures are shared, not copied; pixels of the transparent colour are not drawn.
    void SetBitmaps(const Pieces& pieces, std::optional<QColor> transparent);
    void SetCaption(unsigned textId);
    void SetCaptionText(const QString& caption) { m_caption = caption; }
    const QString& Caption() const { return m_caption; }
    const Margins& GetMargins() const { return m_margins; }

    // Keeps the group's windows that exist and moves them, and the windows right of and below it,
    // in the owner's client area. False when the owner is gone.
    bool Arrange(const std::vector<ui::Window*>& group, const std::vector<ui::Window*>& right,
                 const std::vector<ui::Window*>& below);
    // The union of the group's windows in the owner's client coordinates; none without any.
    std::optional<QRect> GroupRect() const;
    void Draw(QPainter& painter) const;

    // Where the pieces go around a group rectangle, in the order of Pieces.
    static std::array<QRect, 8> PieceRects(const QRect& group, const Margins& margins);

private:
    ui::Window* Owner() const;

    ui::WindowHandle m_owner;
    std::vector<ui::WindowHandle> m_group;
    Pieces m_pieces;
    std::optional<QColor> m_transparent;
    QString m_caption;
    Margins m_margins;
};
