// Transform entities: adding them and finding their Open CASCADE transform by tag.
#pragma once

#include "session.h"

namespace pk {

PK_ERROR_code_t add_transf(Session& s, const gp_Trsf& trsf, PK_TRANSF_t* tag);
PK_ERROR_code_t get_transf(Session& s, PK_TRANSF_t tag, gp_Trsf* trsf);

} // namespace pk
