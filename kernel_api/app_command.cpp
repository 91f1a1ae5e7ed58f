/*
 * Implements identity and copying for add-on commands of two kinds, native and managed. The base
 * class holds key, prompt and number; each kind adds its own data and copies it only from a
 * command of the same kind.
 */
#include "kernel_api/app_command.h"

// The kinds are compared too, so a native and a managed command with the same key and number stay
// distinct. The prompt plays no part.
bool IApplicationCommand::IsEqualID(const IApplicationCommand& other) const {
    return IsManagedKind() == other.IsManagedKind() && m_number == other.m_number &&
           m_key.compare(other.m_key, Qt::CaseInsensitive) == 0;
}

void IApplicationCommand::CopyBase(const IApplicationCommand& other) {
    m_key = other.m_key;
    m_prompt = other.m_prompt;
    m_number = other.m_number;
}

CZRAppCommand::CZRAppCommand(QString key, RunCallback run, UpdateCallback update, QString prompt, int number,
                             bool worksWithoutDocument)
    : IApplicationCommand(std::move(key), std::move(prompt), number), run(std::move(run)),
      update(std::move(update)), worksWithoutDocument(worksWithoutDocument) {}

// Given a managed command, this takes over key, prompt and number but keeps its own callbacks, and
// it remains native.
void CZRAppCommand::MakeEqual(const IApplicationCommand& other) {
    CopyBase(other);
    if (const auto* native = dynamic_cast<const CZRAppCommand*>(&other)) {
        run = native->run;
        update = native->update;
        worksWithoutDocument = native->worksWithoutDocument;
    }
}

ApplicationCommand::ApplicationCommand(int number, bool objectCommand, const QUuid& addOn, QString prompt)
    : IApplicationCommand(KeyOf(addOn), std::move(prompt), number), objectCommand(objectCommand) {}

// An id printed as {0a1b...} becomes 0A1B..., one spelling for each id.
QString ApplicationCommand::KeyOf(const QUuid& addOn) {
    return addOn.toString(QUuid::WithoutBraces).toUpper();
}

void ApplicationCommand::MakeEqual(const IApplicationCommand& other) {
    CopyBase(other);
    if (const auto* managed = dynamic_cast<const ApplicationCommand*>(&other))
        objectCommand = managed->objectCommand;
}
