// Keeps one shared stack of GUI clip records for a GUI pass, together with a GUI matrix and its
// inverse. Begin seeds the stack with a huge root record whose content origin is screen (0, 0),
// and each Push clips a new rectangle to its parent. Begin, Push, Pop and SetMatrix then call
// Apply, which rewrites the event's mouse position and delta into the top record's space and, on
// repaint, loads a projection that draws that space into the record's screen rectangle. End
// expects only the root to be left. Clip and Unclip convert points through the matrix and the top
// record's rect plus scroll offset.
#define OXBEL_LOG_FILE "Runtime/GUI/GUIClip"
#include "Runtime/GUI/GUIClipState.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "Runtime/Camera/CameraUtil.h"
#include "Runtime/GUI/GUIDrawingState.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Math/Quaternionf.h"
#include "Runtime/Math/Vector3f.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kEventScrollWheel = 6;
const int kEventRepaint = 7;
const int kEventIgnore = 11;
const int kEventUsed = 12;

// Errors go to the log with the given number as their source line.
void Report(const std::string& message, int line)
{
    ReportLogMessage(message.c_str(), 0, OXBEL_LOG_FILE, line, kLogModeError);
}

// floor(v + 0.5) as an integer.
float RoundPixel(float value)
{
    return std::floor(value + 0.5F);
}

Vector2f TransformPoint(const Matrix4x4f& matrix, const Vector2f& point)
{
    const float x = point.x, y = point.y;
    const float w = matrix.Get(3, 0) * x + matrix.Get(3, 1) * y + matrix.Get(3, 3);
    const Vector3f p = matrix.MultiplyPoint3(Vector3f(x, y, 0));
    // A w of 0 would divide by zero and a w of 1 changes nothing, so both skip the division.
    return w != 0.0F && w != 1.0F ? Vector2f(p.x / w, p.y / w) : Vector2f(p.x, p.y);
}
} // namespace

GUIClipState& GetGUIClipState()
{
    // One instance for the process, created on first use.
    static GUIClipState state;
    return state;
}

GUIClipState::GUIClipState()
{
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
}

void GUIClipState::Begin(InputEvent& event, int type)
{
    m_AbsoluteMousePosition = Vector2f(event.mousePositionX, event.mousePositionY);
    // The previous position is rebuilt from the delta so Apply can recompute the delta in clip
    // space.
    m_AbsoluteLastMousePosition = Vector2f(event.mousePositionX - event.deltaX, event.mousePositionY - event.deltaY);
    m_Clips.clear();
    m_Matrix.SetIdentity();
    m_InverseMatrix.SetIdentity();
    // The root rect runs from -10000 to 30000 on both axes. Its scroll offset of 10000 puts the
    // content origin, rect plus scroll offset, at (0, 0), so a rect pushed onto it reads as screen
    // coordinates.
    m_Clips.push_back({Rectf(-10000, -10000, 40000, 40000), Vector2f(10000, 10000), Vector2f(0, 0)});
    Apply(event, type);
}

void GUIClipState::Push(InputEvent& event, int type, const Rectf& screenRect, Vector2f scrollOffset,
                        const Vector2f& renderOffset, bool resetOffset)
{
    if (m_Clips.empty())
    {
        Report("GUIClip pushing empty stack not allowed.", 46);
        return;
    }
    const GUIClipRecord& parent = m_Clips.back();
    // Where the parent's content starts on screen; screenRect is relative to it.
    const float originX = parent.rect.x + parent.scrollOffset.x, originY = parent.rect.y + parent.scrollOffset.y;
    float x0 = screenRect.x + originX, x1 = screenRect.x + screenRect.width + originX;
    float y0 = screenRect.y + originY, y1 = screenRect.y + screenRect.height + originY;
    // What the parent's left or top edge cuts off moves into the scroll offset: content keeps its place.
    if (x0 < parent.rect.x)
    {
        // Example: with parent (0, 0, 100, 100), no scroll, pushing (-20, 10, 50, 50) cuts x0 from
        // -20 to 0 and makes the scroll offset -20, so the content origin stays at -20. x1 becomes
        // 30, giving the rect (0, 10, 30, 50).
        scrollOffset.x += x0 - parent.rect.x;
        x0 = parent.rect.x;
    }
    if (y0 < parent.rect.y)
    {
        scrollOffset.y += y0 - parent.rect.y;
        y0 = parent.rect.y;
    }
    // The far edges are clipped to the parent and never pass the near edges, so width and height
    // are never negative.
    x1 = std::max(std::min(x1, parent.rect.x + parent.rect.width), x0);
    y1 = std::max(std::min(y1, parent.rect.y + parent.rect.height), y0);
    GUIClipRecord record{Rectf(x0, y0, x1 - x0, y1 - y0), scrollOffset, parent.renderOffset};
    // Only resetOffset moves the render offset to this record's content origin plus renderOffset;
    // otherwise the parent's is inherited.
    if (resetOffset)
        record.renderOffset = Vector2f(x0 + scrollOffset.x + renderOffset.x, y0 + scrollOffset.y + renderOffset.y);
    m_Clips.push_back(record);
    Apply(event, type);
}

