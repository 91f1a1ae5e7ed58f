/*
 * Asks only modified workspaces to save, so an empty group agrees at once, and forgets the active
 * workspace when that one is removed.
 */
#include "kernel_api/documents/ws_group.h"

#include <algorithm>

bool CWSGroup::SaveModified() {
    return std::all_of(m_workspaces.begin(), m_workspaces.end(),
                       [](CWorkSpace* w) { return !w->IsModified() || w->SaveModified(); });
}

void CWSGroup::RemoveWorkSpace(CWorkSpace* workspace) {
    std::erase(m_workspaces, workspace);
    if (m_active == workspace)
        m_active = nullptr;
}

CWSGroup& WSGroup() {
    static CWSGroup group;
    return group;
}
