#pragma once
// A modal list of on/off options that a kernel command supplies. Check all, clear all and
// Alt+key write the rows' states at once; the list's own check boxes reach them only with OK.

#include "kernel_api/sketch_global_options.h"
#include "platform/core/user_interaction.h"

#include <QDialog>

class QTreeWidget;

class CSketchSetGlobalDlg : public QDialog {
public:
    static constexpr unsigned TemplateId = 20694;
    static constexpr unsigned ListId = 1033, CheckAllId = 2156, ClearAllId = 2157;

    explicit CSketchSetGlobalDlg(std::vector<SketchGlobalOptionRow>& rows);

    platform::DialogResult DoModal();
    QTreeWidget* List() const { return m_list; }
    void CheckAll() { SetAll(1); }
    void ClearAll() { SetAll(0); }
    // Alt with the key: the first row with that key toggles. False when no row has it.
    bool ToggleByKey(int key);
    // OK: the rows take the list's check boxes.
    void accept() override;

protected:
    bool event(QEvent* event) override;

private:
    void SetAll(int state);
    void SetCheck(int row, bool checked);

    std::vector<SketchGlobalOptionRow>& m_rows;
    QTreeWidget* m_list;
};

// Runs the dialog on the rows; true when the user closed it with OK.
bool EditSketchGlobalOptions(ZRSketchGlobalOptions* options);
