/*
 * Stores the base record first, then the text; reading follows that order.
 */
#include "frame/sec_user_tool.h"

void CZRSECUserTool::Serialize(platform::Archive& archive) {
    platform::SECUserTool::Serialize(archive);
    if (archive.IsStoring())
        archive.WriteString(m_text);
    else
        m_text = archive.ReadString();
}
