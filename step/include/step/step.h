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
