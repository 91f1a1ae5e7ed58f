// Fuzz entry of the IGES reader: any bytes go through both reading passes and, when they read, the
// writer's sections; nothing may crash, hang or leak.
#include "entity.h"
#include "iges_reader.h"
#include "iges_writer.h"

#include <cstddef>
#include <cstdint>
#include <ctime>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    iges::ReadGlobalSectionFromBytes(bytes);
    if (iges::ReadIgesBytes(bytes) > 0) {
        std::string out;
        iges::WriteGlobalSection(out, "fuzz.igs", {}, iges::GetUnitsCode(), std::tm{});
        iges::WriteEntitySections(out);
        iges::WriteTerminateSection(out);
    }
    iges::DeleteAllEntities(iges::GetEntityCount());
    return 0;
}
