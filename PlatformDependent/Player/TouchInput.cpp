/*
 * Follows up to 16 touches in slots that platform touch events fill and UpdateTouches ages once
 * per frame, keeps the accelerometer samples of the current frame, and drives an emulated mouse
 * from the touches. ProcessTouchEvents stamps every slot it writes with the input frame counter,
 * merging several events of one frame into one phase and summed deltas. UpdateTouches then turns
 * unwritten live slots stationary or into their held-back end, advances the counter and runs the
 * mouse emulation. Queries read the slots stamped with the counter minus one, the frame just
 * closed. All state is file-level and shared by these functions.
 */
#include "PlatformDependent/Player/TouchInput.h"

#include "Platform/AppKit/AppDevice.h"
#include "Platform/AppKit/AppTouch.h"
#include "PlatformDependent/Player/InputTargets.h"
#include "PlatformDependent/Player/ScreenScale.h"
#include "Runtime/Input/InputEvent.h"
#include "Runtime/Misc/ScreenManager.h"
#include "Runtime/Utilities/LogAssert.h"

namespace
{
const int kTouchSlotCount = 16;
const int kMouse0 = 323;

// identity ties a slot to one platform touch across events, and frameStamp, compared with the
// counter, tells this frame's data from older data.
struct TouchSlot
{
    Touch touch;
    uintptr_t identity = 0; // the platform touch followed; 0 when the slot is free
    uint32_t frameStamp = 0;
    float lastTimestamp = 0.0F;
    int32_t pendingEnd = 0; // 0, or an end held back for one frame
};

TouchSlot gSlots[kTouchSlotCount];
// Starts at 1 so that slots reset with stamp 0 always count as older than the current frame.
uint32_t gInputFrame = 1;

float gAcceleration[3] = {0.0F, 0.0F, 0.0F};
std::vector<AccelerationEvent> gAccelerationEvents;
double gLastSampleTime = 0.0;
uint32_t gLastSampleFrame = 0;

// Emulation memory between frames: the active count for detecting releases, the last average
// position for the mouse delta, and the button states last sent to the GUI.
unsigned gPreviousActiveCount = 0;
float gPreviousAverage[2] = {0.0F, 0.0F};
bool gReportedButtons[2] = {false, false};

MouseInputTarget* gMouseTarget = nullptr;
GUIEventTarget* gGUITarget = nullptr;

bool IsOver(int32_t phase)
{
    return phase == kTouchEnded || phase == kTouchCancelled;
}
} // namespace

// fingerId is written only here, so it stays the slot's index; the cancelled phase makes a reset
// slot count as over.
void ResetTouches()
{
    for (int i = 0; i < kTouchSlotCount; ++i)
    {
        gSlots[i].touch.fingerId = i;
        gSlots[i].identity = 0;
        gSlots[i].frameStamp = 0;
        gSlots[i].touch.phase = kTouchCancelled;
        gSlots[i].pendingEnd = 0;
    }
}

// Clearing the last sample time makes the first accelerometer sample after start have delta time
// 0.
void InputInit()
{
    gInputFrame = 1;
    ResetTouches();
    ClearAccelerationState();
    gLastSampleTime = 0.0;
    gPreviousActiveCount = 0;
    gPreviousAverage[0] = gPreviousAverage[1] = 0.0F;
    gReportedButtons[0] = gReportedButtons[1] = false;
}

void InputShutdown()
{
    ResetTouches();
    ClearAccelerationState();
    StopDeviceOrientationNotifications();
}

// Orientation 1 flips y against the height, 2 mirrors x against the width, 3 swaps the axes, and
// any other value both swaps and mirrors. Example: 480 high, orientation 1, point (10, 30) becomes
// (10, 450).
void ViewPointToScreenPoint(float x, float y, float& screenX, float& screenY)
{
    ScreenManager& screen = GetScreenManager();
    float width = static_cast<float>(screen.GetWidth());
    float height = static_cast<float>(screen.GetHeight());
    switch (screen.GetScreenOrientation())
    {
    case 1:
        screenX = x;
        screenY = height - y;
        break;
    case 2:
        screenX = width - x;
        screenY = y;
        break;
    case 3:
        screenX = y;
        screenY = x;
        break;
    default:
        screenX = width - y;
        screenY = height - x;
        break;
    }
}

