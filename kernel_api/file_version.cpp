/*
 * Hands the kernel's four version numbers to the platform's file version macro.
 */
#include "kernel_api/kernel_version.h"
#include "platform/core/file_version.h"

OSTREL_EXPORT_FILE_VERSION(kernel::kVersionMajor, kernel::kVersionMinor, kernel::kVersionBuild,
                           kernel::kVersionRevision);
