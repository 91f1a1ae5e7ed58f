#pragma once
// The numeric edit of the system panel: shows a number or the name of a document variable,
// takes a typed number or a variable name, steps with its spin buttons and reports every change
// to the main window once the user leaves it.

#include "panels/data_exchange.h"
#include "platform/ui/bar_controls.h"

class CSyspanelEditCtrl;

class CSyspanelEdit : public ui::EditControl, public IDataExchange {
public:
    // flags: syspanel::Edit* bits; a step not above 0 means a step of 1.
    CSyspanelEdit(ui::CommandBar* parent, unsigned id, int flags = 0, double step = -1.0);

    void Reset() override;
    bool SetData(ZRDocument* document, const PanelData& data) override;
    // The commit: the typed text becomes the value (or a variable of the document).
    PanelData GetData() override;

    int Flags() const { return m_flags; }
    const SysPanelValue& Value() const { return m_value; }
    ZRDocument* Document() const { return m_document; }
    double Precision() const { return m_precision; }
    void SetPrecision(double precision) { m_precision = precision; }
    bool IsSigned() const { return m_signed; }
    void SetSigned(bool on) { m_signed = on; }
    CSyspanelEditCtrl* EditCtrl() const;
    // Every key-down of the edit comes here first; true when it went no further.
    virtual bool OnKeyHook(ui::WParam /*key*/, ui::LParam /*flags*/) { return false; }

    // Shows the value again (dropping what was typed).
    void DisplayValue();
    // The text that stands for the default value, and whether a text is one.
    static QString DefaultText();
    static bool IsDefaultText(const QString& text);
    double DefaultValue() const;

protected:
    void onFocusGained() override;
    void onFocusLost() override;
    void onTextChanged() override;
    void onRedraw() override;
    void onSpin(int steps) override;

private:
    bool MayDefault() const;
    // The typed number, with the sign of an unsigned edit's value.
    double SignedNumber(const QString& text) const;
    double EmptyValue() const;

    ZRDocument* m_document = nullptr;
    SysPanelValue m_value;
    int m_flags;
    double m_step;
    double m_precision = 0;
    bool m_signed = true;
    bool m_busy = false;
};
