// Reads one IGES file with Open CASCADE's IGES reader and prints what it found, one fact a line:
// entity count, count per type, the Global section's units, scale, resolution and sender, and the
// number of fail messages. It runs in a process of its own because that reader can crash.
// With --curves it transfers instead, in metres, and prints for each root entity it made a shape
// of: "root DE type length xmin ymin zmin xmax ymax zmax" over the shape's edges (no box when it
// has none). With --surfaces it prints "root DE type faces area xmin ymin zmin xmax ymax zmax" over
// the faces of each root's shape, and with --solids "root DE type solids faces area volume xmin ...",
// the volume being that of the root's solids.
#include <BRepAdaptor_Curve.hxx>
#include <BRepBndLib.hxx>
#include <BRepGProp.hxx>
#include <BRep_Tool.hxx>
#include <Bnd_Box.hxx>
#include <GCPnts_AbscissaPoint.hxx>
#include <GProp_GProps.hxx>
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Interface_Static.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <TCollection_HAsciiString.hxx>
#include <TopExp_Explorer.hxx>
#include <TopoDS.hxx>
#include <TopoDS_Edge.hxx>
#include <XSControl_WorkSession.hxx>

#include <cstdio>
#include <map>
#include <string>

namespace {

const char* Text(const Handle(TCollection_HAsciiString) & s) {
    return s.IsNull() ? "" : s->ToCString();
}

void PrintBox(const Bnd_Box& box) {
    if (!box.IsVoid()) {
        double x0, y0, z0, x1, y1, z1;
        box.Get(x0, y0, z0, x1, y1, z1);
        std::printf(" %.17g %.17g %.17g %.17g %.17g %.17g", x0, y0, z0, x1, y1, z1);
    }
    std::printf("\n");
}

// Transfers each root by itself, in metres, and prints "root DE type " and what `print` says of the
// root's shape.
template <class Print> int PrintRoots(const char* path, Print print) {
    IGESControl_Reader reader;
    Interface_Static::SetCVal("xstep.cascade.unit", "M");
    if (reader.ReadFile(path) != IFSelect_RetDone) {
        std::printf("status fail\n");
        return 1;
    }
    Handle(IGESData_IGESModel) model = reader.IGESModel();
    for (Standard_Integer i = 1; i <= reader.NbRootsForTransfer(); ++i) {
        const Handle(Standard_Transient) root = reader.RootForTransfer(i);
        // TransferOne counts by entity, not by root: each root is transferred by itself.
        reader.ClearShapes();
        if (!reader.TransferEntity(root) || reader.NbShapes() == 0)
            continue;
        const Handle(IGESData_IGESEntity) entity = Handle(IGESData_IGESEntity)::DownCast(root);
        std::printf("root %d %d", 2 * model->Number(root) - 1, entity.IsNull() ? 0 : entity->TypeNumber());
        print(reader.OneShape());
    }
    std::printf("status done\n");
    return 0;
}

// Each root's edges: their total length and box.
void PrintCurves(const TopoDS_Shape& shape) {
    double length = 0.0;
    Bnd_Box box;
    for (TopExp_Explorer e(shape, TopAbs_EDGE); e.More(); e.Next()) {
        const TopoDS_Edge& edge = TopoDS::Edge(e.Current());
        if (BRep_Tool::Degenerated(edge))
            continue;
        const BRepAdaptor_Curve curve(edge);
        length += GCPnts_AbscissaPoint::Length(curve, curve.FirstParameter(), curve.LastParameter(), 1e-12);
        BRepBndLib::AddOptimal(edge, box, Standard_False, Standard_False);
    }
    std::printf(" %.17g", length);
    PrintBox(box);
}

// Relative error at which the adaptive integration of areas and volumes stops: the plain one's
// fixed number of points misses by tenths of a percent on some faces.
constexpr double kSettled = 1e-9;

// A root's faces: their number, total area and box.
struct Faces {
    int count = 0;
    double area = 0.0;
    Bnd_Box box;
};

Faces FacesOf(const TopoDS_Shape& shape) {
    Faces f;
    for (TopExp_Explorer e(shape, TopAbs_FACE); e.More(); e.Next())
        ++f.count;
    GProp_GProps props;
    BRepGProp::SurfaceProperties(shape, props, kSettled);
    f.area = props.Mass();
    BRepBndLib::AddOptimal(shape, f.box, Standard_False, Standard_False);
    return f;
}

void PrintSurfaces(const TopoDS_Shape& shape) {
    const Faces f = FacesOf(shape);
    std::printf(" %d %.17g", f.count, f.area);
    PrintBox(f.box);
}

// Each root's solids and faces: their numbers, the faces' area, the solids' volume and the box.
void PrintSolids(const TopoDS_Shape& shape) {
    int solids = 0;
    double volume = 0.0;
    for (TopExp_Explorer s(shape, TopAbs_SOLID); s.More(); s.Next()) {
        ++solids;
        GProp_GProps props;
        BRepGProp::VolumeProperties(s.Current(), props, kSettled);
        volume += props.Mass();
    }
    const Faces f = FacesOf(shape);
    std::printf(" %d %d %.17g %.17g", solids, f.count, f.area, volume);
    PrintBox(f.box);
}

} // namespace

int main(int argc, char** argv) {
    const bool curves = argc == 3 && std::string(argv[1]) == "--curves";
    const bool surfaces = argc == 3 && std::string(argv[1]) == "--surfaces";
    const bool solids = argc == 3 && std::string(argv[1]) == "--solids";
    if (argc != 2 && !curves && !surfaces && !solids) {
        std::fprintf(stderr, "usage: occt_iges_probe [--curves | --surfaces | --solids] FILE\n");
        return 2;
    }
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
    if (curves)
        return PrintRoots(argv[2], PrintCurves);
    if (surfaces)
        return PrintRoots(argv[2], PrintSurfaces);
    if (solids)
        return PrintRoots(argv[2], PrintSolids);
    IGESControl_Reader reader;
    if (reader.ReadFile(argv[1]) != IFSelect_RetDone) {
        std::printf("status fail\n");
        return 1;
    }
    Handle(IGESData_IGESModel) model = reader.IGESModel();
    std::map<int, int> types;
    for (Standard_Integer i = 1; i <= model->NbEntities(); ++i)
        ++types[model->Entity(i)->TypeNumber()];
    const IGESData_GlobalSection& g = model->GlobalSection();
    std::printf("count %d\n", model->NbEntities());
    for (const auto& [type, n] : types)
        std::printf("type %d %d\n", type, n);
    std::printf("units %d\n", g.UnitFlag());
    std::printf("scale %.17g\n", g.Scale());
    std::printf("resolution %.17g\n", g.Resolution());
    std::printf("sender %s\n", Text(g.SendName()));
    std::printf("system %s\n", Text(g.SystemId()));
    const Interface_CheckIterator checks = reader.WS()->ModelCheckList();
    int fails = 0;
    for (checks.Start(); checks.More(); checks.Next()) {
        const Handle(Interface_Check) check = checks.Value();
        for (Standard_Integer i = 1; i <= check->NbFails(); ++i)
            std::printf("fail-message %d %s\n", checks.Number(), check->CFail(i));
        fails += check->NbFails();
    }
    std::printf("fails %d\n", fails);
    std::printf("status done\n");
    return 0;
}
