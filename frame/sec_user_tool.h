#pragma once
// The program's user-tool record: the toolkit's record with one text more. The program makes and
// reads none itself; archives of the outside libraries may hold it under its class name, so the
// class is in the framework's class list.

#include "platform/core/user_tool.h"

class CZRSECUserTool : public platform::SECUserTool {
public:
    static constexpr char kClassName[] = "CZRSECUserTool";

    void Serialize(platform::Archive& archive) override;
    QString ClassName() const override { return QString::fromLatin1(kClassName); }

    QString m_text;
};
