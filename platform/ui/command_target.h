#pragma once
// Objects that take commands and update requests through a message map: windows, documents,
// the application.

#include "platform/ui/message_map.h"

namespace ui {

class CommandUpdate;

inline constexpr int CommandCode = 0; // a command to carry out
inline constexpr int UpdateCode = -1; // an update request with a CommandUpdate

// Asked instead of running anything: is there a handler for the command?
struct HandlerQuery {
    bool found = false;
};

class CommandTarget {
public:
    virtual ~CommandTarget() = default;

    // Routes a command (code 0) or an update request (code -1) to this object's map; with a query
    // nothing runs and the query says whether a handler exists. True when handled.
    virtual bool OnCmdMsg(unsigned id, int code, CommandUpdate* update, HandlerQuery* query) {
        return map_.dispatchCommand(id, code, update, query);
    }

    MessageMap& messageMap() { return map_; }
    const MessageMap& messageMap() const { return map_; }

private:
    MessageMap map_;
};

} // namespace ui