void GUIClipState::Pop(InputEvent& event, int type)
{
    // The root record is never popped here.
    if (m_Clips.size() <= 1)
    {
        Report("Invalid GUIClip stack popping", 118);
        return;
    }
    m_Clips.pop_back();
    Apply(event, type);
}

void GUIClipState::End(int type)
{
    // Only the root is left, so the pass was balanced.
    if (m_Clips.size() == 1)
    {
        m_Clips.pop_back();
        return;
    }
    // Ignored or used events end the pass early, so an imbalance is expected and not reported for
    // them.
    const bool unfinished = type == kEventIgnore || type == kEventUsed;
    if (m_Clips.empty())
    {
        if (!unfinished)
            Report("GUI Error: You are popping more GUIClips than you are pushing. Make sure they are balanced (type:" +
                       std::to_string(type) + ")",
                   437);
        return;
    }
    if (!unfinished)
        Report("GUI Error: You are pushing more GUIClips than you are popping. Make sure they are balanced (type:" +
                   std::to_string(type) + ")",
               433);
    m_Clips.pop_back();
}

void GUIClipState::EndThroughException()
{
    // Drops every record without checks, for a pass that unwinds through an exception.
    m_Clips.clear();
}

void GUIClipState::SetMatrix(InputEvent& event, int type, const Matrix4x4f& matrix)
{
    Matrix4x4f inverse = matrix;
    // A singular matrix is refused, and the previous matrix and inverse stay in force.
    if (!inverse.Invert())
    {
        Report("Ignoring invalid matrix assinged to GUI.matrix - the matrix needs to be invertible. Did you scale by 0 "
               "on Z-axis?",
               226);
        return;
    }
    m_Matrix = matrix;
    m_InverseMatrix = inverse;
    // Before Begin the stack is empty and there is nothing to apply.
    if (!m_Clips.empty())
        Apply(event, type);
}

Vector2f GUIClipState::Clip(const Vector2f& screenPoint) const
{
    if (m_Clips.empty())
        return Vector2f(0, 0);
    const GUIClipRecord& top = m_Clips.back();
    const Vector2f t = TransformPoint(m_InverseMatrix, screenPoint);
    // Screen to clip space: through the inverse matrix, then relative to the top record's content
    // origin; Unclip does the reverse.
    return Vector2f(t.x - top.scrollOffset.x - top.rect.x, t.y - top.scrollOffset.y - top.rect.y);
}

Vector2f GUIClipState::Unclip(const Vector2f& clipPoint) const
{
    if (m_Clips.empty())
        return Vector2f(0, 0);
    const GUIClipRecord& top = m_Clips.back();
    const Vector2f t = TransformPoint(m_Matrix, clipPoint);
    return Vector2f(t.x + top.scrollOffset.x + top.rect.x, t.y + top.scrollOffset.y + top.rect.y);
}

Rectf GUIClipState::Unclip(const Rectf& clipRect) const
{
    if (m_Clips.empty())
        return Rectf(0, 0, 0, 0);
    const GUIClipRecord& top = m_Clips.back();
    // Rects move by the content origin only; the matrix is not applied to them.
    return Rectf(clipRect.x + top.scrollOffset.x + top.rect.x, clipRect.y + top.scrollOffset.y + top.rect.y,
                 clipRect.width, clipRect.height);
}

