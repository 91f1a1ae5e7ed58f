#include "kernel_api/drawing/zr_document.h"

ZRDocument::ZRDocument() : ZRDocument(std::make_shared<Drawing>()) {}

ZRDocument::ZRDocument(std::shared_ptr<Drawing> drawing) : m_drawing(std::move(drawing)) {}

const RealVariable* ZRDocument::GetVar(int index) const {
    const auto& vars = m_drawing->content().variables;
    return index >= 0 && index < static_cast<int>(vars.size()) ? &vars[index] : nullptr;
}

int ZRDocument::create_real_var(const QString& name, int* index, double* value, double initial, int) {
    const QString trimmed = name.trimmed();
    if (!isValidVariableName(trimmed))
        return 0;
    int found = m_drawing->variableIndex(trimmed);
    if (found < 0)
        found = m_drawing->setVariable(trimmed, initial);
    if (found < 0)
        return 0;
    if (index)
        *index = found;
    if (value)
        *value = m_drawing->content().variables[found].value;
    return 1;
}

void ZRDocument::start_undo_block(int, int id, bool, bool) {
    m_drawing->beginUndoBlock(QStringLiteral("Block %1").arg(id));
}

void ZRDocument::end_undo_block() {
    m_drawing->endUndoBlock();
}
