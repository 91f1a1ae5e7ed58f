#pragma once
// The kernel's side of the status line: where it finds it, and the progress of one long
// operation, begun and ended with the operation's scope.

#include "kernel_api/status_line_proxy.h"

// The program's status line; null without a program or a main frame.
StatusLineProxy* KernelStatusLine();

class StatusProgress {
public:
    explicit StatusProgress(int steps);
    ~StatusProgress();
    StatusProgress(const StatusProgress&) = delete;
    StatusProgress& operator=(const StatusProgress&) = delete;

    void Step();

private:
    StatusLineProxy* m_line;
};
