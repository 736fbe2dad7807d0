#pragma once
#include "Runtime/GameCode/Behaviour.h"

// What a camera draws in screen space around its scene: a step before the camera draws, and one after.
class CameraRenderable
{
public:
    virtual ~CameraRenderable() = default;
    virtual void PreRenderStep() = 0;
    virtual void RenderStep() = 0;
};

// Base of the behaviours that draw in screen space after the camera on the same game object has drawn the scene
// (lens flares): while enabled on an active game object it is in that camera's list of layers. A layer on a game
// object without a camera, or whose camera came later, is in no list until it is enabled again. Owned by its game
// object; main thread only.
class RenderLayer : public Behaviour, public CameraRenderable
{
    OXBEL_DECLARE_CLASS(RenderLayer, Behaviour)
    RenderLayer(BaseAllocator* allocator, ObjectCreationMode mode) : Behaviour(allocator, mode) {}

    void AddToManager() override;
    void RemoveFromManager() override;
};
