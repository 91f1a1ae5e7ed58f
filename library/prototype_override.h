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

class CVek32Doc;
namespace ui {
class DocTemplate;
}
// A new drawing made by the drawing template from that prototype; null when there is no drawing
// template or no drawing was made.
CVek32Doc* NewDocumentFromPrototype(ui::DocTemplate* drawings, const QString& prototypePath);
// The same through the application's drawing template.
CVek32Doc* NewDocumentFromPrototype(const QString& prototypePath);
