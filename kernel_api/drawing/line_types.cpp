/*
 * Keeps the table of dash patterns and applies them to pens and painters. A line type is its
 * position in the table, and LineTypePen turns that index into a pen style for DrawBitMap, while
 * DrawPreview sets its own pattern directly.
 */
#include "kernel_api/drawing/line_types.h"

#include "kernel_api/drawing/drawing_element.h"

#include <QPainter>
#include <QRect>

#include <algorithm>

// The table is built on the first call and never changes, so references and pattern pointers into
// it stay valid. Reordering entries would change what a stored index draws.
const std::vector<LINETYPE>& linetype() {
    // In the order of LineStyle, which names the first of them.
    static const std::vector<LINETYPE> table = {
        {QStringLiteral("Solid"), std::nullopt},
        {QStringLiteral("Dashed"), CZRLinePattern({6, 3})},
        {QStringLiteral("Dash-dot"), CZRLinePattern({8, 3, 1, 3})},
        {QStringLiteral("Dotted"), CZRLinePattern({1, 2})},
        {QStringLiteral("Dash-dot-dot"), CZRLinePattern({8, 2, 1, 2, 1, 2})},
        {QStringLiteral("Long dash"), CZRLinePattern({14, 4})},
    };
    return table;
}

int get_linetype_count() {
    return static_cast<int>(linetype().size());
}

int FindLineType(const QString& name) {
    const auto& table = linetype();
    const auto found = std::find_if(table.begin(), table.end(), [&](auto& t) { return t.name == name; });
    return found == table.end() ? -1 : int(found - table.begin());
}

// The range is tested before indexing: 1 gives the dashes 6, 3, while -1 or 6 gives no pattern.
// Solid is then set explicitly, because the pen passed in may already be dashed.
QPen LineTypePen(QPen pen, int lineType) {
    const CZRLinePattern* pattern =
        lineType >= 0 && lineType < get_linetype_count() ? linetype()[lineType].GetPattern() : nullptr;
    if (pattern)
        pen.setDashPattern(pattern->Dashes());
    else
        pen.setStyle(Qt::SolidLine);
    return pen;
}

void CZRLinePattern::DrawPreview(QPainter& painter, const QRect& rect) const {
    painter.save();
    QPen pen = painter.pen();
    pen.setDashPattern(m_dashes);
    painter.setPen(pen);
    const int y = rect.center().y();
    painter.drawLine(rect.left(), y, rect.right(), y);
    painter.restore();
}

void DrawBitMap(QPainter& painter, int lineType, int x1, int x2, int y) {
    painter.save();
    painter.setPen(LineTypePen(painter.pen(), lineType));
    painter.drawLine(x1, y, x2, y);
    painter.restore();
}
