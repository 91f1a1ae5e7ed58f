// The one modeller session of the process.
#pragma once

#include "entity_table.h"

#include <modeller/pk_frustrum.h>

#include <map>
#include <string>

namespace pk {

struct Session {
    bool running = false;
    bool has_frustrum = false;
    PK_SESSION_frustrum_t frustrum;
    bool has_applio = false;
    PK_SESSION_applio_t applio;
    PK_LOGICAL_t check_self_int = PK_LOGICAL_true;
    PK_LOGICAL_t check_continuity = PK_LOGICAL_true;
    EntityTable entities;
    std::map<std::string, PK_ATTDEF_t, std::less<>> attdefs; // by name
};

Session& session();

} // namespace pk
