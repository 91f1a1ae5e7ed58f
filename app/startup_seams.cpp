#include "app/startup_seams.h"

#include "platform/core/thread.h"

#include <cstdio>

namespace {
platform::ManualEvent g_splashEnd;
}

void LoadInfoTipSettings(const QString&) {}

unsigned SplashThreadProc(void*) {
    g_splashEnd.Wait();
    return 0;
}

void EndSplash() {
    g_splashEnd.Set();
}

void ReportStartupFault(const char* what) {
    std::fprintf(stderr, "ostrel: start-up failed: %s\n", what);
}
