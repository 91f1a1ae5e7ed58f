#pragma once
// The kernel's command kinds beyond system and document commands: commands of a view and
// drawing commands, which run in a drawing view of the document.

#include "kernel_api/zr_command.h"

#include <QString>

class CZRView;

// A command that works on the active view of a document.
class ZRViewCommand : public ZRCommand {
public:
    using ZRCommand::ZRCommand;
    virtual int RunInView(CZRView* view, CVek32Doc* document, long argument) = 0;
    int Run(CVek32Doc* document, long argument) override { return RunInView(nullptr, document, argument); }
};

// A command that edits the drawing in a drawing view.
class ZRDrawingCommand : public ZRCommand {
public:
    using ZRCommand::ZRCommand;
    bool isDrawingCommand() const override { return true; }
    virtual int RunInView(CZRView* view, CVek32Doc* document, long argument) = 0;
    int Run(CVek32Doc* document, long argument) override { return RunInView(nullptr, document, argument); }
};

// The display name of a running command: shown while it runs, cleared after.
QString GetCmdStr(unsigned id);
void ShowCommand(const QString& name);
void ClearCommandName();
const QString& ShownCommandName();

// A kernel module that may veto commands (the light edition's module).
class ZRCommandVeto {
public:
    virtual ~ZRCommandVeto() = default;
    virtual bool VetoCommand(unsigned id) const = 0; // operation 42
};
// The veto of the light-edition module when it is loaded and can veto.
const ZRCommandVeto* LightEditionVeto();
