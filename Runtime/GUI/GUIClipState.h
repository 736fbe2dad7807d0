#pragma once
#include <vector>

#include "Runtime/Math/Matrix4x4f.h"
#include "Runtime/Math/Rectf.h"
#include "Runtime/Math/Vector2f.h"

struct InputEvent;

// One open rectangle of a GUI pass: its screen rectangle (already cut to its parent's), the offset from its
// origin to its clip space's origin, and the offset the rendering transform takes off.
struct GUIClipRecord
{
    Rectf rect;
    Vector2f scrollOffset;
    Vector2f renderOffset;
};

// The clip stack of the GUI pass that runs: nested groups, scroll views and windows, the GUI matrix, and the
// current event's mouse re-expressed in the innermost clip space. On the repaint event it also loads the
// projection that maps clip space to screen pixels and hands the visible rectangle to the clip texture. One per
// process (GetGUIClipState); main thread only. The event passed in is the current GUI event, changed in place.
class GUIClipState
{
public:
    GUIClipState();

    void Begin(InputEvent& event, int type);
    void Push(InputEvent& event, int type, const Rectf& screenRect, Vector2f scrollOffset, const Vector2f& renderOffset,
              bool resetOffset);
    void Pop(InputEvent& event, int type);
    void End(int type);
    void EndThroughException();
    void SetMatrix(InputEvent& event, int type, const Matrix4x4f& matrix);
    const Matrix4x4f& GetMatrix() const { return m_Matrix; }

    // Screen point to the innermost clip space, and back; (0, 0) with an empty stack.
    Vector2f Clip(const Vector2f& screenPoint) const;
    Vector2f Unclip(const Vector2f& clipPoint) const;
    // A clip-space rectangle moved to the screen (the matrix is not applied).
    Rectf Unclip(const Rectf& clipRect) const;
    const Vector2f& GetAbsoluteMousePosition() const { return m_AbsoluteMousePosition; }
    bool GetEnabled() const { return m_Enabled; }
    const Rectf& GetVisibleRect() const { return m_VisibleRect; }
    int GetDepth() const { return static_cast<int>(m_Clips.size()); }
    const GUIClipRecord& GetTop() const { return m_Clips.back(); }

private:
    void Apply(InputEvent& event, int type);
    void LoadRenderingTransform();

    std::vector<GUIClipRecord> m_Clips;
    Matrix4x4f m_Matrix;
    Matrix4x4f m_InverseMatrix;
    Vector2f m_AbsoluteMousePosition;
    Vector2f m_AbsoluteLastMousePosition;
    Rectf m_VisibleRect;
    bool m_Enabled = false;
};

GUIClipState& GetGUIClipState();
