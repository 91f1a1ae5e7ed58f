#pragma once
// The hidden-errors dialog: every hidden error of a drawing, checked; what the user unchecks
// shows again.

#include <QDialog>

#include <vector>

#include "kernel_api/documents/container_errors.h"
#include "platform/core/user_interaction.h"

class QListWidget;
class CVek32Doc;

class CHiddenErrorsDlg : public QDialog {
public:
    static constexpr unsigned TemplateId = 2985;
    // What an entry of the list stands for, beside its index in its own list.
    enum class Entry { Element = 0, Code = 1, Text = 2 };

    CHiddenErrorsDlg(CVek32Doc* document, QWidget* parent);

    // Runs the dialog; Ok commits what was unchecked.
    platform::DialogResult DoModal();
    QListWidget* List() const { return m_list; }
    // Shows the drawing's hidden errors again for every unchecked entry.
    void Commit();

private:
    void Fill();

    CVek32Doc* m_document;
    std::vector<ZRObjectID> m_elements;
    QListWidget* m_list;
};
