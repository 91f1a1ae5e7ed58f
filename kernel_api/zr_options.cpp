#include "kernel_api/zr_options.h"

#include "kernel_api/option_ids.h"

ZROptions::ZROptions() : OstrelProfileItem(QStringLiteral("Options"), QStringLiteral("Options")) {
    // The kernel's defaults where 0 is not.
    m_values[opt::ReopenDocuments] = 1;
    m_values[opt::RecentFileCount] = 4;
}

int ZROptions::GetInt(int index) const {
    return index >= 0 && index < kCount ? m_values[index] : 0;
}

void ZROptions::SetInt(int index, int value) {
    if (index >= 0 && index < kCount)
        m_values[index] = value;
}

ZROptions& GetOptions() {
    static ZROptions options;
    return options;
}
