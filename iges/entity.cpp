/*
 * Keeps the entities of a run in one process-wide store addressed by DE number, and turns an
 * entity's directory fields and parameter record into text and back. An entity constructed with
 * kAppendToStore registers itself and takes its DE number, provided the store has been made by
 * then. For writing, the sizing pass has to come before the directory entries, which print the
 * parameter pointer and line count it sets. Derived classes supply their parameters through
 * Exchange, or by overriding AppendParameters and ParseParameters.
 */
#include "entity.h"

#include "iges_lines.h"

#include <charconv>
#include <cstdio>

namespace iges {

namespace {

// Owns the entities. Each one takes two slots, so DE numbers are odd: with slot 0 there from the
// start, the first Append grows the vector from 1 to 3 and returns 1, the second returns 3.
class EntityStore {
public:
    // Index i holds the entity with DE number i; index 0 and the second-line indices stay empty.
    int32_t Append(cIGES000* entity) {
        slots_.emplace_back(entity);
        slots_.emplace_back(nullptr);
        return static_cast<int32_t>(slots_.size()) - 2;
    }
    cIGES000* Get(int32_t de) const {
        return de > 0 && de < static_cast<int32_t>(slots_.size()) ? slots_[de].get() : nullptr;
    }
    int32_t Count() const { return static_cast<int32_t>(slots_.size()) - 1; }
    // The slot stays in place, so the other entities keep their DE numbers and this one is not
    // given out again.
    void Delete(int32_t de) {
        if (de > 0 && de < static_cast<int32_t>(slots_.size()))
            slots_[de].reset();
    }
    // Index 0 is the extra slot: a count of 2 keeps three slots, that is the entity with DE 1, and
    // the next Append returns 3. A count at or above the present one changes nothing.
    void Truncate(int32_t count) {
        if (count >= 0 && count + 1 < static_cast<int32_t>(slots_.size()))
            slots_.resize(static_cast<std::size_t>(count) + 1);
    }

private:
    std::vector<std::unique_ptr<cIGES000>> slots_ = std::vector<std::unique_ptr<cIGES000>>(1);
};

struct StoreState {
    std::unique_ptr<EntityStore> store;
    int32_t defaultView = 0;
};

// The aggregate store is made first, so that it outlives the entities (and their aggregates) when
// the process ends with entities still in the store, as an export does.
StoreState& State() {
    static StoreState state = [] {
        InitAggrStore();
        return StoreState{};
    }();
    return state;
}

// An 8-column D field as "%ld" reads it; a field that holds no number keeps the value.
void ParseField(std::string_view field, int32_t& value) {
    if (const std::optional<int32_t> number = FieldNumber(field))
        value = *number;
}

// `first` counts from 1. The length check is needed because substr throws when it starts beyond
// the end; a line that stops inside the field gives the part that is there.
std::string_view Columns(std::string_view line, std::size_t first, std::size_t count) {
    if (line.size() < first - 1)
        return {};
    return line.substr(first - 1, count);
}

} // namespace

// With no store the entity keeps deNumber 0 and nothing here owns it.
cIGES000::cIGES000(int store) {
    if (store == kAppendToStore && State().store)
        deNumber = State().store->Append(this);
}

void cIGES000::Exchange(ParamExchange&) {}

void cIGES000::AppendParameters(ParamStream& stream) {
    ParamExchange x(stream, false);
    Exchange(x);
}

int cIGES000::ParseParameters(ParamStream& stream) {
    ParamExchange x(stream, true);
    Exchange(x);
    return stream.Failed() ? 0 : 1;
}

// The six fields start at columns 17, 25 and so on to 57, the four status fields at 65, 67, 69 and
// 71. The type and parameter pointer in columns 1 to 16 are not taken over.
int cIGES000::ReadDirectoryLine1(std::string_view line) {
    int32_t* const fields[] = {&structure, &lineFont, &level, &view, &transformMatrix, &labelDisplay};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        ParseField(Columns(line, 17 + 8 * i, 8), *fields[i]);
    int32_t* const status[] = {&blankStatus, &subordinateSwitch, &entityUse, &hierarchy};
    for (std::size_t i = 0; i < std::size(status); ++i)
        ParseField(Columns(line, 65 + 2 * i, 2), *status[i]);
    return 1;
}

// Columns 25 to 32, the parameter line count, are passed over. A line that ends within the label
// has the rest of it filled with blanks.
int cIGES000::ReadDirectoryLine2(std::string_view line) {
    ParseField(Columns(line, 9, 8), lineWeight);
    ParseField(Columns(line, 17, 8), color);
    int32_t* const fields[] = {&form, &reserved1, &reserved2};
    for (std::size_t i = 0; i < std::size(fields); ++i)
        ParseField(Columns(line, 33 + 8 * i, 8), *fields[i]);
    std::string_view text = Columns(line, 57, 8);
    for (std::size_t i = 0; i < label.size(); ++i)
        label[i] = i < text.size() ? text[i] : ' ';
    ParseField(Columns(line, 65, 8), subscript);
    return 1;
}

int cIGES000::ReadParameters(ParamStream& stream) {
    stream.Rewind();
    int result = 0;
    if (stream.ReadInt() == type)
        result = ParseParameters(stream);
    // Done for a type mismatch too, so the stream is left at the end of the record either way.
    stream.SkipToRecordEnd();
    return stream.Failed() ? 0 : result;
}

void cIGES000::BuildRecord(ParamStream& stream) {
    stream.Reset();
    stream.WriteInt(type);
    if (type != 0)
        AppendParameters(stream);
    stream.EndRecord();
}

// The pointer is worked out before WriteLines is called, as one past the P lines counted so far. A
// pointer that is already set is kept, while the line count is renewed.
void cIGES000::SizeParameterLines(ParamStream& stream) {
    BuildRecord(stream);
    if (parameterPointer == 0)
        parameterPointer = stream.PLineCounter() + 1;
    parameterLineCount = stream.WriteLines(deNumber, nullptr);
}

void cIGES000::WriteParameterLines(ParamStream& stream, std::string& out) {
    BuildRecord(stream);
    parameterLineCount = stream.WriteLines(deNumber, &out);
}

// Both lines are 80 columns before the line end: eight fields of 8, four of 2, the D and 7 digits,
// then nine fields of 8, the D and 7 digits.
void cIGES000::WriteDirectoryEntry(std::string& out) const {
    char line[200];
    std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d%8d%02d%02d%02d%02dD%7d\r\n", type,
                  parameterPointer, structure, lineFont, level, view, transformMatrix, labelDisplay,
                  blankStatus, subordinateSwitch, entityUse, hierarchy, deNumber);
    out += line;
    std::snprintf(line, sizeof line, "%8d%8d%8d%8d%8d%8d%8d", type, lineWeight, color, parameterLineCount,
                  form, reserved1, reserved2);
    out += line;
    // The label has no terminating null, so it is appended by length and not through snprintf.
    out.append(label.data(), label.size());
    std::snprintf(line, sizeof line, "%8dD%7d\r\n", subscript, deNumber + 1);
    out += line;
}

