#pragma once

// What the player loop asks of the animation system. The animation manager implements it and installs itself
// with SetAnimationManagerHooks; with nothing installed the player skips the call. Main thread only.
class AnimationManagerHooks
{
public:
    virtual ~AnimationManagerHooks() = default;
    // Updates the animations to the current time: the animate-physics list while the time manager is inside a
    // fixed step, the normal list otherwise.
    virtual void Update() = 0;
};

inline AnimationManagerHooks*& AnimationManagerHooksSlot()
{
    static AnimationManagerHooks* hooks = nullptr;
    return hooks;
}
inline AnimationManagerHooks* GetAnimationManagerHooks()
{
    return AnimationManagerHooksSlot();
}
inline void SetAnimationManagerHooks(AnimationManagerHooks* hooks)
{
    AnimationManagerHooksSlot() = hooks;
}
