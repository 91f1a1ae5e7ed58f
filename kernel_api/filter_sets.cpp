/*
 * Keeps an ordered list of filter sets and the index of the active one; a menu command is turned
 * into an index by its distance from kFirstCommand.
 */
#include "kernel_api/filter_sets.h"

CZRFilterSetManager::CZRFilterSetManager()
    : m_sets({{QStringLiteral("Lines and arcs"), {0, 2}},
              {QStringLiteral("Circles"), {1}},
              {QStringLiteral("Texts"), {4}},
              {QStringLiteral("Everything but texts"), {0, 1, 2, 3, 5}}}) {}

CZRFilterSetManager& CZRFilterSetManager::Instance() {
    static CZRFilterSetManager manager;
    return manager;
}

void CZRFilterSetManager::SetSets(std::vector<FilterSet> sets) {
    m_sets = std::move(sets);
    // The old index could name another set or none in the new list.
    m_active = -1;
}

bool CZRFilterSetManager::Activate(unsigned command) {
    // The lower bound is tested first because the unsigned subtraction would wrap below it.
    // Command 1874 gives index 2, which needs at least three sets.
    if (command < kFirstCommand || command > kLastCommand || command - kFirstCommand >= m_sets.size())
        return false;
    m_active = int(command - kFirstCommand);
    return true;
}
