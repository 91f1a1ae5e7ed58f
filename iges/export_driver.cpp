#include "export_driver.h"

#include "message_box.h"

namespace iges {

// The conversion into IGES entities is not built yet: nothing is written.
int ExportIges(const std::u16string& /*igesPath*/, int /*bodyCount*/, const PK_BODY_t* /*bodies*/,
               IGES_OPTIONS* /*options*/) {
    MessageBox("the IGES export is not available in this build");
    return 0;
}

} // namespace iges