// Like its siblings, returns the exchange itself, so that a class can chain its fields in record
// order.
ParamExchange& ParamExchange::Int(int32_t& v) {
    if (reading_)
        v = stream_.ReadInt();
    else
        stream_.WriteInt(v);
    return *this;
}

ParamExchange& ParamExchange::Pointer(int32_t& v) {
    if (reading_)
        v = stream_.ReadPointer();
    else
        stream_.WritePointer(v);
    return *this;
}

ParamExchange& ParamExchange::Logical(int32_t& v) {
    if (reading_)
        v = stream_.ReadLogical();
    else
        stream_.WriteLogical(v);
    return *this;
}

ParamExchange& ParamExchange::Real(double& v) {
    if (reading_)
        v = stream_.ReadReal();
    else
        stream_.WriteReal(v);
    return *this;
}

void EnsureEntityStore() {
    StoreState& state = State();
    // The store has to exist before the view is made, because the entity constructor registers
    // only in an existing store. If no view could be made, defaultView stays 0 and the next call
    // tries again.
    if (!state.store)
        state.store = std::make_unique<EntityStore>();
    if (state.defaultView == 0) {
        cIGES000* view = NewEntityByType(410);
        state.defaultView = view ? view->deNumber : 0;
    }
}

void ReplaceEntityStore() {
    State().store = std::make_unique<EntityStore>();
}

cIGES000* GetEntity(int32_t de) {
    return State().store ? State().store->Get(de) : nullptr;
}

int32_t GetEntityCount() {
    return State().store ? State().store->Count() : 0;
}

int32_t GetDefaultViewDe() {
    return State().defaultView;
}

void DeleteEntitiesFrom(int32_t count) {
    if (State().store)
        State().store->Truncate(count);
}

void DeleteAllEntities(int32_t count) {
    StoreState& state = State();
    // Entities sit at odd indices, hence the step of 2. Those at or above `count` go with the
    // store itself.
    if (state.store)
        for (int32_t de = 1; de < count; de += 2)
            state.store->Delete(de);
    state.store.reset();
    state.defaultView = 0;
}

} // namespace iges
