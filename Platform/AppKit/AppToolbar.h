#pragma once
#include <functional>
#include <vector>

#include "Platform/AppKit/AppView.h"

// One item of a toolbar: a Done button with its action, or a control shown in the bar.
struct AppBarItem
{
    enum Kind
    {
        kDoneButton,
        kCustomView,
    };
    Kind kind = kDoneButton;
    AppView* view = nullptr;
    std::function<void()> action;
};

// A bar of buttons and controls above the on-screen keyboard. Main thread.
class AppToolbar : public AppView
{
public:
    explicit AppToolbar(const AppRect& frame) : AppView(frame) {}

    void SetItems(std::vector<AppBarItem> items) { m_Items = std::move(items); }
    const std::vector<AppBarItem>& GetItems() const { return m_Items; }
    // Taps the first Done button (the user, or a test); false when the bar has none.
    bool PressDone();

private:
    std::vector<AppBarItem> m_Items;
};
