#pragma once

// The small window with two bars that shows how far a run got: reading the file and converting
// its entities. It exists for every run; until Show made its window, every call does nothing, so
// a run without it needs no display.

#include "progress.h"
#include "resource_module.h"

#include <memory>

namespace iges {

class ProgressDialog final : public Progress {
public:
    explicit ProgressDialog(const ResourceModule& texts);
    ~ProgressDialog() override;

    // Makes and shows the window; 0 when no window can be made (no display), 1 otherwise.
    int Show();
    void SetFileRange(int count) override;
    void SetEntityRange(int count) override;
    void SetFilePos(int position) override;
    void SetEntityPos(int position) override;

private:
    struct Window;
    const ResourceModule& texts_;
    std::unique_ptr<Window> window_;
};

} // namespace iges