// First looks for the slot already following this touch, skipping one with an end held back or one
// that ended in this very frame, so a reused platform identity gets a fresh slot instead of
// overwriting an end scripts have not yet seen. Otherwise claims the first free slot; null when
// all 16 are taken, and the touch is then dropped.
static TouchSlot* FindSlot(uintptr_t identity, uint32_t frame)
{
    for (TouchSlot& slot : gSlots)
        if (slot.identity == identity && slot.pendingEnd == 0 && (frame > slot.frameStamp || !IsOver(slot.touch.phase)))
            return &slot;
    for (TouchSlot& slot : gSlots)
        if (slot.identity == 0)
        {
            slot.identity = identity;
            return &slot;
        }
    return nullptr;
}

// Clears the per-frame sums before the first event of a frame, and drops any held-back end.
static void StartFrameData(TouchSlot& slot, int32_t phase)
{
    slot.touch.tapCount = 0;
    slot.touch.deltaPositionX = slot.touch.deltaPositionY = 0.0F;
    slot.touch.deltaTime = 0.0F;
    slot.touch.phase = phase;
    slot.pendingEnd = 0;
}

// For a later event of the same frame: an end replaces moved or stationary, moved replaces
// stationary, and a move after a begin leaves began so the begin is still seen.
static void MergePhase(TouchSlot& slot, int32_t phase)
{
    if (IsOver(phase) && slot.touch.phase == kTouchBegan)
        slot.pendingEnd = phase; // an end in the frame of its begin shows one frame later
    else if (IsOver(phase))
        slot.touch.phase = phase;
    else if (phase == kTouchMoved && slot.touch.phase == kTouchStationary)
        slot.touch.phase = kTouchMoved;
}

// A began event takes its own timestamp as the last one, so its delta time is 0. Within one frame
// the deltas add up, e.g. two moves of 5 px give a delta of 10, and deltaTime sums the gaps with
// negative gaps counted as 0; the tap count is the latest event's.
static void ApplyTouch(TouchSlot& slot, const AppTouch& touch, uint32_t frame)
{
    int32_t phase = touch.phase;
    if (phase == kTouchBegan)
    {
        slot.lastTimestamp = static_cast<float>(touch.timestamp);
        StartFrameData(slot, phase);
    }
    else if (frame > slot.frameStamp)
        StartFrameData(slot, phase);
    else
        MergePhase(slot, phase);

    // Current and previous points go through the same scale and orientation, so the delta is in
    // screen pixels.
    float scale = GetScreenScale();
    float x, y, previousX, previousY;
    ViewPointToScreenPoint(touch.x * scale, touch.y * scale, x, y);
    ViewPointToScreenPoint(touch.previousX * scale, touch.previousY * scale, previousX, previousY);
    slot.touch.positionX = x;
    slot.touch.positionY = y;
    slot.touch.deltaPositionX += x - previousX;
    slot.touch.deltaPositionY += y - previousY;
    slot.touch.tapCount = touch.tapCount;
    float elapsed = static_cast<float>(touch.timestamp - static_cast<double>(slot.lastTimestamp));
    slot.touch.deltaTime += elapsed < 0.0F ? 0.0F : elapsed;
    slot.frameStamp = frame;
    slot.lastTimestamp = static_cast<float>(touch.timestamp);
    if (slot.touch.deltaTime < 0.0F)
        slot.touch.deltaTime = 0.0F;
    if (slot.lastTimestamp < 0.0F)
        slot.lastTimestamp = 0.0F;
}

static bool Contains(const std::vector<AppTouch>& touches, uintptr_t identity)
{
    for (const AppTouch& touch : touches)
        if (touch.identity == identity)
            return true;
    return false;
}

void ProcessTouchEvents(const AppTouchEvent& event)
{
    uint32_t frame = gInputFrame;
    // Touches that ended in an earlier frame free their slot on the first event after it.
    for (TouchSlot& slot : gSlots)
        if (frame > slot.frameStamp && (slot.identity == 0 || IsOver(slot.touch.phase)))
            slot.identity = 0;

    for (const AppTouch& touch : event.changed)
    {
        // Identity 0 marks a free slot, so a touch with that identity cannot be followed.
        if (touch.identity == 0)
            continue;
        if (TouchSlot* slot = FindSlot(touch.identity, frame))
            ApplyTouch(*slot, touch, frame);
    }

    // A followed, unended slot missing from the event's full touch list is cancelled and logged as
    // an error; a slot with a held-back end is left, its touch being already gone.
    for (TouchSlot& slot : gSlots)
    {
        if (slot.identity == 0 || IsOver(slot.touch.phase) || slot.pendingEnd != 0 ||
            Contains(event.all, slot.identity))
            continue;
        slot.touch.phase = kTouchCancelled;
        ReportLogMessage("Stale touch detected!", 0, "PlatformDependent/iPhonePlayer/iPhoneInputImpl", 237,
                         kLogModeError);
    }
}

