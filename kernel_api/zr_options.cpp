#include "kernel_api/zr_options.h"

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
