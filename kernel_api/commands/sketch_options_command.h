#pragma once
// The object snaps in one dialog: each snap a row, switched on or off.

#include "kernel_api/zr_command.h"

class CSketchOptionsCommand : public ZRCommand {
public:
    using ZRCommand::ZRCommand;
    int Run(CVek32Doc* document, long argument) override;
    void UpdateUI(CVek32Doc* document, CCmdUI* ui) override;
};
