/*
 * Builds faces from their drafts, checks that they meet properly along their edges, and joins them
 * into one solid turned outwards. The face builders stay alive to the end, as their curves, senses
 * and surfaces feed the edge check before their faces enter the shell. The first failure ends the
 * work with a null shape.
 */
#include "sound_solid.h"

#include <BRepClass3d_SolidClassifier.hxx>
#include <BRep_Builder.hxx>
#include <TopoDS_Shell.hxx>
#include <TopoDS_Solid.hxx>

#include <deque>
#include <map>
#include <utility>

namespace pk {

TopoDS_Shape sound_solid(const std::vector<TopoDS_Edge>& edges, const std::vector<FaceDraft>& faces) {
    std::deque<FaceBuilder> built;
    for (const FaceDraft& draft : faces) {
        built.emplace_back(draft, edges);
        if (!built.back().build())
            return {};
    }
    // Every edge once each way in the shell, and within a hair of its faces.
    std::map<int, std::pair<int, int>> uses;
    std::map<int, std::vector<std::pair<Handle(Geom2d_Curve), Handle(Geom_Surface)>>> on_faces;
    for (const FaceBuilder& face : built)
        for (const auto& [index, on] : face.curves()) {
            auto& [forward, reversed] = uses[index];
            if (!on.forward.IsNull()) {
                // The face's sense decides the direction in the shell: with sense false, a forward
                // use counts as reversed.
                ++(face.sense() ? forward : reversed);
                on_faces[index].push_back({on.forward, face.surface()});
            }
            if (!on.reversed.IsNull()) {
                ++(face.sense() ? reversed : forward);
                on_faces[index].push_back({on.reversed, face.surface()});
            }
        }
    // A seam, used both ways by one face, also counts 1 and 1. The counts come first, so
    // settle_edge sees exactly two curves.
    for (const auto& [index, count] : uses)
        if (count.first != 1 || count.second != 1 || !settle_edge(edges[index], on_faces[index]))
            return {};
    BRep_Builder builder;
    TopoDS_Shell shell;
    builder.MakeShell(shell);
    for (const FaceBuilder& face : built)
        builder.Add(shell, face.face());
    shell.Closed(Standard_True);
    TopoDS_Solid solid;
    builder.MakeSolid(solid);
    builder.Add(solid, shell);
    // Outwards: a point far away lies outside.
    BRepClass3d_SolidClassifier classifier(solid);
    classifier.PerformInfinitePoint(Precision::Confusion());
    if (classifier.State() == TopAbs_IN) {
        // A fresh solid is needed: adding to the old one would keep the inward shell beside the
        // reversed one.
        builder.MakeSolid(solid);
        builder.Add(solid, shell.Reversed());
    }
    return solid;
}

} // namespace pk
