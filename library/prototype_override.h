#pragma once
// Makes the next new drawing come from a given prototype, and puts the previous choice back.

#include <QString>

#include <optional>

class CPrototypeOverride {
public:
    explicit CPrototypeOverride(const QString& prototype);
    ~CPrototypeOverride();
    CPrototypeOverride(const CPrototypeOverride&) = delete;
    CPrototypeOverride& operator=(const CPrototypeOverride&) = delete;

    void Restore();
    bool IsRestored() const { return m_restored; }

private:
    std::optional<QString> m_kept; // unset when the override already was this prototype
    bool m_restored = false;
};
