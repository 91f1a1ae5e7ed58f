#pragma once
// The status line as the kernel writes to it: the running command's prompt, a message, the
// pointer's X and Y, one more text, and the progress of long operations. The program's status
// line implements it; the kernel reaches it through the application proxy.

#include <QString>

class StatusLineProxy {
public:
    virtual ~StatusLineProxy() = default;

    virtual void SetPrompt(const QString& text, int unused) = 0;             // 0
    virtual void SetMessage(const QString& text, bool repaintNow) = 0;       // 1
    virtual void SetX(const QString& text, bool withPrefix, int unused) = 0; // 2
    virtual void SetY(const QString& text, bool withPrefix, int unused) = 0; // 3
    virtual void SetExtraText(const QString& text, int unused) = 0;          // 4
    // Non-zero when this call made the progress bar (the outermost of nested progress).
    virtual int BeginProgress() = 0;               // 5
    virtual void SetProgressStep(int step) = 0;    // 6
    virtual void SetProgressRange(int upper) = 0;  // 7
    virtual void StepProgress() = 0;               // 8
    virtual void SetProgressPos(int position) = 0; // 9
    // Non-zero when this call removed the progress bar.
    virtual int EndProgress() = 0; // 10
};
