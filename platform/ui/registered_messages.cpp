/*
 * Gives out message numbers in sequence, each remembered under its case-folded name; an empty name
 * gets 0, and names already known still answer once the range is used up.
 */
#include "platform/ui/registered_messages.h"

#include <map>

namespace ui {

MsgId registerMessage(const QString& name) {
    static std::map<QString, MsgId> numbers;
    static MsgId next = msg::RegisteredFirst;
    const QString key = name.toCaseFolded();
    if (auto it = numbers.find(key); it != numbers.end())
        return it->second;
    if (key.isEmpty() || next > msg::RegisteredLast)
        return 0;
    numbers.emplace(key, next);
    return next++;
}

} // namespace ui
