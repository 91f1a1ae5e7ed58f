/*
 * Makes the drawing commands known in two places under the same ids: the global container gets the
 * text of each command, and the command container passed in gets the command object.
 */
#include "kernel_api/commands/drawing_commands.h"

#include "kernel_api/commands/circle_command.h"
#include "kernel_api/commands/delete_command.h"
#include "kernel_api/commands/drawing_command_ids.h"
#include "kernel_api/commands/line_command.h"
#include "kernel_api/commands/properties_command.h"
#include "kernel_api/commands/sketch_options_command.h"
#include "kernel_api/global_container.h"
#include "kernel_api/zr_command_container.h"

namespace {

// The drawing commands as the kernel's command list names them: abbreviation, colon, name.
const std::pair<unsigned, const char*> kCommandList[] = {
    {drawcmd::Line, "LI:Line"},
    {drawcmd::Circle, "CI:Circle"},
    {drawcmd::Properties, "PR:Properties"},
    {drawcmd::SketchOptions, "SN:Snap options"},
    {drawcmd::DeleteSelection, "DEL:Delete"},
};

} // namespace

void RegisterDrawingCommands(ZRCommandContainer& container) {
    // The texts come from kCommandList but the objects are registered one by one below, so a new
    // command needs both a row in the list and a RegisterCommand call.
    for (const auto& [id, text] : kCommandList)
        GlobalContainer::Instance().AddToCommandList(id, QString::fromLatin1(text));
    // The id is given twice, to the command itself and to the container, and the two must agree.
    container.RegisterCommand(std::make_unique<CLineCommand>(drawcmd::Line), drawcmd::Line);
    container.RegisterCommand(std::make_unique<CCircleCommand>(drawcmd::Circle), drawcmd::Circle);
    container.RegisterCommand(std::make_unique<CPropertiesCommand>(drawcmd::Properties), drawcmd::Properties);
    container.RegisterCommand(std::make_unique<CSketchOptionsCommand>(drawcmd::SketchOptions),
                              drawcmd::SketchOptions);
    container.RegisterCommand(std::make_unique<CDeleteSelectionCommand>(drawcmd::DeleteSelection),
                              drawcmd::DeleteSelection);
}
