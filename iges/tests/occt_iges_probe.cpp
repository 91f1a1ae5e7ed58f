// Reads one IGES file with Open CASCADE's IGES reader and prints what it found, one fact a line:
// entity count, count per type, the Global section's units, scale, resolution and sender, and the
// number of fail messages. It runs in a process of its own because that reader can crash.
#include <IFSelect_ReturnStatus.hxx>
#include <IGESControl_Reader.hxx>
#include <IGESData_GlobalSection.hxx>
#include <IGESData_IGESEntity.hxx>
#include <IGESData_IGESModel.hxx>
#include <Interface_Check.hxx>
#include <Interface_CheckIterator.hxx>
#include <Message.hxx>
#include <Message_Messenger.hxx>
#include <TCollection_HAsciiString.hxx>
#include <XSControl_WorkSession.hxx>

#include <cstdio>
#include <map>

namespace {

const char* Text(const Handle(TCollection_HAsciiString) & s) {
    return s.IsNull() ? "" : s->ToCString();
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: occt_iges_probe FILE\n");
        return 2;
    }
    Message::DefaultMessenger()->RemovePrinters(STANDARD_TYPE(Message_Printer));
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