void GUIClipState::Apply(InputEvent& event, int type)
{
    if (m_Clips.empty())
        return;
    const GUIClipRecord& top = m_Clips.back();
    const Vector2f mouse = Clip(m_AbsoluteMousePosition);
    event.mousePositionX = mouse.x;
    event.mousePositionY = mouse.y;
    const Vector2f absolute = TransformPoint(m_InverseMatrix, m_AbsoluteMousePosition);
    // Enabled when the mouse, taken back through the inverse matrix, lies inside the top rect; the
    // right and bottom edges are excluded.
    m_Enabled = absolute.x >= top.rect.x && absolute.x < top.rect.x + top.rect.width && absolute.y >= top.rect.y &&
                absolute.y < top.rect.y + top.rect.height;
    // Scroll-wheel events keep their delta as it is.
    if (type != kEventScrollWheel)
    {
        const Vector2f last = Clip(m_AbsoluteLastMousePosition);
        event.deltaX = mouse.x - last.x;
        event.deltaY = mouse.y - last.y;
    }
    // The part of the content in view, in the top record's own space: its top-left corner is minus
    // the scroll offset.
    m_VisibleRect = Rectf(-top.scrollOffset.x, -top.scrollOffset.y, top.rect.width, top.rect.height);
    if (type == kEventRepaint)
        LoadRenderingTransform();
}

// Clip space to screen pixels, y down: a point p of the top clip space lands at matrix x (p + scroll offset +
// rounded origin).
void GUIClipState::LoadRenderingTransform()
{
    const GUIClipRecord& top = m_Clips.back();
    const float screenWidth = static_cast<float>(GetScreenManager().GetWidth());
    const float screenHeight = static_cast<float>(GetScreenManager().GetHeight());
    // The clip rect is set even when there is no device or screen to draw to.
    SetGUIClipRect(m_VisibleRect);
    if (!IsGfxDevice() || screenWidth <= 0 || screenHeight <= 0)
        return;
    GfxDevice& device = GetGfxDevice();
    const float width = std::max(top.rect.width, 0.0F), height = std::max(top.rect.height, 0.0F);
    const float originX = RoundPixel(top.rect.x - top.renderOffset.x);
    const float originY = RoundPixel(top.rect.y - top.renderOffset.y);
    // An empty rectangle has no pixels: nothing drawn in it may reach the screen, and nothing divides by zero.
    const float scaleX = std::trunc(width + 0.5F) / screenWidth, scaleY = std::trunc(height + 0.5F) / screenHeight;
    SetGLViewport(Rectf(0, 0, screenWidth, screenHeight));
    if (scaleX <= 0 || scaleY <= 0)
    {
        Matrix4x4f nowhere;
        nowhere.SetOrtho(-2, -1, -2, -1, -1, 100);
        device.SetProjectionMatrix(nowhere);
        device.SetViewMatrix(Matrix4x4f::identity);
        return;
    }
    const Vector2f origin = TransformPoint(m_Matrix, Vector2f(originX, originY));
    Matrix4x4f trs;
    trs.SetTRS(Vector3f(origin.x * scaleX, origin.y * scaleY, 0), Quaternionf::identity(), Vector3f(scaleX, scaleY, 1));
    const Vector2f corner = TransformPoint(m_Matrix, Vector2f(-top.scrollOffset.x, -top.scrollOffset.y));
    const float left = corner.x * scaleX, upper = corner.y * scaleY;
    const float right = left + std::floor(top.rect.width + 0.5F), lower = upper + std::floor(top.rect.height + 0.5F);
    Matrix4x4f ortho;
    ortho.SetOrtho(left, right, lower, upper, -1, 100);
    // Points go through the GUI matrix first, then the scale and the move to the rounded origin,
    // and finally the orthographic view of the content.
    const Matrix4x4f projection = ortho * (trs * m_Matrix);
    device.SetProjectionMatrix(projection);
    device.SetViewMatrix(Matrix4x4f::identity);
}
