#pragma once

// The healing library's repairs as the import calls them. The library is loaded once from the
// program folder; without it every call leaves the body as it is.

#include <modeller/pk_types.h>

#include <step/step.h>

namespace iges {

int DS_BODY_repair(PK_BODY_t body);
int CheckAndReverseFace(PK_BODY_t body);
int CheckAndReverseFacePas2(PK_BODY_t body);
bool Is_Equal(const PK_VECTOR_t& a, const PK_VECTOR_t& b, double tolerance);

class CHealShaman {
public:
    // The number of hopeless cases, listed in `cases`; -1 when the body could not be healed.
    int HealBody_HumHum(PK_BODY_t body, double tolerance, SHopelessCases& cases);
};

// What both healing steps of bounded and trimmed surfaces end with: repair, face orientation, then
// healing at 1e-8.
void RunRepairChain(PK_BODY_t body);

} // namespace iges
