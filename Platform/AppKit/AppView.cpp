/*
 * Keeps each view's non-owning links to its superview and subviews consistent on both sides.
 */
#include "Platform/AppKit/AppView.h"

#include <algorithm>

AppView::~AppView()
{
    RemoveFromSuperview();
    // Subviews can outlive their superview, so their back pointers are cleared rather than left
    // dangling.
    for (AppView* view : m_Subviews)
        view->m_Superview = nullptr;
}

void AppView::AddSubview(AppView* view)
{
    if (!view || view == this)
        return;
    // Detaching first means that re-adding a view moves it to the end of the list, the front,
    // without a duplicate.
    view->RemoveFromSuperview();
    m_Subviews.push_back(view);
    view->m_Superview = this;
}

void AppView::RemoveFromSuperview()
{
    if (!m_Superview)
        return;
    std::vector<AppView*>& siblings = m_Superview->m_Subviews;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    m_Superview = nullptr;
}

void AppView::BringSubviewToFront(AppView* view)
{
    auto found = std::find(m_Subviews.begin(), m_Subviews.end(), view);
    if (found == m_Subviews.end())
        return;
    m_Subviews.erase(found);
    m_Subviews.push_back(view);
}

bool AppView::IsDescendantOf(const AppView* view) const
{
    for (const AppView* current = this; current; current = current->m_Superview)
        if (current == view)
            return true;
    return false;
}
