#pragma once
// The panel's list-only combos whose value is an int: layers, line types, arrows, intersections,
// hatch types and hatch patterns. Their lists are owner-drawn and show what they choose.

#include "kernel_api/drawing/drawing_content.h"
#include "panels/data_exchange.h"
#include "platform/ui/bar_controls.h"

#include <QPixmap>

#include <vector>

namespace ui {
class OwnerDrawComboBox;
class PropExchange;
} // namespace ui

// The value is the selected entry's item data (its index when it has none), -1 for none.
class CIndexComboBox : public ui::ComboBoxControl, public IDataExchange {
public:
    CIndexComboBox(ui::CommandBar* parent, unsigned id, int width, QStringList items);
    void Reset() override;
    bool SetData(ZRDocument* document, const PanelData& data) override;
    PanelData GetData() override { return m_value; }
    int Value() const { return m_value; }
    ui::OwnerDrawComboBox* list() const;

protected:
    void onSelectionChanged() override;
    // Selects the entry of that value; without one nothing is selected and the value stays.
    void Select(int value);
    int m_value = -1;
};

class CLayersComboBox : public CIndexComboBox {
public:
    explicit CLayersComboBox(ui::CommandBar* parent);
    // Takes the document and a layer number: the list shows that document's layers.
    bool SetData(ZRDocument* document, const PanelData& data) override;
    void Refill(ZRDocument* document);
    int MaxItemLength() const { return m_maxItemLength; }
    // The widest name travels with the bar's layout; loading measures the list again.
    void DoPropExchange(ui::PropExchange& exchange);

private:
    void PaintItem(QPainter& painter, const QRect& rect, int item) const;
    void Measure();
    int m_maxItemLength = 0;
    // What the list shows, copied from the document: the list never reaches a closed document.
    std::vector<DrawingLayer> m_layers;
};

class CLineTypeComboBox : public CIndexComboBox {
public:
    explicit CLineTypeComboBox(ui::CommandBar* parent);
    // Takes the line type's name.
    bool SetData(ZRDocument* document, const PanelData& data) override;
    int MaxItemLength() const { return m_maxItemLength; }

private:
    void PaintItem(QPainter& painter, const QRect& rect, int item) const;
    int m_maxItemLength = 0;
};

// A picture centred in the rectangle, at least 2 pixels below its top; white shows through.
void DrawCentredPicture(QPainter& painter, const QRect& rect, const QPixmap& picture, bool mirrored);

class CArrowComboBox : public CIndexComboBox {
public:
    // Line end 1 shows the arrows as they are stored, line end 0 mirrored.
    CArrowComboBox(ui::CommandBar* parent, unsigned id, int lineEnd);
    int LineEnd() const { return m_lineEnd; }

private:
    std::vector<int> m_bitmaps;
    int m_lineEnd;
};

class CIntersectionComboBox : public CIndexComboBox {
public:
    explicit CIntersectionComboBox(ui::CommandBar* parent);

private:
    std::vector<int> m_icons;
};

class CHatchTypeComboBox : public CIndexComboBox {
public:
    explicit CHatchTypeComboBox(ui::CommandBar* parent);
};

class CHatchPatternComboBox : public CIndexComboBox {
public:
    explicit CHatchPatternComboBox(ui::CommandBar* parent);
};
