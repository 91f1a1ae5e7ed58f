#pragma once
// A command's page of numbers in the property window: each field shows a value and hands a
// changed one to the command.

#include "kernel_api/documents/dock_form_view.h"

#include <functional>
#include <vector>

class QDoubleSpinBox;

class CSettingsPage : public CBaseDockFormView {
public:
    using CBaseDockFormView::CBaseDockFormView;

    // A field under a label; onChange hears every value the user sets.
    int AddNumber(const QString& label, double minimum, double maximum, std::function<void(double)> onChange);
    // Shows a value without telling the command.
    void SetNumber(int field, double value);
    double Number(int field) const;
    QDoubleSpinBox* Field(int field) const;

private:
    std::vector<QDoubleSpinBox*> m_fields;
};
