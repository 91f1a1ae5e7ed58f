/*
 * Parks each request in a process-wide map under a fresh number and posts only that number; Poke
 * later trades it back for the request.
 */
#include "kernel_api/documents/delayed_action_param.h"

#include "platform/ui/window.h"

#include <map>

namespace {

struct PostedRequests {
    ui::WParam next = 1;
    std::map<ui::WParam, DelayedActionParam> waiting;
};

PostedRequests& Posted() {
    static PostedRequests posted;
    return posted;
}

} // namespace

void DelayedActionParam::Post(ui::Window& mainWindow, const DelayedActionParam& request) {
    PostedRequests& posted = Posted();
    const ui::WParam number = posted.next++;
    // Stored before posting, so the request is there whenever the message is handled.
    posted.waiting.emplace(number, request);
    mainWindow.post(kDelayedActionMessage, number, 0);
}

std::optional<DelayedActionParam> DelayedActionParam::Poke(ui::WParam number) {
    PostedRequests& posted = Posted();
    const auto it = posted.waiting.find(number);
    if (it == posted.waiting.end())
        return std::nullopt;
    // Copied out first, because erasing destroys the stored request.
    DelayedActionParam request = it->second;
    posted.waiting.erase(it);
    return request;
}