// Slots written this frame, free or already over are left alone; the rest take their held-back end
// or turn stationary with zero movement, and are stamped so they show in this frame. Example: a
// touch that began and ended during frame 5 reads began after frame 5's update and ended after
// frame 6's. An ended slot keeps its old stamp, so it drops out of the count one frame after its
// end.
void UpdateTouches()
{
    uint32_t frame = gInputFrame;
    for (TouchSlot& slot : gSlots)
    {
        if (slot.frameStamp >= frame || slot.identity == 0 || IsOver(slot.touch.phase))
            continue;
        if (slot.pendingEnd == kTouchEnded || slot.pendingEnd == kTouchCancelled)
        {
            slot.touch.phase = slot.pendingEnd;
            slot.pendingEnd = 0;
        }
        else
            slot.touch.phase = kTouchStationary; // tap count and delta time stay
        slot.touch.deltaPositionX = slot.touch.deltaPositionY = 0.0F;
        slot.frameStamp = frame;
    }
    gInputFrame = frame + 1;
    EmulateMouseWithTouches();
}

unsigned GetTouchCount()
{
    unsigned count = 0;
    for (const TouchSlot& slot : gSlots)
        if (slot.identity != 0 && slot.frameStamp == gInputFrame - 1)
            ++count;
    return count;
}

// Walks the same slots in slot order as GetTouchCount, so indices match it; only fingerId stays
// with a finger across frames.
bool GetTouch(unsigned index, Touch& touch)
{
    unsigned seen = 0;
    for (const TouchSlot& slot : gSlots)
    {
        if (slot.identity == 0 || slot.frameStamp != gInputFrame - 1)
            continue;
        if (seen++ == index)
        {
            touch = slot.touch;
            return true;
        }
    }
    return false;
}

unsigned CountActiveTouches()
{
    unsigned count = 0;
    for (const TouchSlot& slot : gSlots)
        if (slot.identity != 0 && !IsOver(slot.touch.phase))
            ++count;
    return count;
}

// The first sample of a new input frame clears the list, so it holds only this frame's samples,
// but the last sample time survives the clear and deltaTime can span frames. Example: samples at
// 10.00 s and 10.02 s give 0.02.
void ProcessAccelerationEvent(float x, float y, float z, double timestamp)
{
    if (gLastSampleFrame != gInputFrame)
        ClearAccelerationState();
    AccelerationEvent event;
    event.x = x;
    event.y = y;
    event.z = z;
    event.deltaTime = gLastSampleTime > 0.0 ? static_cast<float>(timestamp - gLastSampleTime) : 0.0F;
    gAccelerationEvents.push_back(event);
    gAcceleration[0] = x;
    gAcceleration[1] = y;
    gAcceleration[2] = z;
    gLastSampleTime = timestamp;
    gLastSampleFrame = gInputFrame;
}

void ClearAccelerationState()
{
    gAccelerationEvents.clear(); // keeps its storage
    gAcceleration[0] = gAcceleration[1] = gAcceleration[2] = 0.0F;
}

void GetAcceleration(float& x, float& y, float& z)
{
    x = gAcceleration[0];
    y = gAcceleration[1];
    z = gAcceleration[2];
}

const std::vector<AccelerationEvent>& GetAccelerationEvents()
{
    return gAccelerationEvents;
}

// Notifications start on the first query and run until StopDeviceOrientationNotifications ends
// them.
int GetDeviceOrientation()
{
    AppDevice& device = AppDevice::Current();
    if (!device.IsGeneratingOrientationNotifications())
        device.BeginGeneratingOrientationNotifications();
    return device.GetOrientation();
}

void StopDeviceOrientationNotifications()
{
    AppDevice& device = AppDevice::Current();
    if (device.IsGeneratingOrientationNotifications())
        device.EndGeneratingOrientationNotifications();
}

void SetMouseInputTarget(MouseInputTarget* target)
{
    gMouseTarget = target;
}
void SetGUIEventTarget(GUIEventTarget* target)
{
    gGUITarget = target;
}

