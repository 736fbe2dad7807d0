#pragma once

class Animation;
class AnimationState;
struct AnimationEvent;

// Calls the event's function on every script component of the animation's game object that has it, with the
// argument its one parameter asks for (none, int, float, string, enum, an engine object or the event). A
// function taking the event gets a managed AnimationEvent that borrows the clip's record, with the firing state
// set, for the length of the call; afterwards the wrapper reaches no record. A function of another signature is
// reported and skipped. Nothing is called while the game object is inactive. Answers false when a called
// function destroyed the Animation component (its states are gone with it, so the caller must return at once
// without touching them). Main thread only.
bool FireAnimationEvent(AnimationEvent& event, AnimationState& state, Animation& animation);
