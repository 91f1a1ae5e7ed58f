#pragma once
// The application's recent-file list: the framework's list that also holds documents of the PDM
// product, written "<" + document GUID + ">" + a fallback name. Their names come from the
// product; one whose document is gone leaves the list when the menu is built.

#include "platform/ui/recent_file_list.h"

#include <QString>

#include <optional>
#include <vector>

// The parts of a PDM entry. Only an entry that starts with "<" and has a ">" after it is one: a
// path may hold both.
struct PdmRecentEntry {
    qsizetype prefixLength; // "<" through ">"
    QString identity;       // between them
    QString fallbackName;   // after ">"
};
std::optional<PdmRecentEntry> ParsePdmRecentEntry(const QString& entry);

class CZRRecentFileList : public ui::RecentFileList {
public:
    // Made from the framework's list, with its settings and entries.
    explicit CZRRecentFileList(const ui::RecentFileList& framework);

    void Remove(int index) override;
    void Add(const QString& text) override;
    std::optional<QString> GetDisplayName(int index, const QString& currentFolder,
                                          bool atLeastName) const override;
    void UpdateMenu(ui::CommandBar& menuBar) override;

private:
    // Filled only while the menu is built.
    std::vector<QString> m_displayNames;
};

// The name the PDM product gives the document of an identity; none when it gives none.
std::optional<QString> PdmDisplayName(const QString& identity);
