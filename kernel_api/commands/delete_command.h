#pragma once
// Deletes the selected elements as one undo step.

#include "kernel_api/zr_command.h"

class CDeleteSelectionCommand : public ZRCommand {
public:
    using ZRCommand::ZRCommand;
    int Run(CVek32Doc* document, long argument) override;
    void UpdateUI(CVek32Doc* document, CCmdUI* ui) override;
    bool modifiesDocument() const override { return true; }
};
