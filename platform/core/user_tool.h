#pragma once
// The toolkit's user-tool record: an entry of a tools menu that runs a program.

#include "platform/core/archive.h"

namespace platform {

class SECUserTool : public Serializable {
public:
    void Serialize(Archive& archive) override;
    QString ClassName() const override { return QStringLiteral("SECUserTool"); }

    QString m_menuText;
    QString m_command;
    QString m_arguments;
    QString m_directory;
    qint32 m_flags = 0;
};

} // namespace platform
