#pragma once

#include "kernel_api/drawing/drawing_content.h"

#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <optional>
#include <variant>
#include <vector>

// A drawing being edited: its content, the modified state and the undo history.
// Every change goes through an edit that is recorded for undo and marks the drawing modified.
class Drawing {
public:
    using Clock = std::function<std::int64_t()>; // seconds since the epoch
    static std::int64_t systemClock();

    explicit Drawing(DrawingContent content = {}, Clock clock = systemClock);

    const DrawingContent& content() const { return content_; }
    int pageCount() const { return static_cast<int>(content_.pages.size()); }
    const DrawingPage& page(int index) const { return content_.pages.at(index); }

    // Returns the new page's index, or -1 for a size out of range.
    int addPage(const QString& name, double width, double height);
    bool removePage(int index);
    // A page's size as a setting of a new drawing, not an edit; false for a size out of range.
    bool setPageSize(int index, double width, double height);

    struct ElementPlace {
        int page = 0;
        int position = 0;
    };
    std::optional<ElementPlace> findElement(ElementId id) const;
    const DrawingElement* element(ElementId id) const;
    // Returns the new element's id, or 0 for no such page or unsound geometry.
    ElementId addElement(int page, const ElementStyle& style, const ElementGeometry& geometry);
    bool changeElement(ElementId id, const ElementStyle& style, const ElementGeometry& geometry);
    bool removeElement(ElementId id);

    int variableIndex(const QString& name) const; // -1 when there is none
    // Creates the variable or changes its value; returns its index, or -1 for a name not valid.
    int setVariable(const QString& name, double value);
    // The same for a whole variable record (a text variable, its kind and flags).
    int setVariable(const DrawingVariable& variable);

    // What new elements take; a setting, not an edit: it is kept with the drawing but not undone.
    void setCurrentStyle(const ElementStyle& style) { content_.current = style; }

    // Counts the changes made, undone and redone.
    std::uint64_t revision() const { return revision_; }

    bool isModified() const { return modified_; }
    // Becoming modified starts the first-modification time unless one is set; clearing the
    // flag (after a save) clears the time as well and makes the present state the saved one, so
    // undoing or redoing back to it leaves the drawing unmodified again.
    void setModified(bool modified);
    // Called whenever the modified state turns.
    void setModifiedObserver(std::function<void()> observer) { modifiedObserver_ = std::move(observer); }
    std::int64_t firstModifyTime() const { return firstModifyTime_; }
    void setFirstModifyTime(std::int64_t seconds) { firstModifyTime_ = seconds; }

    // Edits between the outermost begin and its end undo and redo as one step named by the
    // outermost block. Edits outside a block are a step each.
    void beginUndoBlock(const QString& name);
    void endUndoBlock();
    int undoMode() const { return blockDepth_ > 0 ? 1 : 0; } // 1 while a block is open
    bool canUndo() const { return blockDepth_ == 0 && !undoSteps_.empty(); }
    bool canRedo() const { return blockDepth_ == 0 && !redoSteps_.empty(); }
    // Undo or redo up to count steps (none while a block is open); returns how many were done.
    int undo(int count = 1);
    int redo(int count = 1);
    QStringList undoNames() const; // the next step to undo first
    QStringList redoNames() const;

private:
    struct PageEdit {
        int index = 0;
        DrawingPage page;
        bool insert = true; // false: removal
    };
    struct ElementEdit {
        int page = 0;
        int position = 0;
        DrawingElement element;
        bool insert = true;
    };
    struct ElementChange {
        int page = 0;
        int position = 0;
        DrawingElement before;
        DrawingElement after;
    };
    struct VariableChange {
        std::optional<DrawingVariable> before; // none: the edit created the variable
        DrawingVariable after;
    };
    using Edit = std::variant<PageEdit, ElementEdit, ElementChange, VariableChange>;

    struct UndoStep {
        std::uint64_t serial = 0;
        QString name;
        std::vector<Edit> edits;
    };

    void perform(Edit edit, const QString& stepName);
    // The drawing changed by an edit, an undo or a redo.
    void changed();
    void setModifiedState(bool modified);
    std::uint64_t currentStep() const { return undoSteps_.empty() ? baseStep_ : undoSteps_.back().serial; }
    void apply(const Edit& edit, bool forward);
    void apply(const PageEdit& edit, bool forward);
    void apply(const ElementEdit& edit, bool forward);
    void apply(const ElementChange& edit, bool forward);
    void apply(const VariableChange& edit, bool forward);

    DrawingContent content_;
    Clock clock_;
    bool modified_ = false;
    std::uint64_t revision_ = 0;
    std::int64_t firstModifyTime_ = 0;
    int blockDepth_ = 0;
    // States are named by the undo step that made them; baseStep_ is the state below the oldest
    // step kept. The saved state is kNoSavedStep when no undo or redo reaches it.
    static constexpr std::uint64_t kNoSavedStep = ~std::uint64_t(0);
    std::uint64_t baseStep_ = 0;
    std::uint64_t savedStep_ = 0;
    std::uint64_t lastSerial_ = 0;
    std::function<void()> modifiedObserver_;
    std::vector<UndoStep> undoSteps_; // oldest first
    std::vector<UndoStep> redoSteps_; // the next to redo last
};

// Steps kept for undo; older ones are forgotten.
inline constexpr std::size_t kMaxUndoSteps = 500;
