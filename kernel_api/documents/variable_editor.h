#pragma once
// The kernel's variable editor: a table of a drawing's variables, name and value. A typed value
// is one undo step; the table follows edits, undo, redo and the document shown.

#include "platform/ui/window.h"

#include <QPointer>
#include <QTableWidget>

class CVek32Doc;

class CVariableEditorWnd : public ui::Window {
public:
    CVariableEditorWnd();
    ~CVariableEditorWnd() override;

    bool Create(ui::Window* parent, int x, int y, int width, int height, bool visible);
    void SetDocument(CVek32Doc* document);
    CVek32Doc* Document() const { return m_document; }
    // Fills the table again from the document.
    void Refresh();
    QTableWidget* Table() const { return m_table; }

private:
    void OnValueEdited(int row);

    CVek32Doc* m_document = nullptr;
    QPointer<QTableWidget> m_table; // Qt deletes it with its parent
    bool m_filling = false;
};

inline constexpr unsigned kMsgVariableNotANumber = 8320, kMsgVariableName = 8321, kMsgVariableValue = 8322;
