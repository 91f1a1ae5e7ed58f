// The modeller interface, whole.
#pragma once

#include <modeller/pk_attrib.h>
#include <modeller/pk_bcurve.h>
#include <modeller/pk_entity.h>
#include <modeller/pk_error.h>
#include <modeller/pk_frustrum.h>
#include <modeller/pk_geom.h>
#include <modeller/pk_memory.h>
#include <modeller/pk_part.h>
#include <modeller/pk_session.h>
#include <modeller/pk_topol.h>
#include <modeller/pk_transf.h>
#include <modeller/pk_types.h>

// ---- Sewing, edge intervals and boxes (used by the IGES import) ----
#include <modeller/pk_error.h>
#include <modeller/pk_types.h>

typedef struct PK_BODY_sew_bodies_o_s {
    int o_t_version = 6;
    // Wider gap widths, each tried in turn after the first, for edges that stayed apart.
    int n_incremental_widths = 0;
    const double* incremental_widths = nullptr;
} PK_BODY_sew_bodies_o_t;

// Sews sheet bodies along edges that lie within the gap width of each other. Bodies that join others
// are replaced by the sewn bodies (their faces keep their attributes); the others come back unsewn, as
// they were. The arrays are the caller's, freed with PK_MEMORY_free.
PK_ERROR_code_t PK_BODY_sew_bodies(int n_bodies, const PK_BODY_t* bodies, double gap_width,
                                   const PK_BODY_sew_bodies_o_t* options, int* n_sewn_bodies,
                                   PK_BODY_t** sewn_bodies, int* n_unsewn_bodies, PK_BODY_t** unsewn_bodies);
// Replaces the body's geometry by simpler forms where it can; the stand-in keeps it as it is.
PK_ERROR_code_t PK_BODY_simplify_geom(PK_BODY_t body, PK_LOGICAL_t update);
// Removes edges and vertices of the body that separate nothing; sewing leaves none in the stand-in.
PK_ERROR_code_t PK_TOPOL_delete_redundant(PK_TOPOL_t topol);
// The parameter interval of the edge on its curve, in the curve's direction.
PK_ERROR_code_t PK_EDGE_find_interval(PK_EDGE_t edge, PK_INTERVAL_t* interval);
// Orients the edges of a wire head to tail along the wire; the stand-in's wires already are.
PK_ERROR_code_t PK_EDGE_propagate_orientation(PK_EDGE_t edge);

typedef struct PK_BOX_s {
    double coord[6]; // low x, y, z, high x, y, z
} PK_BOX_t;

// The smallest axis-aligned box round a body or one of its faces, edges or vertices.
PK_ERROR_code_t PK_TOPOL_find_box(PK_TOPOL_t topol, PK_BOX_t* box);
// ---- end of sewing, edge intervals and boxes ----
