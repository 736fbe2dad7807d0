/*
 * A function-local static holds the single state, built on first use. The delegate stores each new
 * location with running status, or sets failed status on an error.
 */
#include "PlatformDependent/Player/LocationService.h"

LocationServiceState& GetLocationServiceState()
{
    static LocationServiceState state;
    return state;
}

void LocationServiceDelegate::DidUpdateToLocation(LocationManager&, const Location& newLocation, const Location&)
{
    LocationServiceState& state = GetLocationServiceState();
    state.status = LocationServiceState::kRunning;
    state.lastLocation = newLocation;
}

void LocationServiceDelegate::DidFailWithError(LocationManager&, const std::string&)
{
    GetLocationServiceState().status = LocationServiceState::kFailed;
}
