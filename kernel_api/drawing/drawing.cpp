/*
 * Keeps a drawing's content together with its undo and redo history and its modified state. Public
 * edits check their input, build a small edit record holding the values before and after, and pass
 * it to perform, which applies it and files it in an undo step. Undo and redo run the same records
 * backward or forward through the apply overloads. The modified flag comes from comparing the
 * serial of the latest step with that of the saved state. Page and element positions in a record
 * hold only for the state it was made in, so records must be replayed in strict order.
 */
#include "kernel_api/drawing/drawing.h"

#include <algorithm>
#include <chrono>

std::int64_t Drawing::systemClock() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

// baseStep_ and savedStep_ both start at 0, so the content passed in counts as saved; the first
// step gets serial 1.
Drawing::Drawing(DrawingContent content, Clock clock)
    : content_(std::move(content)), clock_(std::move(clock)) {}

int Drawing::addPage(const QString& name, double width, double height) {
    if (!pageSizeProblem(width, height).isEmpty())
        return -1;
    const int index = pageCount();
    perform(PageEdit{index, DrawingPage{name, width, height, {}}, true}, QStringLiteral("Add page"));
    return index;
}

bool Drawing::setPageSize(int index, double width, double height) {
    if (index < 0 || index >= pageCount() || !pageSizeProblem(width, height).isEmpty())
        return false;
    // Written straight to content_, so the undo history, revision_ and the modified state stay as
    // they are.
    content_.pages[index].width = width;
    content_.pages[index].height = height;
    return true;
}

bool Drawing::removePage(int index) {
    if (index < 0 || index >= pageCount())
        return false;
    // The record copies the page with its elements, so undo brings them back under their old ids.
    perform(PageEdit{index, content_.pages[index], false}, QStringLiteral("Delete page"));
    return true;
}

std::optional<Drawing::ElementPlace> Drawing::findElement(ElementId id) const {
    for (int p = 0; p < pageCount(); ++p) {
        const auto& elements = content_.pages[p].elements;
        const auto found =
            std::find_if(elements.begin(), elements.end(), [id](auto& e) { return e.id == id; });
        if (found != elements.end())
            return ElementPlace{p, static_cast<int>(found - elements.begin())};
    }
    return std::nullopt;
}

// The pointer leads into the page's vector; an edit that inserts or erases elements or pages can
// leave it dangling.
const DrawingElement* Drawing::element(ElementId id) const {
    const auto place = findElement(id);
    return place ? &content_.pages[place->page].elements[place->position] : nullptr;
}

ElementId Drawing::addElement(int page, const ElementStyle& style, const ElementGeometry& geometry) {
    if (page < 0 || page >= pageCount() || !geometryProblem(geometry).isEmpty())
        return 0;
    // Read before perform, because applying the edit moves nextId past this id.
    const ElementId id = content_.nextId;
    const int position = static_cast<int>(content_.pages[page].elements.size());
    perform(ElementEdit{page, position, DrawingElement{id, style, geometry}, true},
            QStringLiteral("Add element"));
    return id;
}

bool Drawing::changeElement(ElementId id, const ElementStyle& style, const ElementGeometry& geometry) {
    const auto place = findElement(id);
    if (!place || !geometryProblem(geometry).isEmpty())
        return false;
    // A reference to the live element; ElementChange copies it before perform overwrites that
    // element.
    const auto& before = content_.pages[place->page].elements[place->position];
    perform(ElementChange{place->page, place->position, before, DrawingElement{id, style, geometry}},
            QStringLiteral("Change element"));
    return true;
}

bool Drawing::removeElement(ElementId id) {
    const auto place = findElement(id);
    if (!place)
        return false;
    perform(ElementEdit{place->page, place->position, content_.pages[place->page].elements[place->position],
                        false},
            QStringLiteral("Delete element"));
    return true;
}

int Drawing::variableIndex(const QString& name) const {
    const auto& vars = content_.variables;
    const auto found = std::find_if(vars.begin(), vars.end(), [&](auto& v) { return v.name == name; });
    return found == vars.end() ? -1 : static_cast<int>(found - vars.begin());
}

int Drawing::setVariable(const QString& name, double value) {
    const int index = variableIndex(name);
    // Starting from the existing record keeps its kind, flags and text; only the value is
    // replaced.
    DrawingVariable variable = index >= 0 ? content_.variables[index] : DrawingVariable{name};
    variable.value = value;
    return setVariable(variable);
}

int Drawing::setVariable(const DrawingVariable& variable) {
    if (!isValidVariableName(variable.name) || variable.kind < 0 ||
        variable.kind >= DrawingVariable::kKindCount)
        return -1;
    const int index = variableIndex(variable.name);
    // Stays empty for a new variable, which tells undo to erase it rather than restore a record.
    std::optional<DrawingVariable> before;
    if (index >= 0)
        before = content_.variables[index];
    perform(VariableChange{before, variable}, QStringLiteral("Set variable"));
    return variableIndex(variable.name);
}

void Drawing::setModified(bool modified) {
    // With kNoSavedStep no step serial matches, so undoing cannot clear the flag until a state is
    // marked saved again.
    savedStep_ = modified ? kNoSavedStep : currentStep();
    setModifiedState(modified);
}

