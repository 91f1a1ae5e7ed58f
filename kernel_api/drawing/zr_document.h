#pragma once
// The kernel's document data as the program's controls reach it: a drawing with its variables
// and undo blocks. It does not own the drawing.

#include "kernel_api/drawing/drawing.h"

class ZRDocument {
public:
    // Undo block id of a value committed on the system panel.
    static constexpr int kPanelValueUndoId = 210;

    explicit ZRDocument(Drawing& drawing) : m_data(drawing) {}
    ZRDocument(const ZRDocument&) = delete;
    ZRDocument& operator=(const ZRDocument&) = delete;

    int GetVarCount() const { return static_cast<int>(m_data.content().variables.size()); }
    // The variable of that index, null when there is none.
    const RealVariable* GetVar(int index) const;

    // The real variable of that name: an existing one gives its index and value, a new one is
    // made with the value given. Returns 1 when the variable stands, 0 for a name that cannot be
    // a variable (index and value untouched).
    int create_real_var(const QString& name, int* index, double* value, double initial, int flags);

    // The step that values of the document show in (0.01: two decimals); 0 when the document
    // sets none and values show their own digits.
    double GetDisplayPrecision() const { return m_displayPrecision; }
    void SetDisplayPrecision(double precision) { m_displayPrecision = precision; }

    // 0 outside an undo block, 1 inside.
    int GetUndoMode() const { return m_data.undoMode(); }
    void start_undo_block(int state, int id, bool, bool);
    void end_undo_block();

private:
    Drawing& m_data;
    double m_displayPrecision = 0;
};
