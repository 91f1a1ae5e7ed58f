/*
 * Stores the record as four strings followed by one integer; reading must keep that order, because
 * the values are written without field names.
 */
#include "platform/core/user_tool.h"

namespace platform {

void SECUserTool::Serialize(Archive& archive) {
    if (archive.IsStoring()) {
        for (const QString* text : {&m_menuText, &m_command, &m_arguments, &m_directory})
            archive.WriteString(*text);
        archive.WriteInt(m_flags);
        return;
    }
    for (QString* text : {&m_menuText, &m_command, &m_arguments, &m_directory})
        *text = archive.ReadString();
    m_flags = archive.ReadInt();
}

} // namespace platform
