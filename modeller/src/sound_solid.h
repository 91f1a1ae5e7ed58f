// A solid built straight from its topology and geometry, each edge given its curves on faces, for a
// description whose geometry agrees with it; the shape healer builds every other body.
#pragma once

#include "face_builder.h"

#include <TopoDS_Edge.hxx>
#include <TopoDS_Shape.hxx>

#include <vector>

namespace pk {

// The solid of one closed shell of these faces on these edges (each with its curve, range and
// vertices), oriented outwards; a null shape when a check fails: a loop that does not run head to
// tail or close on its surface, an edge used other than once each way, a curve that leaves its
// surfaces by more than a hair. The edges gain their curves on faces and tolerances either way.
TopoDS_Shape sound_solid(const std::vector<TopoDS_Edge>& edges, const std::vector<FaceDraft>& faces);

} // namespace pk
