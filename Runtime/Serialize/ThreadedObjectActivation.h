#pragma once

class Object;

// One object read on the loading thread and waiting for the main thread to make it live. The loading thread
// fills object as soon as it is produced and sets isComplete once the read and Object::DidLoadThreaded are
// done; the main thread touches object only after it has seen isComplete (both under the integration lock).
struct ThreadedObjectActivation
{
    int instanceID = 0;
    Object* object = nullptr; // null until read, and when the object could not be produced
    bool isComplete = false;
};
