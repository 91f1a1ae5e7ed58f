/*
 * Keeps the process's single session and moves it between stopped and running. Callback tables are
 * registered while it is stopped; starting requires the frustrum, and stopping leaves both tables
 * registered, so the session can be started again without them being given anew. Entities and
 * attribute definitions last for one run, being cleared at both start and stop. The checking
 * switches return to true at each start.
 */
#include "attributes.h"
#include "call.h"

#include <modeller/pk_session.h>

namespace pk {

Session& session() {
    // Built on the first call and kept until the program ends; every caller gets the same object.
    static Session the_session;
    return the_session;
}

namespace {

bool frustrum_is_complete(const PK_SESSION_frustrum_t& f) {
    return f.fstart && f.fabort && f.fstop && f.fmallo && f.fmfree && f.ffoprd && f.ffopwr && f.ffclos &&
           f.ffread && f.ffwrit;
}

bool applio_is_complete(const PK_SESSION_applio_t& a) {
    return a.open_rd && a.open_wr && a.close && a.read && a.write;
}

} // namespace
} // namespace pk

using pk::Needs;
using pk::Session;

PK_ERROR_code_t PK_SESSION_register_frustrum(const PK_SESSION_frustrum_t* frustrum) {
    return pk::run("PK_SESSION_register_frustrum", Needs::nothing, [&](Session& s) {
        // The callbacks can't be swapped under a running session.
        if (s.running)
            return PK_ERROR_already_started;
        if (!frustrum || !pk::frustrum_is_complete(*frustrum))
            return PK_ERROR_bad_value;
        // The table is copied, so the caller's struct need not outlive the call.
        s.frustrum = *frustrum;
        s.has_frustrum = true;
        return PK_ERROR_no_errors;
    });
}

// Optional: starting a session doesn't ask whether this table was registered.
PK_ERROR_code_t PK_SESSION_register_applio(const PK_SESSION_applio_t* applio) {
    return pk::run("PK_SESSION_register_applio", Needs::nothing, [&](Session& s) {
        if (s.running)
            return PK_ERROR_already_started;
        if (!applio || !pk::applio_is_complete(*applio))
            return PK_ERROR_bad_value;
        s.applio = *applio;
        s.has_applio = true;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_SESSION_start(const PK_SESSION_start_o_t* options) {
    return pk::run("PK_SESSION_start", Needs::nothing, [&](Session& s) {
        if (s.running)
            return PK_ERROR_already_started;
        if (!options)
            return PK_ERROR_bad_value;
        if (options->o_t_version < 1)
            return PK_ERROR_bad_option_version;
        // Journals and user fields are refused rather than ignored.
        if (options->journal_key || options->user_field_size != 0)
            return PK_ERROR_bad_value;
        if (!s.has_frustrum)
            return PK_ERROR_no_frustrum;
        int ifail = PK_FRU_ok;
        // Called before any session state changes, so a failure leaves the session stopped and
        // another start can be tried.
        s.frustrum.fstart(&ifail);
        if (ifail != PK_FRU_ok)
            return PK_ERROR_frustrum_failure;
        s.entities.clear();
        s.attdefs.clear();
        // Must follow the clearing, which would otherwise remove these definitions too.
        pk::add_system_attdefs(s);
        s.check_self_int = PK_LOGICAL_true;
        s.check_continuity = PK_LOGICAL_true;
        s.running = true;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_SESSION_stop(void) {
    return pk::run("PK_SESSION_stop", [&](Session& s) {
        s.entities.clear();
        s.attdefs.clear();
        // The session counts as stopped even when the frustrum's own stop fails and an error is
        // returned.
        s.running = false;
        int ifail = PK_FRU_ok;
        s.frustrum.fstop(&ifail);
        return ifail == PK_FRU_ok ? PK_ERROR_no_errors : PK_ERROR_frustrum_failure;
    });
}

PK_ERROR_code_t PK_SESSION_set_check_self_int(PK_LOGICAL_t check) {
    return pk::run("PK_SESSION_set_check_self_int", [&](Session& s) {
        // Any nonzero value is stored as PK_LOGICAL_true, so asking gives back one of the two
        // constants.
        s.check_self_int = check ? PK_LOGICAL_true : PK_LOGICAL_false;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_SESSION_ask_check_self_int(PK_LOGICAL_t* check) {
    return pk::run("PK_SESSION_ask_check_self_int", [&](Session& s) {
        if (!check)
            return PK_ERROR_bad_value;
        *check = s.check_self_int;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_SESSION_set_check_continuity(PK_LOGICAL_t check) {
    return pk::run("PK_SESSION_set_check_continuity", [&](Session& s) {
        // Normalised in the same way as the self-intersection switch.
        s.check_continuity = check ? PK_LOGICAL_true : PK_LOGICAL_false;
        return PK_ERROR_no_errors;
    });
}

PK_ERROR_code_t PK_SESSION_ask_check_continuity(PK_LOGICAL_t* check) {
    return pk::run("PK_SESSION_ask_check_continuity", [&](Session& s) {
        if (!check)
            return PK_ERROR_bad_value;
        *check = s.check_continuity;
        return PK_ERROR_no_errors;
    });
}