// Button k is pressed while more than k touches are down and released only on the frame the count
// falls to k or below; e.g. two fingers hold buttons 0 and 1, and lifting one releases 1. The
// mouse sits at the average of this frame's touches, ended ones included: (100, 200) and (300,
// 400) give (200, 300), and a previous average of (190, 300) gives delta (10, 0). With no touches
// this frame position and delta are not set, and the old average stays for the next delta.
void EmulateMouseWithTouches()
{
    if (!gMouseTarget)
        return;
    for (unsigned k = 0; k < 3; ++k)
    {
        if (CountActiveTouches() > k)
            gMouseTarget->SetKeyState(kMouse0 + static_cast<int>(k), true);
        else if (gPreviousActiveCount > k)
            gMouseTarget->SetKeyState(kMouse0 + static_cast<int>(k), false);
    }
    gPreviousActiveCount = CountActiveTouches();

    unsigned count = GetTouchCount();
    float sumX = 0.0F, sumY = 0.0F;
    Touch touch;
    for (unsigned i = 0; i < GetTouchCount(); ++i)
        if (GetTouch(i, touch))
        {
            sumX += touch.positionX;
            sumY += touch.positionY;
        }
    if (count > 0)
    {
        float reciprocal = 1.0F / static_cast<float>(count);
        float averageX = sumX * reciprocal;
        float averageY = sumY * reciprocal;
        gMouseTarget->SetMousePosition(averageX, averageY);
        gMouseTarget->SetMouseDelta(averageX - gPreviousAverage[0], averageY - gPreviousAverage[1], 0.0F);
        gPreviousAverage[0] = averageX;
        gPreviousAverage[1] = averageY;
    }
    QueueEmulatedMouseEvents();
}

// Starts from a default event; the click count is at least 1, else the highest tap count among the
// touches it reads. Example: 480 high, mouse y 100 gives GUI y 380.
void FillEmulatedMouseEvent(InputEvent& event)
{
    event = InputEvent();
    float mouseX = 0.0F, mouseY = 0.0F;
    if (gMouseTarget)
        gMouseTarget->GetMousePosition(mouseX, mouseY);
    // The GUI counts from the top.
    event.mousePositionX = mouseX;
    event.mousePositionY = static_cast<float>(GetScreenManager().GetHeight()) - mouseY;
    event.pressure = 1.0F;
    event.clickCount = 1;
    Touch touch;
    for (unsigned i = 0; i < CountActiveTouches(); ++i)
        if (GetTouch(i, touch) && static_cast<unsigned>(touch.tapCount) > static_cast<unsigned>(event.clickCount))
            event.clickCount = touch.tapCount;
}

// Needs both targets. A move is queued only when the mouse delta is longer than 0.001 (squared
// length above 1e-6), as a drag when button 0 or 1 is held, with bit 1 set for button 1. After it,
// each of buttons 0 and 1 whose held state differs from the one last reported gets one down or up
// event.
void QueueEmulatedMouseEvents()
{
    if (!gMouseTarget || !gGUITarget)
        return;
    float deltaX = 0.0F, deltaY = 0.0F, wheel = 0.0F;
    gMouseTarget->GetMouseDelta(deltaX, deltaY, wheel);
    double lengthSquared = static_cast<double>(deltaX) * deltaX + static_cast<double>(deltaY) * deltaY +
                           static_cast<double>(wheel) * wheel;
    if (lengthSquared > 1e-6)
    {
        InputEvent event;
        FillEmulatedMouseEvent(event);
        event.type = InputEvent::kMouseMove;
        event.button = 0;
        if (gMouseTarget->GetKey(kMouse0))
            event.type = InputEvent::kMouseDrag;
        if (gMouseTarget->GetKey(kMouse0 + 1))
        {
            event.type = InputEvent::kMouseDrag;
            event.button |= 1;
        }
        gGUITarget->QueueEvent(event);
    }
    // Buttons 0 and 1 only: the GUI has no use for a third.
    for (int button = 0; button < 2; ++button)
    {
        bool isHeld = gMouseTarget->GetKey(kMouse0 + button);
        if (isHeld == gReportedButtons[button])
            continue;
        InputEvent event;
        FillEmulatedMouseEvent(event);
        event.type = isHeld ? InputEvent::kMouseDown : InputEvent::kMouseUp;
        event.button = button;
        gGUITarget->QueueEvent(event);
        gReportedButtons[button] = isHeld;
    }
}

void InputLevelLoadedHook() {}
void InputResumeHook() {}
