/*
 * Keeps the run's current progress receiver in a pointer that is never null, so reports need no
 * check; a receiver set here is not owned and must be unset before it is destroyed.
 */
#include "progress.h"

namespace iges {

namespace {

class NoProgress final : public Progress {
public:
    void SetFileRange(int) override {}
    void SetEntityRange(int) override {}
    void SetFilePos(int) override {}
    void SetEntityPos(int) override {}
};

NoProgress noProgress;
Progress* current = &noProgress;

} // namespace

Progress& RunProgress() {
    return *current;
}

void SetRunProgress(Progress* progress) {
    current = progress ? progress : &noProgress;
}

} // namespace iges
