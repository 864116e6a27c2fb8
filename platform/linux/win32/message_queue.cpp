#include "win32/message_queue.h"

#include "win32/window_registry.h"

namespace platform::win32 {

namespace {

bool PassesFilter(const MSG& message, HWND window, UINT filterMin, UINT filterMax)
{
    if (window && message.hwnd != window)
        return false;
    if (filterMin == 0 && filterMax == 0)
        return true;
    return message.message >= filterMin && message.message <= filterMax;
}

}  // namespace

MessageQueue& MessageQueue::ForThisThread()
{
    thread_local MessageQueue queue;
    return queue;
}

void MessageQueue::Post(const MSG& message)
{
    posted_.push_back(message);
}

void MessageQueue::PostQuit(int exitCode)
{
    quitPosted_ = true;
    quitCode_ = exitCode;
}

void MessageQueue::DeferSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam)
{
    MSG entry{};
    entry.hwnd = window;
    entry.message = message;
    entry.wParam = wParam;
    entry.lParam = lParam;
    entry.time = GetTickCount();
    deferred_.push_back(entry);
}

void MessageQueue::DeliverDeferred()
{
    while (!deferred_.empty()) {
        const MSG entry = deferred_.front();
        deferred_.pop_front();
        if (IsWindow(entry.hwnd))
            SendMessageA(entry.hwnd, entry.message, entry.wParam, entry.lParam);
    }
}

bool MessageQueue::Take(MSG& out, HWND window, UINT filterMin, UINT filterMax, bool remove)
{
    for (auto it = posted_.begin(); it != posted_.end(); ++it) {
        if (!PassesFilter(*it, window, filterMin, filterMax))
            continue;
        out = *it;
        if (remove)
            posted_.erase(it);
        return true;
    }
    if (!quitPosted_)
        return false;
    // WM_QUIT belongs to no window and passes every filter.
    out = MSG{};
    out.message = WM_QUIT;
    out.wParam = static_cast<WPARAM>(quitCode_);
    out.time = GetTickCount();
    if (remove)
        quitPosted_ = false;
    return true;
}

bool MessageQueue::HasPosted(HWND window, UINT message) const
{
    for (const MSG& entry : posted_) {
        if (entry.hwnd == window && entry.message == message)
            return true;
    }
    return false;
}

void MessageQueue::Clear()
{
    posted_.clear();
    deferred_.clear();
    quitPosted_ = false;
    quitCode_ = 0;
}

}  // namespace platform::win32
