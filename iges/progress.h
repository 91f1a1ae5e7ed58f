#pragma once

// Where the reader and the import driver report how far they got: the run's progress dialog. Until
// a run sets one, reports go nowhere.

namespace iges {

class Progress {
public:
    virtual ~Progress() = default;
    virtual void SetFileRange(int count) = 0;
    virtual void SetEntityRange(int count) = 0;
    virtual void SetFilePos(int position) = 0;
    virtual void SetEntityPos(int position) = 0;
};

Progress& RunProgress();
// nullptr: back to reporting nowhere.
void SetRunProgress(Progress* progress);

} // namespace iges
