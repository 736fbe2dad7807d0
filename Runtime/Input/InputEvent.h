#pragma once
#include <cstdint>

// One input event for the GUI event queue. Owns a heap copy of its command name.
struct InputEvent
{
    enum Type
    {
        kMouseDown = 0,
        kMouseUp = 1,
        kMouseMove = 2,
        kMouseDrag = 3,
        kKeyDown = 4,
        kRepaint = 7,
        kIgnore = 11, // a fresh event; the GUI queue drops it
    };
    enum Modifiers
    {
        kShift = 1,
    };

    int32_t type;
    float mousePositionX; // screen pixels, origin top left
    float mousePositionY;
    float deltaX;
    float deltaY;
    int32_t button;
    int32_t modifiers;
    float pressure;
    int32_t clickCount;
    uint16_t keyCode;
    uint16_t character;
    char* commandName; // null or a NUL-terminated copy owned by the event

    InputEvent();
    InputEvent(const InputEvent& other);
    InputEvent& operator=(const InputEvent& other);
    ~InputEvent();

    // Replaces the command name with a copy of name (null clears it).
    void SetCommandName(const char* name);
};
