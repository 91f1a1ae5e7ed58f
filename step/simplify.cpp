/*
 * Runs the two optional steps in a fixed order, simplification before merging, and returns at the
 * first error, so a failed simplification leaves the merging undone.
 */
#include <step/step.h>

#include <modeller/pk_error.h>
#include <modeller/pk_topol.h>

STEP_EXPORT int SimplifyParasolidBodyToExport(PK_BODY_t* body, int simplifyGeometry, int deleteRedundant,
                                              int /*reserved*/) {
    if (!body)
        return PK_ERROR_bad_value;
    if (simplifyGeometry)
        if (const PK_ERROR_code_t error = PK_BODY_simplify_geom(*body, PK_LOGICAL_true))
            return error;
    if (deleteRedundant)
        if (const PK_ERROR_code_t error = PK_TOPOL_delete_redundant(*body))
            return error;
    return 0;
}
