/*
 * Builds a dialog of three exclusive radio buttons with a step field under the second, and hands
 * back the chosen mode and the number typed. The constructor finishes by calling Init with mode 0
 * and step 1, so a caller calls Init again only to preset something else. The field can be edited
 * only while the second button is checked, a rule that UpdateStepEdit applies again after each
 * click and each Init.
 */
#include "panels/spin_action_dialog.h"

#include "kernel_api/number_text.h"
#include "panels/sys_panel_ids.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace syspanel;

CSpinActionDialog::CSpinActionDialog(QWidget* parent) : QDialog(parent) {
    setWindowTitle(tr("Spin buttons"));
    const char* const texts[] = {"Step of 1", "Step of", "Entered values"};
    const int ids[] = {DlgModeDefault, DlgModeCustom, DlgModeHistory};
    auto* layout = new QVBoxLayout(this);
    m_stepEdit = new QLineEdit;
    m_stepEdit->setObjectName(QString::number(DlgStepEdit));
    for (int i = 0; i < 3; ++i) {
        m_modes[i] = new QRadioButton(tr(texts[i]));
        m_modes[i]->setObjectName(QString::number(ids[i]));
        layout->addWidget(m_modes[i]);
        connect(m_modes[i], &QRadioButton::clicked, this, [this] { UpdateStepEdit(); });
        if (i == 1)
            layout->addWidget(m_stepEdit);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    Init(0, 1.0);
}

void CSpinActionDialog::Init(int mode, double step) {
    // A mode outside 0 to 2 falls back to the first button, so Init(5, 2.0) selects mode 0 but
    // still shows 2 in the field.
    m_modes[mode >= 0 && mode < 3 ? mode : 0]->setChecked(true);
    m_stepEdit->setText(NumberText(step));
    // setChecked does not emit clicked, so the connected handler stays silent and the field has to
    // be refreshed by hand.
    UpdateStepEdit();
}

void CSpinActionDialog::UpdateStepEdit() {
    m_stepEdit->setEnabled(m_modes[1]->isChecked());
}

int CSpinActionDialog::Mode() const {
    for (int i = 0; i < 3; ++i)
        if (m_modes[i]->isChecked())
            return i;
    return 0;
}

double CSpinActionDialog::StepValue() const {
    // The text is parsed whatever the mode, so the number matters only when Mode() is 1.
    return ParseNumber(m_stepEdit->text());
}

QRadioButton* CSpinActionDialog::ModeButton(int mode) const {
    return mode >= 0 && mode < 3 ? m_modes[mode] : nullptr;
}
