/*
 * Shows a drawing's variables in a two-column table and writes edited values back to the drawing.
 * A module object, attached to its slot during static initialization, creates the editor windows
 * and passes on document changes and closings. It finds the windows through a shared list that
 * each editor joins when constructed and leaves when destroyed. Filling the table and editing it
 * raise the same signal, so a flag tells them apart.
 */
#include "kernel_api/documents/variable_editor.h"

#include "kernel_api/documents/vek32_doc.h"
#include "kernel_api/global_container.h"
#include "kernel_api/kernel_module.h"
#include "kernel_api/kernel_ui_calls.h"
#include "kernel_api/messages.h"
#include "kernel_api/number_text.h"
#include "platform/core/user_interaction.h"

#include <QHeaderView>
#include <QTableWidget>

#include <algorithm>
#include <vector>

namespace {

constexpr int kNameColumn = 0, kValueColumn = 1;

// The list is built on first use, so it does not depend on the order in which static objects are
// set up. It does not own the editors.
std::vector<CVariableEditorWnd*>& Editors() {
    static std::vector<CVariableEditorWnd*> editors;
    return editors;
}

// The session's variable editor module, in its slot from the moment the kernel loads.
class VariableEditorModule final : public VariableEditorProxy {
public:
    bool IsPresent() const override { return true; }
    int Kind() const override { return 0; }

    ui::Window* CreateEditorWindow(unsigned style, int x, int y, int width, int height,
                                   ui::Window* parent) const override {
        constexpr unsigned kVisible = 0x10000000;
        auto editor = std::make_unique<CVariableEditorWnd>();
        // If creation fails, the unique_ptr destroys the half-made editor, which also takes it off
        // the list. On success the caller receives the bare pointer.
        if (!editor->Create(parent, x, y, width, height, (style & kVisible) != 0))
            return nullptr;
        editor->SetDocument(ZRGetActiveDoc());
        return editor.release();
    }
    void SetDocument(ui::Window* editor, CVek32Doc* document) const override {
        // A null pointer or a window of another class is ignored.
        if (auto* variables = dynamic_cast<CVariableEditorWnd*>(editor))
            variables->SetDocument(document);
    }
    void OnDrawingChanged(CVek32Doc* document) const override {
        // Several editors may show the same document, so the search does not stop at the first
        // match.
        for (CVariableEditorWnd* editor : Editors())
            if (editor->Document() == document)
                editor->Refresh();
    }
    void OnDocumentClosed(CVek32Doc* document) const override {
        // The editor stays open but forgets the document, so a later edit cannot reach one that
        // has closed. SetDocument also empties the table.
        for (CVariableEditorWnd* editor : Editors())
            if (editor->Document() == document)
                editor->SetDocument(nullptr);
    }
};

const VariableEditorModule g_module;

// The variable exists for its initializer, which attaches the module before any code asks for it.
const bool g_attached = [] {
    GlobalContainer::Instance().AttachModule(ZRModuleSlot::VariableEditor, &g_module);
    return true;
}();

} // namespace

CVariableEditorWnd::CVariableEditorWnd() {
    Editors().push_back(this);
}

CVariableEditorWnd::~CVariableEditorWnd() {
    std::erase(Editors(), this);
}

bool CVariableEditorWnd::Create(ui::Window* parent, int x, int y, int width, int height, bool visible) {
    // A second call is refused once the window has its widget, and the table needs the parent's
    // widget to live in.
    if (widget() || !parent || !parent->widget())
        return false;
    m_table = new QTableWidget(0, 2, parent->widget());
    m_table->setHorizontalHeaderLabels({ZRGetMessage(kMsgVariableName), ZRGetMessage(kMsgVariableValue)});
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->verticalHeader()->hide();
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    m_table->setGeometry(x, y, width, height);
    // Only edits of the value column made outside a refill go on to the drawing.
    QObject::connect(m_table, &QTableWidget::cellChanged, m_table, [this](int row, int column) {
        if (!m_filling && column == kValueColumn)
            OnValueEdited(row);
    });
    attachWidget(m_table, QStringLiteral("ZRVariableEditor"));
    m_table->setVisible(visible);
    return true;
}

void CVariableEditorWnd::SetDocument(CVek32Doc* document) {
    m_document = document;
    Refresh();
}

void CVariableEditorWnd::Refresh() {
    if (!m_table)
        return;
    // setItem raises cellChanged too. Without the flag, filling the table would be taken for edits
    // and call back into OnValueEdited.
    m_filling = true;
    // Gives the reference below something to refer to when there is no document, so the table ends
    // up with 0 rows.
    const std::vector<DrawingVariable> none;
    const auto& variables = m_document ? m_document->GetDrawing().content().variables : none;
    m_table->setRowCount(int(variables.size()));
    for (int row = 0; row < int(variables.size()); ++row) {
        const DrawingVariable& variable = variables[row];
        auto* name = new QTableWidgetItem(variable.name);
        name->setFlags(name->flags() & ~Qt::ItemIsEditable);
        // The table takes ownership of the item and deletes the one it replaces, so item pointers
        // from before a refill are no longer valid.
        m_table->setItem(row, kNameColumn, name);
        const bool text = variable.kind == DrawingVariable::Text;
        auto* value = new QTableWidgetItem(text ? variable.text : NumberText(variable.value));
        // The kernel's own variables are shown, not edited.
        if (variable.kind == DrawingVariable::System)
            value->setFlags(value->flags() & ~Qt::ItemIsEditable);
        m_table->setItem(row, kValueColumn, value);
    }
    m_filling = false;
}

void CVariableEditorWnd::OnValueEdited(int row) {
    const QTableWidgetItem* name = m_table->item(row, kNameColumn);
    const QTableWidgetItem* value = m_table->item(row, kValueColumn);
    if (!m_document || !name || !value)
        return;
    Drawing& drawing = m_document->GetDrawing();
    // The variable is looked up by the name shown and not by the row, which need not match the
    // drawing's order any more. A name that is gone refills the table.
    const int index = drawing.variableIndex(name->text());
    if (index < 0) {
        Refresh();
        return;
    }
    // A copy is changed and handed to setVariable, so the drawing's own content is not altered
    // directly.
    DrawingVariable variable = drawing.content().variables[index];
    if (variable.kind == DrawingVariable::Text) {
        // A text variable takes any text as it stands.
        if (variable.text == value->text()) {
            Refresh();
            return;
        }
        variable.text = value->text();
        drawing.setVariable(variable);
        m_document->OnDrawingChanged();
        return;
    }
    // The text is copied out first, because Refresh deletes the item that value points to and the
    // message still needs it.
    const QString text = value->text().trimmed();
    if (text.isEmpty() || !IsNumericEx(text)) {
        // Put the value back before the box: the table must not show what the drawing lacks.
        Refresh();
        platform::ShowMessageBox(ZRGetFormatMessage(kMsgVariableNotANumber).arg(text), QString(),
                                 platform::MessageButtons::Ok, platform::MessageIcon::Warning, m_table);
        return;
    }
    // Typing " 5 " over 5 is no change: the drawing is left alone, and the refill restores the
    // usual form of the number.
    if (variable.value == ParseNumber(text)) {
        Refresh();
        return;
    }
    drawing.setVariable(name->text(), ParseNumber(text));
    m_document->OnDrawingChanged();
}
