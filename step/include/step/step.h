// The functions of the healing library, looked up by name once it is loaded. Both sides include this
// header so their signatures agree.
#pragma once

#include <modeller/pk_types.h>

#define STEP_EXPORT extern "C" __attribute__((visibility("default")))

// Makes the body one the export's converters can write: simpler geometry where the modeller finds it,
// then faces and edges that lie on one surface or curve merged. The tag may be replaced in place. The
// switches turn the two steps on (1) or off (0); the third is kept for callers and has no effect.
// Returns 0, or the modeller's error of the step that failed.
STEP_EXPORT int SimplifyParasolidBodyToExport(PK_BODY_t* body, int simplifyGeometry, int deleteRedundant,
                                              int reserved);
using SimplifyParasolidBodyToExport_t = decltype(&SimplifyParasolidBodyToExport);

// The faces and edges that stay invalid after healing: faces first, then edges, in `entities`, which
// the library allocates with new[] and the caller frees with delete[].
struct SHopelessCases {
    int nFaces = 0;
    int nEdges = 0;
    PK_ENTITY_t* entities = nullptr;
};

// Repairs the body in place (SP-curves, gaps, loops, faces of a shell turned against each other).
// Returns 0, or the modeller's error; a body that needed nothing is left as it is.
STEP_EXPORT int DS_BODY_repair(PK_BODY_t body);
using DS_BODY_repair_t = decltype(&DS_BODY_repair);

// Turns a sheet round when most of its faces look against their surfaces' normals. 0, or the error.
STEP_EXPORT int CheckAndReverseFace(PK_BODY_t body);
using CheckAndReverseFace_t = decltype(&CheckAndReverseFace);

// Turns a solid inside out when its shell looks into the volume it encloses. 0, or the error.
STEP_EXPORT int CheckAndReverseFacePas2(PK_BODY_t body);
using CheckAndReverseFacePas2_t = decltype(&CheckAndReverseFacePas2);

// Heals the body in place within the tolerance and lists what stays invalid in `cases`. Returns the
// number of hopeless cases, or -1 when the body could not be healed at all.
STEP_EXPORT int HealBody_HumHum(PK_BODY_t body, double tolerance, SHopelessCases* cases);
using HealBody_HumHum_t = decltype(&HealBody_HumHum);

// 1 when the two positions lie closer than the tolerance, else 0.
STEP_EXPORT int Is_Equal(const PK_VECTOR_t* a, const PK_VECTOR_t* b, double tolerance);
using Is_Equal_t = decltype(&Is_Equal);
