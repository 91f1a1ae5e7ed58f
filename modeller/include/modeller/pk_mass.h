// Mass properties of topology: how much of it there is.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

typedef struct PK_TOPOL_eval_mass_props_o_s {
    int o_t_version = 1;
} PK_TOPOL_eval_mass_props_o_t;

// The total amount of the bodies or faces: the volume of solids, the area of sheets and faces, the
// length of wires; and their periphery (the area round solids, the length round sheets and faces).
PK_ERROR_code_t PK_TOPOL_eval_mass_props(int n_topols, const PK_TOPOL_t* topols, double accuracy,
                                         const PK_TOPOL_eval_mass_props_o_t* options, double* amount,
                                         double* periphery);
