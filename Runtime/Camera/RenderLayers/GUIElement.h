#pragma once
#include "Runtime/GameCode/Behaviour.h"
#include "Runtime/Math/Vector3f.h"

struct Rectf;

// Base of the screen-space elements (GUIText, GUITexture): while enabled on an active game object an element is
// in the list that RenderGUIElements draws over the cameras' picture, placed by its transform (x and y in
// viewport fractions from the bottom left, z orders them: larger z in front). Owned by its game object; main
// thread only.
class GUIElement : public Behaviour
{
    OXBEL_DECLARE_CLASS(GUIElement, Behaviour)
    GUIElement(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode) {}

    void AddToManager() override;
    void RemoveFromManager() override;

    // Draws the element on a screen of the given pixel size; GUI coordinates (y down) are set up by the caller.
    virtual void RenderGUIElement(float screenWidth, float screenHeight) = 0;
    // The transform's position: x and y in viewport fractions, z the drawing order.
    Vector3f GetScreenPlacement() const;

    // Draws every listed element, back to front, in a GUI projection over the whole screen.
    static void RenderGUIElements();
    static int GetElementCount();
};

// True when rect.x <= x < rect.x + rect.width and rect.y <= y < rect.y + rect.height: the minimum edges are
// inside, the maximum edges outside.
bool RectContains(const Rectf& rect, float x, float y);
