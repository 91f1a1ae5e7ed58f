#pragma once
// The start page's view, as the recent-file list sees it: its list of recent documents follows
// every addition and removal. The start page itself is not built yet, so none is ever open.

class CStartPageView {
public:
    virtual ~CStartPageView() = default;

    // The open start page; null when none is open.
    static CStartPageView* FindStartPageView() { return s_open; }

    virtual void OnRecentFileAdded(int index) = 0;
    virtual void OnRecentFileRemoved(int index) = 0;

protected:
    // The start page registers itself while it shows.
    static void SetOpenStartPageView(CStartPageView* view) { s_open = view; }

private:
    static inline CStartPageView* s_open = nullptr;
};
