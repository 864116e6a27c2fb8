// The message queue of the calling thread: posted messages in arrival order,
// messages sent by the system while no window function was running (delivered
// by the next PeekMessageA before it looks at posted messages), and the quit
// request, which is retrieved only once no posted message is left.
#pragma once

#include <windows.h>

#include <deque>

namespace platform::win32 {

class MessageQueue {
public:
    static MessageQueue& ForThisThread();

    void Post(const MSG& message);
    void PostQuit(int exitCode);
    void DeferSend(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

    // Calls the window procedure for every deferred message whose window still
    // exists, including messages deferred while doing so.
    void DeliverDeferred();
    // The first posted message that passes the filter (null window: any;
    // min = max = 0: any message), then the quit request. Removes it when asked.
    bool Take(MSG& out, HWND window, UINT filterMin, UINT filterMax, bool remove);
    // True when `message` for `window` is waiting among the posted messages.
    bool HasPosted(HWND window, UINT message) const;
    // True when a posted message or the quit request waits, whatever filter
    // would take it.
    bool HasAny() const { return !posted_.empty() || quitPosted_; }
    void Clear();

private:
    std::deque<MSG> posted_;
    std::deque<MSG> deferred_;
    bool quitPosted_ = false;
    int quitCode_ = 0;
};

}  // namespace platform::win32
