#pragma once
// A message map: which handler takes a window message, a command id or an update request.

#include "platform/ui/message.h"

#include <functional>
#include <vector>

namespace ui {

class CommandUpdate;
struct HandlerQuery;

class MessageMap {
public:
    using MessageHandler = std::function<LResult(const Message&)>;
    using CommandHandler = std::function<void(unsigned id)>;
    // A command handler that may decline: false lets routing go on.
    using CommandHandlerEx = std::function<bool(unsigned id)>;
    using UpdateHandler = std::function<void(CommandUpdate&)>;

    void onMessage(MsgId id, MessageHandler handler);
    void onCommand(unsigned first, unsigned last, CommandHandler handler);
    void onCommand(unsigned id, CommandHandler handler) { onCommand(id, id, std::move(handler)); }
    void onCommandEx(unsigned first, unsigned last, CommandHandlerEx handler);
    void onUpdate(unsigned first, unsigned last, UpdateHandler handler);
    void onUpdate(unsigned id, UpdateHandler handler) { onUpdate(id, id, std::move(handler)); }

    const MessageHandler* findMessage(MsgId id) const;
    // Runs the command or update handler of the id; true when one took it.
    bool dispatchCommand(unsigned id, int code, CommandUpdate* update, HandlerQuery* query) const;

private:
    struct CommandEntry {
        unsigned first, last;
        CommandHandlerEx handler;
    };
    struct UpdateEntry {
        unsigned first, last;
        UpdateHandler handler;
    };
    std::vector<std::pair<MsgId, MessageHandler>> messages_;
    std::vector<CommandEntry> commands_;
    std::vector<UpdateEntry> updates_;
};

} // namespace ui
