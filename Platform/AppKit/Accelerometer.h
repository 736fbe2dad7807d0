#pragma once

// One accelerometer sample in the device's own axes (units of g), with its time in seconds since start.
struct AppAcceleration
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double timestamp = 0.0;
};

// Receives samples on the main thread.
class AccelerometerDelegate
{
public:
    virtual ~AccelerometerDelegate() = default;
    virtual void DidAccelerate(const AppAcceleration& acceleration) = 0;
};

// The device's one accelerometer. Samples come from the platform driver or from a script of timed events
// (the desktop has no sensor); they reach the delegate only while one is set. Main thread.
class Accelerometer
{
public:
    static Accelerometer& Shared();

    void SetDelegate(AccelerometerDelegate* delegate) { m_Delegate = delegate; }
    AccelerometerDelegate* GetDelegate() const { return m_Delegate; }
    // Seconds between samples the delegate asks for.
    void SetUpdateInterval(double seconds) { m_UpdateInterval = seconds; }
    double GetUpdateInterval() const { return m_UpdateInterval; }

    // Hands a sample to the delegate, if any; true when one took it.
    bool Deliver(const AppAcceleration& acceleration);

private:
    AccelerometerDelegate* m_Delegate = nullptr;
    double m_UpdateInterval = 0.0;
};
