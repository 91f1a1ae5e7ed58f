#pragma once
// The kernel's document data as the program's controls reach it: a drawing with its variables
// and undo blocks. It does not own the drawing.

#include "kernel_api/drawing/annotation.h"
#include "kernel_api/drawing/drawing.h"

#include <memory>
#include <vector>

class ZRDocument {
public:
    // Undo block id of a value committed on the system panel.
    static constexpr int kPanelValueUndoId = 210;

    explicit ZRDocument(Drawing& drawing);
    ~ZRDocument();
    ZRDocument(const ZRDocument&) = delete;
    ZRDocument& operator=(const ZRDocument&) = delete;
    // Whether a document of that address is open: what keeps one for later asks first.
    static bool IsLive(const ZRDocument* document);

    int GetVarCount() const { return static_cast<int>(m_data.content().variables.size()); }
    // The variable of that index, null when there is none.
    const DrawingVariable* GetVar(int index) const;

    // The real variable of that name: an existing one gives its index and value, a new one is
    // made with the value given. Returns 1 when the variable stands, 0 for a name that cannot be
    // a variable (index and value untouched).
    int create_real_var(const QString& name, int* index, double* value, double initial, int flags);
    // The text variable of that name with the value text (at most maxLength characters): an
    // existing variable keeps its value. Returns 1 when it stands, 0 for a name that cannot be a
    // variable.
    int create_text_var(const QString& name, int* index, const QString& value, int maxLength, int flags);
    // Creates a variable of the kind given; 0 for a name that cannot be one or that is taken.
    int CreateVar(const QString& name, int kind, int flags, int* index);
    // Sets a variable's text value (a real variable's number is kept).
    bool SetVarText(int index, const QString& text);

    // Layers: how many, the layer of a number (null when there is none), and the numbers in the
    // order the lists show them.
    int GetLayerCount() const { return static_cast<int>(m_data.content().layers.size()); }
    const DrawingLayer* GetLayer(int number) const { return m_data.content().layer(number); }
    std::vector<int> GetLayerOrder() const;

    // What a page shows new texts in; page -1 is the drawing's own setting.
    struct PageStatus {
        QString fontName;
    };
    PageStatus GetPageStatus(int page) const;

    // The step that values of the document show in (0.01: two decimals); 0 when the document
    // sets none and values show their own digits.
    double GetDisplayPrecision() const { return m_displayPrecision; }
    void SetDisplayPrecision(double precision) { m_displayPrecision = precision; }

    // The drawing's annotations, in the order of its annotation list; a slot may be empty.
    int GetAnnotationCount() const { return static_cast<int>(m_annotations.size()); }
    Annotation* GetAnnotation(int index) const;
    std::vector<std::unique_ptr<Annotation>>& Annotations() { return m_annotations; }
    // The annotations made afresh from the list.
    void SetAnnotations(const ZRAnnotationList& list);

    // The first element, page by page, whose name is the text (compared exactly unless
    // ignoreCase); 0 when none is.
    ElementId FindElementByName(const QString& name, bool ignoreCase) const;

    // 0 outside an undo block, 1 inside.
    int GetUndoMode() const { return m_data.undoMode(); }
    void start_undo_block(int state, int id, bool, bool);
    void end_undo_block();

private:
    Drawing& m_data;
    double m_displayPrecision = 0;
    std::vector<std::unique_ptr<Annotation>> m_annotations;
};
