/*
 * Keeps the single device description as a function-local static; each model or identifier read
 * bumps the query count.
 */
#include "Platform/AppKit/AppDevice.h"

AppDevice& AppDevice::Current()
{
    static AppDevice device;
    return device;
}

std::string AppDevice::GetModel()
{
    ++m_QueryCount;
    return m_Model;
}

std::string AppDevice::GetMachineIdentifier()
{
    ++m_QueryCount;
    return m_MachineIdentifier;
}
