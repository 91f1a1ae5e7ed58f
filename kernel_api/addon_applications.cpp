/*
 * Keeps one process-wide list, made on the first call and shared by reference.
 */
#include "kernel_api/addon_applications.h"

std::vector<CZRApplication*>& NativeAddOnApplications() {
    static std::vector<CZRApplication*> applications;
    return applications;
}
