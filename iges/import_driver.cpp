#include "import_driver.h"

#include "message_box.h"

namespace iges {

// The conversion of IGES entities is not built yet: no file is read and no part is made.
int ImportIges(const std::u16string& /*igesPath*/, IGES_OPTIONS* /*options*/, IgesPartArray& /*first*/,
               IgesPartArray& /*second*/) {
    MessageBox("the IGES import is not available in this build");
    return 0;
}

} // namespace iges
