#pragma once
// The spin-step dialog of a panel edit: what a spin-button press does.

#include <QDialog>

class QLineEdit;
class QRadioButton;

class CSpinActionDialog : public QDialog {
public:
    explicit CSpinActionDialog(QWidget* parent = nullptr);

    // The mode (default step, custom step, history) and the step shown when it opens.
    void Init(int mode, double step);
    // What the user chose; the step is read from its field.
    int Mode() const;
    double StepValue() const;

    QLineEdit* StepEdit() const { return m_stepEdit; }
    QRadioButton* ModeButton(int mode) const;

private:
    void UpdateStepEdit();

    QLineEdit* m_stepEdit;
    QRadioButton* m_modes[3];
};
