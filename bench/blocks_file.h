#pragma once

// The large IGES files the IGES benchmarks share: 200 filleted, drilled blocks written by Open
// CASCADE's writer, in faces mode (0) or B-rep mode (1), made once into the build tree.

#include <BRepAlgoAPI_Cut.hxx>
#include <BRepBuilderAPI_Transform.hxx>
#include <BRepFilletAPI_MakeFillet.hxx>
#include <BRepPrimAPI_MakeBox.hxx>
#include <BRepPrimAPI_MakeCylinder.hxx>
#include <IGESControl_Controller.hxx>
#include <IGESControl_Writer.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>

#include <filesystem>
#include <string>
#include <vector>

namespace bench {

// 200 blocks of 40 x 30 x 20 mm, every edge filleted, a hole through each, in a row.
inline std::vector<TopoDS_Shape> Blocks() {
    const TopoDS_Shape box = BRepPrimAPI_MakeBox(40, 30, 20).Shape();
    BRepFilletAPI_MakeFillet fillet(box);
    for (TopExp_Explorer e(box, TopAbs_EDGE); e.More(); e.Next())
        fillet.Add(2, TopoDS::Edge(e.Current()));
    const TopoDS_Shape hole =
        BRepPrimAPI_MakeCylinder(gp_Ax2(gp_Pnt(20, 15, -1), gp_Dir(0, 0, 1)), 6, 22).Shape();
    // The cut gives a compound; its solid is the block.
    const TopoDS_Shape block =
        TopExp_Explorer(BRepAlgoAPI_Cut(fillet.Shape(), hole).Shape(), TopAbs_SOLID).Current();
    std::vector<TopoDS_Shape> row;
    for (int i = 0; i < 200; ++i) {
        gp_Trsf move;
        move.SetTranslation(gp_Vec(50.0 * i, 0, 0));
        row.push_back(BRepBuilderAPI_Transform(block, move, Standard_True).Shape());
    }
    return row;
}

// The blocks' file of the mode (0 faces, 1 B-rep) in the folder, written once, whole.
inline std::filesystem::path BlocksFile(const std::filesystem::path& folder, int brepMode) {
    const std::filesystem::path path = folder / ("blocks200-" + std::to_string(brepMode) + ".igs");
    if (std::filesystem::exists(path))
        return path;
    std::filesystem::create_directories(folder);
    IGESControl_Controller::Init();
    IGESControl_Writer writer("MM", brepMode);
    // Each block by itself: an independent solid or set of faces, not a member of one group.
    for (const TopoDS_Shape& block : Blocks())
        writer.AddShape(block);
    writer.ComputeModel();
    const std::filesystem::path temp = path.string() + ".part";
    if (writer.Write(temp.string().c_str()))
        std::filesystem::rename(temp, path);
    return path;
}

} // namespace bench
