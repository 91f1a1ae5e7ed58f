#pragma once
// The kernel's line types: named dash patterns by index. Elements and the panel's lists refer to
// them by index; an index outside the table draws solid and selects nothing.

#include <QList>
#include <QPen>
#include <QString>

#include <optional>
#include <vector>

class QPainter;
class QRect;

// Dashes and gaps in pen widths, alternating, starting with a dash.
class CZRLinePattern {
public:
    explicit CZRLinePattern(QList<qreal> dashes) : m_dashes(std::move(dashes)) {}
    const QList<qreal>& Dashes() const { return m_dashes; }
    // A sample of the pattern along the middle of the rectangle, in the painter's pen.
    void DrawPreview(QPainter& painter, const QRect& rect) const;

private:
    QList<qreal> m_dashes;
};

struct LINETYPE {
    QString name;
    std::optional<CZRLinePattern> pattern; // none: a continuous line
    const CZRLinePattern* GetPattern() const { return pattern ? &*pattern : nullptr; }
};

const std::vector<LINETYPE>& linetype();
int get_linetype_count();
// The index of the first line type of exactly that name, -1 when there is none.
int FindLineType(const QString& name);

// Draws a line of the line type from x1 to x2 at height y in the painter's pen.
void DrawBitMap(QPainter& painter, int lineType, int x1, int x2, int y);
// The painter's pen turned to draw the line type.
QPen LineTypePen(QPen pen, int lineType);
