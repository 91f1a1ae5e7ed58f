#pragma once
// The kernel's drawing document, as far as the frame's routing reaches it.

#include "platform/ui/command_target.h"

#include <QString>

#include <cstdint>
#include <vector>

class CZRView;
class ZRCmdMsg;

class CVek32Doc : public ui::CommandTarget {
public:
    // Access permission bits: read, write, modify; a document that may be modified has all three.
    static constexpr int kFullAccess = 7;
    static constexpr unsigned kFlagAppActive = 0x20000;

    struct Action {
        int kind;
        std::uint64_t values[4];
    };

    CVek32Doc();
    ~CVek32Doc() override;

    // Records a user action on the document (its action log).
    void PushAction(int kind, std::uint64_t a, std::uint64_t b, std::uint64_t c, std::uint64_t d);
    const std::vector<Action>& Actions() const { return m_actions; }

    int GetAccessPermission() const { return m_access; }
    void SetAccessPermission(int access) { m_access = access; }

    // The running command of the document's views (the first found), null when none. With
    // onlyActive, only the active view's.
    ZRCmdMsg* GetCurrentCommand(bool onlyActive) const;

    // The document's views in their order.
    const std::vector<CZRView*>& GetViews() const { return m_views; }
    void AddView(CZRView* view);
    void RemoveView(CZRView* view);

    const QString& GetTitle() const { return m_title; }
    void SetTitle(const QString& title) { m_title = title; }
    const QString& GetShortTitle() const { return m_shortTitle.isEmpty() ? m_title : m_shortTitle; }
    void SetShortTitle(const QString& title) { m_shortTitle = title; }

    unsigned GetDocFlags() const { return m_flags; }
    void SetDocFlag(unsigned flag, bool on);

private:
    std::vector<Action> m_actions;
    std::vector<CZRView*> m_views;
    int m_access = kFullAccess;
    QString m_title;
    QString m_shortTitle;
    unsigned m_flags = 0;
};
