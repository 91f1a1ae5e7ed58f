// The modeller session: registration of the frustrum, start and stop, and the session-wide checks.
#pragma once

#include <modeller/pk_error.h>
#include <modeller/pk_frustrum.h>
#include <modeller/pk_types.h>

// Both records are copied; registration is refused while the session runs.
PK_ERROR_code_t PK_SESSION_register_frustrum(const PK_SESSION_frustrum_t* frustrum);
PK_ERROR_code_t PK_SESSION_register_applio(const PK_SESSION_applio_t* applio);

typedef struct PK_SESSION_start_o_s {
    int o_t_version = 1;
    const char* journal_key = nullptr; // journalling is not offered: must stay null
    int user_field_size = 0;           // user fields are not offered: must stay 0
    PK_LOGICAL_t check_arguments = PK_LOGICAL_true;
} PK_SESSION_start_o_t;

// Needs a registered frustrum; calls its fstart. The checks below start switched on.
PK_ERROR_code_t PK_SESSION_start(const PK_SESSION_start_o_t* options);
// Deletes every entity of the session and calls the frustrum's fstop.
PK_ERROR_code_t PK_SESSION_stop(void);

// Self-intersection checks of new geometry, and continuity checks of new B-curves and B-surfaces.
PK_ERROR_code_t PK_SESSION_set_check_self_int(PK_LOGICAL_t check);
PK_ERROR_code_t PK_SESSION_ask_check_self_int(PK_LOGICAL_t* check);
PK_ERROR_code_t PK_SESSION_set_check_continuity(PK_LOGICAL_t check);
PK_ERROR_code_t PK_SESSION_ask_check_continuity(PK_LOGICAL_t* check);
