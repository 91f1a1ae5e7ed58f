#pragma once
// The kernel's named selection-filter sets: each names the element kinds a pick may take. Menus
// list them as commands 1872 on, in this order.

#include <QString>

#include <vector>

class CZRFilterSetManager {
public:
    struct FilterSet {
        QString name;
        std::vector<int> elementKinds;
    };
    static constexpr unsigned kFirstCommand = 1872, kLastCommand = 1899;

    static CZRFilterSetManager& Instance();
    const std::vector<FilterSet>& Sets() const { return m_sets; }
    void SetSets(std::vector<FilterSet> sets);
    // The set picks apply now; -1 for none.
    int ActiveSet() const { return m_active; }
    // The set of a menu command becomes the active one; false for a command of no set.
    bool Activate(unsigned command);

private:
    CZRFilterSetManager();
    std::vector<FilterSet> m_sets;
    int m_active = -1;
};
