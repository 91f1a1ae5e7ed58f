/*
 * Maps an entity type number to the class that implements it and builds the object through one
 * shared table. Both creation functions search the table the same way and differ in their answer
 * to a number they cannot use: one returns null, the other falls back to the base class. A new
 * entity class becomes creatable here by adding a row.
 */
#include "entities/all.h"

#include <algorithm>
#include <iterator>

namespace iges {

namespace {

struct EntityClass {
    int32_t type;
    cIGES000* (*make)();
    bool exported; // the export factory makes it too
};

template <class T> cIGES000* Make() {
    return new T(kAppendToStore);
}

// The search takes the first match, so a second row with the same number would never be reached.
// The row order is also the order in which KnownEntityTypes reports the numbers.
constexpr EntityClass kClasses[] = {
    {100, Make<cIGES100>, true},  {102, Make<cIGES102>, true}, {104, Make<cIGES104>, true},
    {106, Make<cIGES106>, true},  {108, Make<cIGES108>, true}, {110, Make<cIGES110>, true},
    {112, Make<cIGES112>, true},  {114, Make<cIGES114>, true}, {116, Make<cIGES116>, true},
    {118, Make<cIGES118>, true},  {120, Make<cIGES120>, true}, {122, Make<cIGES122>, true},
    {123, Make<cIGES123>, true},  {124, Make<cIGES124>, true}, {126, Make<cIGES126>, true},
    {128, Make<cIGES128>, true},  {141, Make<cIGES141>, true}, {142, Make<cIGES142>, true},
    {143, Make<cIGES143>, true},  {144, Make<cIGES144>, true}, {150, Make<cIGES150>, true},
    {152, Make<cIGES152>, true},  {154, Make<cIGES154>, true}, {156, Make<cIGES156>, true},
    {158, Make<cIGES158>, true},  {160, Make<cIGES160>, true}, {162, Make<cIGES162>, true},
    {164, Make<cIGES164>, true},  {168, Make<cIGES168>, true}, {184, Make<cIGES184>, true},
    {186, Make<cIGES186>, true},  {190, Make<cIGES190>, true}, {192, Make<cIGES192>, true},
    {194, Make<cIGES194>, true},  {196, Make<cIGES196>, true}, {198, Make<cIGES198>, true},
    {308, Make<cIGES308>, false}, {314, Make<cIGES314>, true}, {408, Make<cIGES408>, false},
    {410, Make<cIGES410>, true},  {502, Make<cIGES502>, true}, {504, Make<cIGES504>, true},
    {508, Make<cIGES508>, true},  {510, Make<cIGES510>, true}, {514, Make<cIGES514>, true},
};

const EntityClass* FindClass(int32_t type) {
    auto it = std::find_if(std::begin(kClasses), std::end(kClasses),
                           [type](const EntityClass& c) { return c.type == type; });
    // Iterators over a plain array are pointers, so the match points straight into the static
    // table and stays valid.
    return it == std::end(kClasses) ? nullptr : it;
}

} // namespace

std::vector<int32_t> KnownEntityTypes() {
    std::vector<int32_t> types;
    for (const auto& c : kClasses)
        types.push_back(c.type);
    return types;
}

// Types 308 and 408 have a row but are not exported, so they give null here just like an unlisted
// number.
cIGES000* NewEntityByType(int32_t type) {
    const EntityClass* c = FindClass(type);
    return c && c->exported ? c->make() : nullptr;
}

// Ignores the exported flag: 308 yields a cIGES308 here, while an unlisted number yields a plain
// cIGES000, so there is a deNumber to return in either case.
int32_t CreateEntityByType(int32_t type) {
    const EntityClass* c = FindClass(type);
    cIGES000* entity = c ? c->make() : new cIGES000(kAppendToStore);
    return entity->deNumber;
}

} // namespace iges
