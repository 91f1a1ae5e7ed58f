#include "kernel_api/drawing/zr_document.h"

const RealVariable* ZRDocument::GetVar(int index) const {
    const auto& vars = m_data.content().variables;
    return index >= 0 && index < static_cast<int>(vars.size()) ? &vars[index] : nullptr;
}

int ZRDocument::create_real_var(const QString& name, int* index, double* value, double initial, int) {
    const QString trimmed = name.trimmed();
    if (!isValidVariableName(trimmed))
        return 0;
    int found = m_data.variableIndex(trimmed);
    if (found < 0)
        found = m_data.setVariable(trimmed, initial);
    if (found < 0)
        return 0;
    if (index)
        *index = found;
    if (value)
        *value = m_data.content().variables[found].value;
    return 1;
}

void ZRDocument::start_undo_block(int, int id, bool, bool) {
    m_data.beginUndoBlock(QStringLiteral("Block %1").arg(id));
}

void ZRDocument::end_undo_block() {
    m_data.endUndoBlock();
}
