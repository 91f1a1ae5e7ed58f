/*
 * Builds number fields and hands their changes to callbacks; callers address a field by the index
 * AddNumber returned, counted from 0.
 */
#include "kernel_api/commands/settings_page.h"

#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSignalBlocker>

int CSettingsPage::AddNumber(const QString& label, double minimum, double maximum,
                             std::function<void(double)> onChange) {
    auto* field = new QDoubleSpinBox;
    field->setRange(minimum, maximum);
    field->setDecimals(4);
    field->setKeyboardTracking(false); // a value counts once it is entered, not per keystroke
    if (Form())
        Form()->addRow(label, field);
    // Connected after range and decimals are set, so the setup does not reach the callback.
    QObject::connect(field, &QDoubleSpinBox::valueChanged, field, [onChange](double value) {
        if (onChange)
            onChange(value);
    });
    m_fields.push_back(field);
    return static_cast<int>(m_fields.size()) - 1;
}

void CSettingsPage::SetNumber(int field, double value) {
    if (QDoubleSpinBox* box = Field(field)) {
        // Blocked signals keep the callback quiet. The box clamps to its range and rounds to four
        // decimals, so 2.00004 becomes 2.
        const QSignalBlocker quiet(box);
        box->setValue(value);
    }
}

// An unknown index gives 0, which looks the same as a real zero.
double CSettingsPage::Number(int field) const {
    const QDoubleSpinBox* box = Field(field);
    return box ? box->value() : 0;
}

QDoubleSpinBox* CSettingsPage::Field(int field) const {
    return field >= 0 && field < static_cast<int>(m_fields.size()) ? m_fields[field] : nullptr;
}
