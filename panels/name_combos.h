#pragma once
// The panel's combos whose value is a name: materials (with the check box that switches between
// two material lists) and text fonts.

#include "panels/combo_box_lists.h"
#include "panels/data_exchange.h"
#include "platform/ui/bar_controls.h"

#include <memory>

class CFontComboBoxEditCtrl;

class CNameComboBox : public ui::ComboBoxControl, public IDataExchange {
public:
    CNameComboBox(ui::CommandBar* parent, unsigned id, int width, bool editable,
                  MakeComboBox makeCombo = nullptr);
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
    bool SetData(ZRDocument* document, const PanelData& data) override;
    void SetListKind(bool kind) { m_listKind = kind; }
    bool ListKind() const { return m_listKind; }
    // The active drawing's materials of the list kind, as the 3D module names them.
    void Refill();

protected:
    void onSelectionChanged() override;

private:
    bool m_listKind = false;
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
    void ApplyToMaterials();
    int m_state = 0;
};

class CFontComboBox : public CNameComboBox {
public:
    // Font kinds as the panel reports them: a system font, an SHX font, the default entry.
    static constexpr int kKindSystem = 1, kKindShx = 0, kKindDefault = 16;
    // SHX file names longer than a face name holds are left out, never cut to another name.
    static constexpr int kMaxFaceName = 31;

    explicit CFontComboBox(ui::CommandBar* parent);
    QString runtimeClass() const override { return QStringLiteral("CFontComboBox"); }
    ~CFontComboBox() override;
    bool SetData(ZRDocument* document, const PanelData& data) override;
    void Reset() override;
    int SelectedFontKind() const;
    CFontComboBoxList* List() const;
    // The item's record; the default entry's for an item that has none.
    FontRecord Record(int item) const;
    ZRDocument* Document() const { return m_document; }
    // The default entry's text for the document the panel works on.
    QString DefaultText() const;

protected:
    void onSelectionChanged() override;

private:
    friend class CFontComboBoxEditCtrl;
    void RefreshDefaultEntry();
    void AddFonts();
    void OnEditFocusGained();
    void OnEditFocusLost();
    void OnEditExecute();
    void SelectStoredName();

    ZRDocument* m_document = nullptr;
    std::unique_ptr<CFontComboBoxEditCtrl> m_edit;
};

// The system fonts the font list offers: scalable ones, sorted without regard to case, leaving
// out every face name that also names a bitmap font.
QStringList SystemFontNames();
// The SHX fonts of the folder: "*.shx" file names sorted without regard to case.
QStringList ShxFontNames(const QString& folder);
