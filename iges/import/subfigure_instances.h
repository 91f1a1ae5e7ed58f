#pragma once

// Singular subfigure instances (408): the entities of their definition (308) converted under the
// instance's placement into one part named after the definition.

#include "iges_options.h"
#include "import/import_state.h"

#include <modeller/pk_types.h>

namespace iges {

class cIGES000;
class cIGES308;

// Appends the parts the instance makes to the array; parent 0 for a top-level instance.
void ImportSubfigureInstance(cIGES000* entity, IGES_OPTIONS* options, IgesPartArray& parts,
                             PK_TRANSF_t parent);
// Converts the definition's entities under the transform into the list; nested instances become
// parts of their own.
void ImportSubfigureEntities(cIGES308& definition, PK_TRANSF_t transform, BodyList& list,
                             IGES_OPTIONS* options, IgesPartArray& parts);

} // namespace iges