void Drawing::changed() {
    setModifiedState(currentStep() != savedStep_);
}

void Drawing::setModifiedState(bool modified) {
    // The observer runs last and only on a real turn, so it sees the flag and the time already
    // updated.
    const bool turned = modified != modified_;
    modified_ = modified;
    if (!modified)
        firstModifyTime_ = 0;
    else if (firstModifyTime_ == 0)
        firstModifyTime_ = clock_();
    if (turned && modifiedObserver_)
        modifiedObserver_();
}

void Drawing::beginUndoBlock(const QString& name) {
    // Only the outermost block opens a step; nested ones just raise the depth. Serials are not
    // reused, so a saved state lost with the redo list cannot be mistaken for a later one.
    if (blockDepth_++ == 0)
        undoSteps_.push_back(UndoStep{++lastSerial_, name, {}});
}

void Drawing::endUndoBlock() {
    if (blockDepth_ == 0 || --blockDepth_ > 0)
        return;
    // A block without edits leaves no step behind.
    if (undoSteps_.back().edits.empty())
        undoSteps_.pop_back();
    if (undoSteps_.size() > kMaxUndoSteps) {
        // The state before the oldest step can no longer be undone to.
        if (savedStep_ == baseStep_)
            savedStep_ = kNoSavedStep;
        // The dropped step's serial now names the oldest reachable state. With serials 1 to 501,
        // step 1 goes and baseStep_ becomes 1; a saved state of 0 was given up just before.
        baseStep_ = undoSteps_.front().serial;
        undoSteps_.erase(undoSteps_.begin());
    }
}

int Drawing::undo(int count) {
    int done = 0;
    for (; done < count && canUndo(); ++done) {
        UndoStep step = std::move(undoSteps_.back());
        undoSteps_.pop_back();
        // Backward, because each edit's positions fit only the state right after it was applied.
        for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit)
            apply(*edit, false);
        redoSteps_.push_back(std::move(step));
        // Called after the step has left undoSteps_, so currentStep() already names the state
        // reached.
        changed();
    }
    return done;
}

int Drawing::redo(int count) {
    int done = 0;
    for (; done < count && canRedo(); ++done) {
        UndoStep step = std::move(redoSteps_.back());
        redoSteps_.pop_back();
        for (const auto& edit : step.edits)
            apply(edit, true);
        undoSteps_.push_back(std::move(step));
        changed();
    }
    return done;
}

namespace {
// Both lists keep the next step to take at the back, so walking from the back puts it first.
template <typename Steps> QStringList namesLatestFirst(const Steps& steps) {
    QStringList names;
    for (auto step = steps.rbegin(); step != steps.rend(); ++step)
        names.append(step->name);
    return names;
}
} // namespace

QStringList Drawing::undoNames() const {
    return canUndo() ? namesLatestFirst(undoSteps_) : QStringList();
}
QStringList Drawing::redoNames() const {
    return canRedo() ? namesLatestFirst(redoSteps_) : QStringList();
}

// The one way in for recorded edits. Its own block makes a lone edit a step with stepName; inside
// an open block it only deepens the nesting, and the edit joins the outer step under that step's
// name. Clearing redoSteps_ is needed because their positions no longer fit the changed content.
void Drawing::perform(Edit edit, const QString& stepName) {
    apply(edit, true);
    redoSteps_.clear();
    beginUndoBlock(stepName);
    undoSteps_.back().edits.push_back(std::move(edit));
    endUndoBlock();
    changed();
}

void Drawing::apply(const Edit& edit, bool forward) {
    ++revision_;
    std::visit([&](const auto& e) { apply(e, forward); }, edit);
}

void Drawing::apply(const PageEdit& edit, bool forward) {
    auto& pages = content_.pages;
    // Redoing an insertion and undoing a removal both insert; the other two cases erase.
    if (edit.insert == forward)
        pages.insert(pages.begin() + edit.index, edit.page);
    else
        pages.erase(pages.begin() + edit.index);
}

void Drawing::apply(const ElementEdit& edit, bool forward) {
    auto& elements = content_.pages[edit.page].elements;
    if (edit.insert == forward) {
        elements.insert(elements.begin() + edit.position, edit.element);
        // Undoing an addition does not lower nextId, so its id is not handed out again. Adding id
        // 7 makes nextId 8; bringing back a removed id 3 leaves it at 8.
        content_.nextId = std::max(content_.nextId, edit.element.id + 1);
    } else {
        elements.erase(elements.begin() + edit.position);
    }
}

void Drawing::apply(const ElementChange& edit, bool forward) {
    content_.pages[edit.page].elements[edit.position] = forward ? edit.after : edit.before;
}

void Drawing::apply(const VariableChange& edit, bool forward) {
    auto& vars = content_.variables;
    // Found by name, not by a stored position. Going backward the name is present, since the edit
    // itself put it there.
    const int index = variableIndex(edit.after.name);
    if (forward && index < 0)
        vars.push_back(edit.after);
    else if (forward)
        vars[index] = edit.after;
    else if (edit.before)
        vars[index] = *edit.before;
    else
        vars.erase(vars.begin() + index);
}
