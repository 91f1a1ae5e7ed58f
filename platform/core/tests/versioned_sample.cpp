/*
 * Carries an exported version and one plain C function for the library tests, which expect exactly
 * these numbers.
 */
#include "platform/core/file_version.h"

OSTREL_EXPORT_FILE_VERSION(12, 0, 57, 5);

extern "C" int versioned_sample_answer() {
    return 42;
}
