#pragma once
// The request through which the application's OpenDocumentFile reaches the handler of command
// 1074: it lives on the caller's stack and is published only while the command is sent.

#include "kernel_api/path_names.h"

#include <QString>

namespace ui {
class Document;
}

struct PendingOpenRequest {
    const QString& path;
    ui::Document* result = nullptr; // set when the open succeeds
};

// The request being sent, null otherwise.
extern PendingOpenRequest* g_pPendingOpenRequest;

// Publishes the request for its lifetime, and withdraws it however the command ends.
class PendingOpenScope {
public:
    explicit PendingOpenScope(PendingOpenRequest& request) { g_pPendingOpenRequest = &request; }
    ~PendingOpenScope() { g_pPendingOpenRequest = nullptr; }
    PendingOpenScope(const PendingOpenScope&) = delete;
    PendingOpenScope& operator=(const PendingOpenScope&) = delete;
};
