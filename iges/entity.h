#pragma once

#include "entity_lists.h"
#include "param_stream.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace iges {

// Constructor argument of every entity class: append the new entity to the entity store, which
// then owns it. Any other value makes an entity that is not registered.
constexpr int kAppendToStore = -1;

class ParamExchange;

// One IGES entity: the directory-entry fields, and the parameter data of the derived classes
// (cIGES + the entity type number). Entities refer to each other by DE number, never by pointer.
class cIGES000 {
public:
    explicit cIGES000(int store = kAppendToStore);
    virtual ~cIGES000() = default;
    cIGES000(const cIGES000&) = delete;
    cIGES000& operator=(const cIGES000&) = delete;

    // Appends the parameters after the type number to the stream.
    virtual void AppendParameters(ParamStream& stream);
    // Reads the parameters after the type number; 1, or 0 when the record is damaged.
    virtual int ParseParameters(ParamStream& stream);

    int32_t GetType() const { return type; }
    // Directory-entry lines (80 columns): fields that hold no number keep their values.
    int ReadDirectoryLine1(std::string_view line);
    int ReadDirectoryLine2(std::string_view line);
    // Reads the record whose first line the stream holds: 1 when read, 0 when its type differs.
    int ReadParameters(ParamStream& stream);

    // Writing passes: sizing sets the parameter pointer and line count, the other two write.
    void SizeParameterLines(ParamStream& stream);
    void WriteParameterLines(ParamStream& stream, std::string& out);
    void WriteDirectoryEntry(std::string& out) const;

    int32_t type = 0;
    int32_t deNumber = 0;
    int32_t unused1 = -1;
    int32_t unused2 = -1;
    int32_t convertedTag = 0;
    int32_t parameterPointer = 0;
    int32_t structure = 0;
    int32_t lineFont = 0;
    int32_t level = 0;
    int32_t view = 0;
    int32_t transformMatrix = 0;
    int32_t labelDisplay = 0;
    int32_t blankStatus = 0;
    int32_t subordinateSwitch = 0;
    int32_t entityUse = 0;
    int32_t hierarchy = 0;
    int32_t lineWeight = 0;
    int32_t color = 0;
    int32_t parameterLineCount = 0;
    int32_t form = 0;
    int32_t reserved1 = 0;
    int32_t reserved2 = 0;
    std::array<char, 8> label = {' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
    int32_t subscript = 0;

protected:
    // Fixed parameter lists go both ways through one function: the default Append and Parse use it.
    virtual void Exchange(ParamExchange& x);
    void BuildRecord(ParamStream& stream);
};

// Reads or writes fixed parameters in one pass, so each class lists its fields once.
class ParamExchange {
public:
    ParamExchange(ParamStream& stream, bool reading) : stream_(stream), reading_(reading) {}
    bool Reading() const { return reading_; }
    ParamStream& Stream() { return stream_; }
    ParamExchange& Int(int32_t& v);
    ParamExchange& Pointer(int32_t& v);
    ParamExchange& Logical(int32_t& v);
    ParamExchange& Real(double& v);
    template <std::size_t N> ParamExchange& Reals(std::array<double, N>& v) {
        for (double& d : v)
            Real(d);
        return *this;
    }

private:
    ParamStream& stream_;
    bool reading_;
};

// The entity store: every entity of the run by DE number (1, 3, 5, ...); the even index after each
// entity stands for its second D line, so the count is the number of D lines.
void EnsureEntityStore();
// A fresh, empty store in place of the current one, whose entities are deleted with it.
void ReplaceEntityStore();
cIGES000* GetEntity(int32_t de);
int32_t GetEntityCount();
// DE number of the default view made by EnsureEntityStore; 0 when there is none.
int32_t GetDefaultViewDe();
// Export factory: the class for an entity type the translator writes, or null.
cIGES000* NewEntityByType(int32_t type);
// Import factory: also the read-only types; any other type gives a bare cIGES000. Returns the DE.
int32_t CreateEntityByType(int32_t type);
// The entity types that have a class of their own, in ascending order.
std::vector<int32_t> KnownEntityTypes();
// Deletes the entities made after the store held `count` D lines (a GetEntityCount of before): the
// next entity made takes DE number count + 1 again.
void DeleteEntitiesFrom(int32_t count);
// Deletes the entities below `count` and the store; the store and the default view are forgotten.
void DeleteAllEntities(int32_t count);

struct IgesPoint {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    bool operator==(const IgesPoint&) const = default;
};

} // namespace iges
