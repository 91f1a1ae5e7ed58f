#pragma once
// The program's user-tool record: the toolkit's record with one text more. The program makes and
// reads none itself; archives of the outside libraries may hold it under its class name, so the
// class is registered for creation by that name at start-up.

#include "platform/core/user_tool.h"

class CZRSECUserTool : public platform::SECUserTool {
public:
    static constexpr char kClassName[] = "CZRSECUserTool";

    void Serialize(platform::Archive& archive) override;
    QString ClassName() const override { return QString::fromLatin1(kClassName); }

    QString m_text;
};

// Makes the class creatable by its name.
void RegisterUserToolClass();
