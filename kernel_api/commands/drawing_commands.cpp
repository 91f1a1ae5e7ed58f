#include "kernel_api/commands/drawing_commands.h"

#include "kernel_api/commands/circle_command.h"
#include "kernel_api/commands/delete_command.h"
#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/commands/line_command.h"
#include "kernel_api/commands/properties_command.h"
#include "kernel_api/commands/sketch_options_command.h"
#include "kernel_api/zr_command_container.h"

void RegisterDrawingCommands(ZRCommandContainer& container) {
    container.RegisterCommand(std::make_unique<CLineCommand>(drawcmd::Line), drawcmd::Line);
    container.RegisterCommand(std::make_unique<CCircleCommand>(drawcmd::Circle), drawcmd::Circle);
    container.RegisterCommand(std::make_unique<CPropertiesCommand>(drawcmd::Properties), drawcmd::Properties);
    container.RegisterCommand(std::make_unique<CSketchOptionsCommand>(drawcmd::SketchOptions),
                              drawcmd::SketchOptions);
    container.RegisterCommand(std::make_unique<CDeleteSelectionCommand>(drawcmd::DeleteSelection),
                              drawcmd::DeleteSelection);
}
