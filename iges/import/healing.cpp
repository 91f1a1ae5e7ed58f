/*
 * Passes the import's repair calls on to functions looked up by name in the healing library. The
 * lookup results sit in one table that the first call fills and later calls share. Each wrapper
 * tests its own pointer, so one missing function leaves the others working.
 */
#include "import/healing.h"

#include "healing_library.h"

namespace iges {

namespace {

constexpr double kChainHealingTolerance = 1e-8;

struct HealingFunctions {
    DS_BODY_repair_t repair = nullptr;
    CheckAndReverseFace_t reverseFace = nullptr;
    CheckAndReverseFacePas2_t reverseSolid = nullptr;
    HealBody_HumHum_t heal = nullptr;
    Is_Equal_t isEqual = nullptr;
};

// The local static runs the lookup once per process, on first use. The initialisers are positional
// and must keep the order of the fields.
const HealingFunctions& Functions() {
    static const HealingFunctions functions = [] {
        void* library = OpenHealingLibrary();
        return HealingFunctions{
            FindHealingFunction<DS_BODY_repair_t>(library, "DS_BODY_repair"),
            FindHealingFunction<CheckAndReverseFace_t>(library, "CheckAndReverseFace"),
            FindHealingFunction<CheckAndReverseFacePas2_t>(library, "CheckAndReverseFacePas2"),
            FindHealingFunction<HealBody_HumHum_t>(library, "HealBody_HumHum"),
            FindHealingFunction<Is_Equal_t>(library, "Is_Equal")};
    }();
    return functions;
}

} // namespace

int DS_BODY_repair(PK_BODY_t body) {
    return Functions().repair ? Functions().repair(body) : 0;
}

int CheckAndReverseFace(PK_BODY_t body) {
    return Functions().reverseFace ? Functions().reverseFace(body) : 0;
}

int CheckAndReverseFacePas2(PK_BODY_t body) {
    return Functions().reverseSolid ? Functions().reverseSolid(body) : 0;
}

// Without the library no two points count as equal, however close.
bool Is_Equal(const PK_VECTOR_t& a, const PK_VECTOR_t& b, double tolerance) {
    return Functions().isEqual && Functions().isEqual(&a, &b, tolerance) != 0;
}

// A missing function gives -1 and not 0, because 0 means healed with no hopeless cases.
int CHealShaman::HealBody_HumHum(PK_BODY_t body, double tolerance, SHopelessCases& cases) {
    return Functions().heal ? Functions().heal(body, tolerance, &cases) : -1;
}

void RunRepairChain(PK_BODY_t body) {
    DS_BODY_repair(body);
    CheckAndReverseFace(body);
    CHealShaman healer;
    SHopelessCases cases;
    healer.HealBody_HumHum(body, kChainHealingTolerance, cases);
    delete[] cases.entities;
}

} // namespace iges
