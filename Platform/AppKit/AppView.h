#pragma once
#include <vector>

#include "Platform/AppKit/AppRect.h"

// A rectangle of the window's view tree: frame in its superview's points, hidden flag, subviews in back to
// front order. A view does not own its subviews; whoever created a view keeps it alive and removes it from
// its superview before deleting it (the destructor detaches it as a safety net). Main thread.
class AppView
{
public:
    AppView() = default;
    explicit AppView(const AppRect& frame) : m_Frame(frame) {}
    virtual ~AppView();
    AppView(const AppView&) = delete;
    AppView& operator=(const AppView&) = delete;

    const AppRect& GetFrame() const { return m_Frame; }
    void SetFrame(const AppRect& frame) { m_Frame = frame; }
    bool IsHidden() const { return m_IsHidden; }
    void SetHidden(bool hidden) { m_IsHidden = hidden; }
    bool GetAutoresizesSubviews() const { return m_AutoresizesSubviews; }
    void SetAutoresizesSubviews(bool resizes) { m_AutoresizesSubviews = resizes; }

    // Adding a view that has another superview moves it; adding it again brings it to the front.
    void AddSubview(AppView* view);
    void RemoveFromSuperview();
    void BringSubviewToFront(AppView* view);
    AppView* GetSuperview() const { return m_Superview; }
    const std::vector<AppView*>& GetSubviews() const { return m_Subviews; }
    bool IsDescendantOf(const AppView* view) const;

private:
    AppRect m_Frame;
    bool m_IsHidden = false;
    bool m_AutoresizesSubviews = false;
    AppView* m_Superview = nullptr;
    std::vector<AppView*> m_Subviews;
};
