/*
 * Keeps handlers in the order they were registered and finds the one for a message, command or
 * update request by a linear search, so the earlier entry wins where two overlap. Commands and
 * updates match an inclusive id range, messages one exact number.
 */
#include "platform/ui/message_map.h"

#include "platform/ui/command_target.h"
#include "platform/ui/command_update.h"

namespace ui {

void MessageMap::onMessage(MsgId id, MessageHandler handler) {
    messages_.emplace_back(id, std::move(handler));
}

void MessageMap::onCommand(unsigned first, unsigned last, CommandHandler handler) {
    commands_.push_back({first, last, [h = std::move(handler)](unsigned id) {
                             h(id);
                             return true;
                         }});
}

void MessageMap::onCommandEx(unsigned first, unsigned last, CommandHandlerEx handler) {
    commands_.push_back({first, last, std::move(handler)});
}

void MessageMap::onUpdate(unsigned first, unsigned last, UpdateHandler handler) {
    updates_.push_back({first, last, std::move(handler)});
}

// The pointer leads into messages_, so a later onMessage may invalidate it.
const MessageMap::MessageHandler* MessageMap::findMessage(MsgId id) const {
    for (const auto& [msgId, handler] : messages_)
        if (msgId == id)
            return &handler;
    return nullptr;
}

bool MessageMap::dispatchCommand(unsigned id, int code, CommandUpdate* update, HandlerQuery* query) const {
    if (code == UpdateCode) {
        for (const auto& e : updates_)
            if (id >= e.first && id <= e.last) {
                // A query only asks whether a handler exists: it is marked found and nothing runs.
                if (query)
                    query->found = true;
                else if (update)
                    e.handler(*update);
                return true;
            }
        return false;
    }
    if (code != CommandCode)
        return false;
    for (const auto& e : commands_)
        if (id >= e.first && id <= e.last) {
            if (query) {
                query->found = true;
                return true;
            }
            // A handler that declines passes the id on to the next entry whose range covers it.
            if (e.handler(id))
                return true;
        }
    return false;
}

} // namespace ui
