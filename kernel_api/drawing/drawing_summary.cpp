/*
 * Fills a drawing's summary from its parsed file, clearing the old entries first so that a failed
 * load leaves none, and finds values by exact key, giving an empty string for an absent one.
 */
#include "kernel_api/drawing/drawing_summary.h"

#include "kernel_api/drawing/grb_file.h"

#include <QFileInfo>

bool CStdSummaryInfo::Load(const QString& path) {
    Reset();
    if (!QFileInfo(path).isFile())
        return false;
    const GrbReadResult read = readGrbFile(path);
    if (!read.content)
        return false;
    Load(*read.content);
    return true;
}

QString CStdSummaryInfo::Get(const QString& key) const {
    for (const DrawingSummaryEntry& entry : m_entries)
        if (entry.key == key)
            return entry.value;
    return {};
}
