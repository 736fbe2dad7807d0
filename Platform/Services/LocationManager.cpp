/*
 * Hands reports to the delegate only while updating with a delegate set, and keeps each delivered
 * location as the next report's previous one.
 */
#include "Platform/Services/LocationManager.h"

void LocationManager::DeliverLocation(const Location& location)
{
    if (!m_IsUpdating || !m_Delegate)
        return;
    Location previous = m_LastLocation;
    m_LastLocation = location;
    m_Delegate->DidUpdateToLocation(*this, location, previous);
}

void LocationManager::DeliverFailure(const std::string& localizedDescription)
{
    if (m_IsUpdating && m_Delegate)
        m_Delegate->DidFailWithError(*this, localizedDescription);
}
