#include "Platform/AppKit/AppToolbar.h"

bool AppToolbar::PressDone()
{
    for (const AppBarItem& item : m_Items)
        if (item.kind == AppBarItem::kDoneButton)
        {
            // The action may change the items; run a copy.
            std::function<void()> action = item.action;
            if (action)
                action();
            return true;
        }
    return false;
}
