#pragma once
#include "Platform/Services/LocationManager.h"

// The device position as the location service last reported it. Process-wide, main thread. Nothing in the game
// starts a location manager, so the state keeps its initial values unless a caller does.
struct LocationServiceState
{
    enum Status
    {
        kStopped = 0,
        kRunning = 2,
        kFailed = 3,
    };
    int status = kStopped;
    double desiredAccuracy = LocationManager::kAccuracyKilometer; // metres
    float distanceFilter = 500.0F;                                // metres
    Location lastLocation;
};

LocationServiceState& GetLocationServiceState();

// The location manager's delegate: records arriving positions and failures in the process-wide state.
class LocationServiceDelegate : public LocationManager::Delegate
{
public:
    void DidUpdateToLocation(LocationManager& manager, const Location& newLocation,
                             const Location& oldLocation) override;
    // The last location stays.
    void DidFailWithError(LocationManager& manager, const std::string& localizedDescription) override;
};
