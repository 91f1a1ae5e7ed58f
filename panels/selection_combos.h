#pragma once
// The panel's list-only combos whose value is an int: layers, line types, arrows, intersections,
// hatch types and hatch patterns. Their lists are owner-drawn and show what they choose.

#include "panels/combo_box_lists.h"
#include "panels/data_exchange.h"
#include "platform/ui/bar_controls.h"

// The value is the selected entry's item data (its index when it has none), -1 for none. Each
// combo puts its own drop-down list in place of the one its base made.
class CIndexComboBox : public ui::ComboBoxControl, public IDataExchange {
public:
    CIndexComboBox(ui::CommandBar* parent, unsigned id, int width, QStringList items);
    void Reset() override;
    bool SetData(ZRDocument* document, const PanelData& data) override;
    PanelData GetData() override { return m_value; }
    int Value() const { return m_value; }
    ui::OwnerDrawComboBox* combo() const;

protected:
    void onSelectionChanged() override;
    // Selects the entry of that value; without one nothing is selected and the value stays.
    void Select(int value);
    int m_value = -1;
};

class CLayersComboBox : public CIndexComboBox {
public:
    explicit CLayersComboBox(ui::CommandBar* parent);
    QString runtimeClass() const override { return QStringLiteral("CLayersComboBox"); }
    // Takes the document and a layer number: the list shows that document's layers.
    bool SetData(ZRDocument* document, const PanelData& data) override;
    CLayersComboBoxList* List() const;
    void doPropExchange(ui::PropExchange& exchange) override;
    void copyFrom(const ui::Control& other) override;
};

class CLineTypeComboBox : public CIndexComboBox {
public:
    explicit CLineTypeComboBox(ui::CommandBar* parent);
    QString runtimeClass() const override { return QStringLiteral("CLineTypeComboBox"); }
    // Takes the line type's name.
    bool SetData(ZRDocument* document, const PanelData& data) override;
    CLineTypeComboBoxList* List() const;
};

class CArrowComboBox : public CIndexComboBox {
public:
    // Line end 1 shows the arrows as they are stored, line end 0 mirrored.
    CArrowComboBox(ui::CommandBar* parent, unsigned id, int lineEnd);
    QString runtimeClass() const override { return QStringLiteral("CArrowComboBox"); }
    CArrowComboBoxList* List() const;
};

class CIntersectionComboBox : public CIndexComboBox {
public:
    explicit CIntersectionComboBox(ui::CommandBar* parent);
    QString runtimeClass() const override { return QStringLiteral("CIntersectionComboBox"); }
    CIntersectionComboBoxList* List() const;
};

class CHatchTypeComboBox : public CIndexComboBox {
public:
    explicit CHatchTypeComboBox(ui::CommandBar* parent);
};

class CHatchPatternComboBox : public CIndexComboBox {
public:
    explicit CHatchPatternComboBox(ui::CommandBar* parent);
};
