#pragma once
// The kernel's workspace group as the application's close sees it: the workspaces that may have
// changes, and the active one.

#include <QString>

#include <vector>

class CWorkSpace {
public:
    virtual ~CWorkSpace() = default;
    // 1 when the workspace is attached to a file.
    virtual int IsAttached() const { return m_attached ? 1 : 0; }
    virtual bool IsModified() const { return m_modified; }
    // Asks the user whether to save changes; false when the user cancels or the save fails.
    virtual bool SaveModified() { return true; }
    // Writes the workspace to its file; false when that fails.
    virtual bool Save() {
        m_modified = false;
        return true;
    }
    void SetAttached(bool attached) { m_attached = attached; }
    void SetModified(bool modified) { m_modified = modified; }

private:
    bool m_attached = false;
    bool m_modified = false;
};

class CWSGroup {
public:
    // Every workspace is asked in turn; false as soon as one refuses.
    bool SaveModified();
    CWorkSpace* GetActiveWorkSpace() const { return m_active; }
    void SetActiveWorkSpace(CWorkSpace* workspace) { m_active = workspace; }
    void AddWorkSpace(CWorkSpace* workspace) { m_workspaces.push_back(workspace); }
    void RemoveWorkSpace(CWorkSpace* workspace);

private:
    std::vector<CWorkSpace*> m_workspaces; // not owned
    CWorkSpace* m_active = nullptr;
};

// The session's workspace group (CWSDocManager::WSGroup).
CWSGroup& WSGroup();

// The active workspace when it is attached to a file, else null.
CWorkSpace* GetAttachedActiveWorkSpace();
