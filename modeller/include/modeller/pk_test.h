// For tests only: make a named call answer a given error, to drive the callers' retry roads.
#pragma once

#include <modeller/pk_error.h>

// The next `times` calls of `call` (e.g. "PK_BODY_sew_bodies") answer `error` and do nothing;
// times 0 means every call until the injection is cleared.
void PK_TEST_inject_error(const char* call, PK_ERROR_code_t error, int times);
void PK_TEST_clear_errors(void);
