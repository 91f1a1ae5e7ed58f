#pragma once
// The selection controls, colour control, filter buttons and static icons of the system panel.
// They hold and exchange their values; their lists are filled from the kernel's data.

#include "panels/data_exchange.h"
#include "panels/sys_panel_ids.h"
#include "platform/ui/bar_controls.h"

// A static icon beside the value controls.
class CStaticImageControl : public ui::StaticControl {
public:
    CStaticImageControl(ui::CommandBar* parent, unsigned id, unsigned iconId);
};

// A filter button of the panel: its control id becomes the filter command it sends.
class CFilterControlButton : public ui::Control {
public:
    CFilterControlButton(ui::CommandBar* parent, unsigned id);
    unsigned CommandId() const { return m_commandId; }
    void onExecute() override;

private:
    unsigned m_commandId;
};

// A list-only combo whose value is an int: the selected index (or item data), -1 for none.
class CIndexComboBox : public ui::ComboBoxControl, public IDataExchange {
public:
    CIndexComboBox(ui::CommandBar* parent, unsigned id, int width, QStringList items);
    void Reset() override;
    bool SetData(ZRDocument* document, const PanelData& data) override;
    PanelData GetData() override { return m_value; }
    int Value() const { return m_value; }

protected:
    void onSelectionChanged() override;
    void Select(int value);
    int m_value = -1;
};

class CLayersComboBox : public CIndexComboBox {
public:
    explicit CLayersComboBox(ui::CommandBar* parent);
};
class CLineTypeComboBox : public CIndexComboBox {
public:
    explicit CLineTypeComboBox(ui::CommandBar* parent);
    // Takes the line type's name.
    bool SetData(ZRDocument* document, const PanelData& data) override;
};
class CArrowComboBox : public CIndexComboBox {
public:
    CArrowComboBox(ui::CommandBar* parent, unsigned id, int lineEnd);
    int LineEnd() const { return m_lineEnd; }

private:
    int m_lineEnd;
};
class CIntersectionComboBox : public CIndexComboBox {
public:
    explicit CIntersectionComboBox(ui::CommandBar* parent);
};
class CHatchTypeComboBox : public CIndexComboBox {
public:
    explicit CHatchTypeComboBox(ui::CommandBar* parent);
};
class CHatchPatternComboBox : public CIndexComboBox {
public:
    explicit CHatchPatternComboBox(ui::CommandBar* parent);
};

// A combo whose value is a name.
class CNameComboBox : public ui::ComboBoxControl, public IDataExchange {
public:
    CNameComboBox(ui::CommandBar* parent, unsigned id, int width, bool editable);
    void Reset() override;
    bool SetData(ZRDocument* document, const PanelData& data) override;
    PanelData GetData() override { return m_name; }
    const QString& Name() const { return m_name; }

protected:
    void onSelectionChanged() override;
    QString m_name;
};

class CMaterialComboBox : public CNameComboBox {
public:
    explicit CMaterialComboBox(ui::CommandBar* parent);
    void SetListKind(bool kind) { m_listKind = kind; }

private:
    bool m_listKind = false;
};

class CFontComboBox : public CNameComboBox {
public:
    // Font kinds as the panel reports them: a system font, an SHX font, the default entry.
    static constexpr int kKindSystem = 1, kKindShx = 0, kKindDefault = 16;
    explicit CFontComboBox(ui::CommandBar* parent);
    bool SetData(ZRDocument* document, const PanelData& data) override;
    int SelectedFontKind() const;
};

class CMaterialCheckBox : public ui::CheckBoxControl, public IDataExchange {
public:
    explicit CMaterialCheckBox(ui::CommandBar* parent);
    void Reset() override {}
    bool SetData(ZRDocument* document, const PanelData& data) override;
    PanelData GetData() override { return m_state; }

protected:
    void onToggled() override;

private:
    int m_state = 0;
};

// The colour control: an int colour value (a colour-table index, or RGB shifted left by 8).
class CColorPopupControl : public ui::Control, public IDataExchange {
public:
    explicit CColorPopupControl(ui::CommandBar* parent);
    void Reset() override {}
    bool SetData(ZRDocument* document, const PanelData& data) override;
    PanelData GetData() override { return m_value; }

private:
    int m_value = 0;
};

// The special line type chosen from its popup; the kernel only reads it.
class CControlPopupSpecLineType : public ui::Control, public IDataExchange {
public:
    explicit CControlPopupSpecLineType(ui::CommandBar* parent, unsigned id = syspanel::CtlSpecLineType);
    void Reset() override {}
    bool SetData(ZRDocument*, const PanelData&) override { return false; }
    PanelData GetData() override { return m_value; }
    void SetValue(int index) { m_value = index; }

private:
    int m_value = -1;
};

// One special line type in a popup.
class CControlButtonSpecLineType : public ui::Control {
public:
    CControlButtonSpecLineType(ui::CommandBar* parent, int index);
    int Index() const { return m_index; }
    void onExecute() override;

private:
    int m_index;
};

// Fills a popup bar with one button per special line type of the kernel.
void FillSpecialLineTypes(ui::CommandBar& popup);
