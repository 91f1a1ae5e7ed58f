#pragma once
// The drop-down lists of the system panel's combos: each paints what its combo chooses (layer
// names and states, line samples, arrows, intersections, font kinds).

#include "kernel_api/drawing/drawing_content.h"
#include "platform/ui/owner_draw_combo.h"

#include <QPixmap>

#include <memory>
#include <vector>

class ZRDocument;

namespace ui {
class PropExchange;
}

// A picture centred in the rectangle, at least 2 pixels below its top; white shows through.
void DrawCentredPicture(QPainter& painter, const QRect& rect, const QPixmap& picture, bool mirrored);

class CLayersComboBoxList : public ui::ComboBoxList {
public:
    // Shows the document's layers in its order, each with its number as item data. Without an
    // open document the list keeps what it shows.
    void Refill(ZRDocument* document);
    int MaxItemLength() const { return m_maxItemLength; }
    ZRDocument* Document() const { return m_document; }
    // The widest name travels with the bar's layout; loading shows the document's layers again.
    void DoPropExchange(ui::PropExchange& exchange);
    // Takes the other list's width and document and shows that document's layers.
    void Copy(const CLayersComboBoxList& other);
    void drawItem(QPainter& painter, const QRect& rect, int item) const override;

private:
    void SetMaxItemLength(int width);
    int m_maxItemLength = 0;
    ZRDocument* m_document = nullptr;
    // What the list shows, copied from the document: painting never reaches a closed document.
    std::vector<DrawingLayer> m_layers;
};

class CLineTypeComboBoxList : public ui::ComboBoxList {
public:
    int MaxItemLength() const { return m_maxItemLength; }
    void drawItem(QPainter& painter, const QRect& rect, int item) const override;

protected:
    // One empty item per kernel line type, its index as item data.
    void fillItems() override;

private:
    int m_maxItemLength = 0;
};

class CArrowComboBoxList : public ui::ComboBoxList {
public:
    // Line end 1 shows the arrows as they are stored, line end 0 mirrored.
    explicit CArrowComboBoxList(int lineEnd = 1) : m_lineEnd(lineEnd) {}
    int LineEnd() const { return m_lineEnd; }
    void SetLineEnd(int lineEnd);
    void drawItem(QPainter& painter, const QRect& rect, int item) const override;

protected:
    void fillItems() override;

private:
    std::vector<int> m_bitmaps;
    int m_lineEnd;
};

class CIntersectionComboBoxList : public ui::ComboBoxList {
public:
    void drawItem(QPainter& painter, const QRect& rect, int item) const override;

protected:
    void fillItems() override;

private:
    std::vector<int> m_icons;
};

// One entry of the font list.
struct FontRecord {
    // Kinds of entries.
    static constexpr int kDefault = 16, kShx = 8, kSystem = 4;
    int kind = kDefault;
    QString faceName;
};

// Every item carries its font record; the record goes with its item.
class CFontComboBoxList : public ui::ComboBoxList {
public:
    void AddFont(const QString& text, FontRecord record);
    void InsertFont(int item, const QString& text, FontRecord record);
    // The item's record, null for an item that has none.
    std::shared_ptr<const FontRecord> Record(int item) const;
    void drawItem(QPainter& painter, const QRect& rect, int item) const override;
};
