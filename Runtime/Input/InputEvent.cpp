/*
 * Gives the event value semantics over its heap-allocated command name. The default constructor
 * zeroes every field and marks the event kIgnore. Copying duplicates the other event's name with
 * strdup, assignment and SetCommandName replace the owned copy, and the destructor frees it,
 * matching strdup's malloc.
 */
#include "Runtime/Input/InputEvent.h"

#include <cstdlib>
#include <cstring>

namespace
{
char* CopyName(const char* name)
{
    // A null name stays null, so an event without a command owns nothing.
    return name ? strdup(name) : nullptr;
}
} // namespace

InputEvent::InputEvent()
    : type(kIgnore), mousePositionX(0.0f), mousePositionY(0.0f), deltaX(0.0f), deltaY(0.0f), button(0), modifiers(0),
      pressure(0.0f), clickCount(0), keyCode(0), character(0), commandName(nullptr)
{
}

InputEvent::InputEvent(const InputEvent& other)
    : type(other.type), mousePositionX(other.mousePositionX), mousePositionY(other.mousePositionY),
      deltaX(other.deltaX), deltaY(other.deltaY), button(other.button), modifiers(other.modifiers),
      pressure(other.pressure), clickCount(other.clickCount), keyCode(other.keyCode), character(other.character),
      commandName(CopyName(other.commandName))
{
}

InputEvent& InputEvent::operator=(const InputEvent& other)
{
    // Self-assignment returns at once and skips a needless copy and free of the same string.
    if (this == &other)
        return *this;
    type = other.type;
    mousePositionX = other.mousePositionX;
    mousePositionY = other.mousePositionY;
    deltaX = other.deltaX;
    deltaY = other.deltaY;
    button = other.button;
    modifiers = other.modifiers;
    pressure = other.pressure;
    clickCount = other.clickCount;
    keyCode = other.keyCode;
    character = other.character;
    // Also frees the old name after copying the new one.
    SetCommandName(other.commandName);
    return *this;
}

InputEvent::~InputEvent()
{
    free(commandName);
}

void InputEvent::SetCommandName(const char* name)
{
    // Copy first: name may be this event's own string.
    char* copy = CopyName(name);
    free(commandName);
    commandName = copy;
}
