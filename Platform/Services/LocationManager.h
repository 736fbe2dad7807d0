#pragma once
#include <string>

// A position report of the platform's location service.
struct Location
{
    double latitude = 0.0;  // degrees
    double longitude = 0.0; // degrees
    double altitude = 0.0;  // metres
    double horizontalAccuracy = 0.0;
    double verticalAccuracy = 0.0;
    double timestamp = 0.0; // seconds since 1970-01-01 00:00 UTC
};

// The platform's location manager, as a stand-in: this machine has no positioning hardware, so a started
// manager reports nothing by itself; DeliverLocation and DeliverFailure hand its delegate what a positioning
// source would (tests, or a future source). Main thread.
class LocationManager
{
public:
    static constexpr double kAccuracyKilometer = 1000.0;

    class Delegate
    {
    public:
        virtual ~Delegate() = default;
        virtual void DidUpdateToLocation(LocationManager& manager, const Location& newLocation,
                                         const Location& oldLocation) = 0;
        virtual void DidFailWithError(LocationManager& manager, const std::string& localizedDescription) = 0;
    };

    void SetDelegate(Delegate* delegate) { m_Delegate = delegate; }
    void SetDesiredAccuracy(double metres) { m_DesiredAccuracy = metres; }
    void SetDistanceFilter(double metres) { m_DistanceFilter = metres; }
    void StartUpdatingLocation() { m_IsUpdating = true; }
    void StopUpdatingLocation() { m_IsUpdating = false; }
    bool IsUpdating() const { return m_IsUpdating; }

    // Reports reach the delegate only while the manager is updating.
    void DeliverLocation(const Location& location);
    void DeliverFailure(const std::string& localizedDescription);

private:
    Delegate* m_Delegate = nullptr;
    double m_DesiredAccuracy = kAccuracyKilometer;
    double m_DistanceFilter = 0.0;
    bool m_IsUpdating = false;
    Location m_LastLocation;
};
