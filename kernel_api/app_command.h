#pragma once
// Commands that add-on applications contribute at run time: native add-ons through
// CZRAppCommand, managed add-ons through ApplicationCommand, both behind IApplicationCommand.

#include <QString>
#include <QUuid>

#include <functional>

class ApplicationCommand;
class CVek32Doc;
class CZRAppCommand;
namespace ui {
class CommandUpdate;
}

class IApplicationCommand {
public:
    virtual ~IApplicationCommand() = default;
    virtual CZRAppCommand* AsNative() { return nullptr; }
    virtual ApplicationCommand* AsManaged() { return nullptr; }
    // Copies another command's data into this one.
    virtual void MakeEqual(const IApplicationCommand& other) = 0;

    const QString& GetKey() const { return m_key; }
    const QString& GetPrompt() const { return m_prompt; }
    int GetNumber() const { return m_number; }
    // The same add-on command: the same kind, key and number.
    bool IsEqualID(const IApplicationCommand& other) const;

protected:
    IApplicationCommand(QString key, QString prompt, int number)
        : m_key(std::move(key)), m_prompt(std::move(prompt)), m_number(number) {}
    void CopyBase(const IApplicationCommand& other);
    virtual bool IsManagedKind() const = 0;

private:
    QString m_key;
    QString m_prompt;
    int m_number;
};

class CZRAppCommand : public IApplicationCommand {
public:
    using RunCallback = std::function<void(CVek32Doc*, unsigned id)>;
    using UpdateCallback = std::function<void(CVek32Doc*, ui::CommandUpdate&)>;

    CZRAppCommand(QString key, RunCallback run, UpdateCallback update, QString prompt, int number,
                  bool worksWithoutDocument = false);
    CZRAppCommand* AsNative() override { return this; }
    void MakeEqual(const IApplicationCommand& other) override;

    RunCallback run;
    UpdateCallback update;
    bool worksWithoutDocument;

protected:
    bool IsManagedKind() const override { return false; }
};

class ApplicationCommand : public IApplicationCommand {
public:
    ApplicationCommand(int number, bool objectCommand, const QUuid& addOn, QString prompt);
    ApplicationCommand* AsManaged() override { return this; }
    void MakeEqual(const IApplicationCommand& other) override;
    // The key of a managed add-on: its id in upper case, without braces.
    static QString KeyOf(const QUuid& addOn);

    bool objectCommand;

protected:
    bool IsManagedKind() const override { return true; }
};
