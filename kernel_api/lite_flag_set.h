#pragma once
// The kernel's small flag set: a word of flags that reads and writes itself.

#include <QDataStream>

class TLiteFlagSet {
public:
    virtual ~TLiteFlagSet() = default;
    void SetFlag(unsigned flag) { m_flags |= flag; }
    void ClearFlag(unsigned flag) { m_flags &= ~flag; }
    bool HasFlag(unsigned flag) const { return (m_flags & flag) == flag; }
    unsigned Flags() const { return m_flags; }
    void Read(QDataStream& in) { in >> m_flags; }
    void Write(QDataStream& out) const { out << m_flags; }
    bool operator==(const TLiteFlagSet& other) const { return m_flags == other.m_flags; }

private:
    quint32 m_flags = 0;
};
