/*
 * Keeps the single accelerometer as a function-local static and forwards each sample only while a
 * delegate is set.
 */
#include "Platform/AppKit/Accelerometer.h"

Accelerometer& Accelerometer::Shared()
{
    static Accelerometer accelerometer;
    return accelerometer;
}

bool Accelerometer::Deliver(const AppAcceleration& acceleration)
{
    if (!m_Delegate)
        return false;
    m_Delegate->DidAccelerate(acceleration);
    return true;
}
