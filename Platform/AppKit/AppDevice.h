#pragma once
#include <string>

// Device orientations as the platform numbers them.
enum AppDeviceOrientation
{
    kAppOrientationUnknown = 0,
    kAppOrientationPortrait = 1,
    kAppOrientationPortraitUpsideDown = 2,
    kAppOrientationLandscapeLeft = 3,
    kAppOrientationLandscapeRight = 4,
    kAppOrientationFaceUp = 5,
    kAppOrientationFaceDown = 6,
};

// The device the player runs on: its model text, machine identifier and physical orientation. On the desktop
// these are settings (the command line or a test sets them); orientation changes come from the window or from
// a script of timed events. Main thread.
class AppDevice
{
public:
    static AppDevice& Current();

    void SetModel(const std::string& model) { m_Model = model; }
    std::string GetModel();
    void SetMachineIdentifier(const std::string& identifier) { m_MachineIdentifier = identifier; }
    std::string GetMachineIdentifier();
    // How often the model or the machine identifier was asked for (callers are expected to cache them).
    int GetQueryCount() const { return m_QueryCount; }

    // The orientation reads Unknown while no orientation notifications are generated.
    int GetOrientation() const { return m_IsGeneratingOrientation ? m_Orientation : kAppOrientationUnknown; }
    void SetOrientation(int orientation) { m_Orientation = orientation; }
    void BeginGeneratingOrientationNotifications() { m_IsGeneratingOrientation = true; }
    void EndGeneratingOrientationNotifications() { m_IsGeneratingOrientation = false; }
    bool IsGeneratingOrientationNotifications() const { return m_IsGeneratingOrientation; }

private:
    std::string m_Model = "iPhone";
    std::string m_MachineIdentifier = "iPhone3,1";
    int m_QueryCount = 0;
    int m_Orientation = kAppOrientationPortrait;
    bool m_IsGeneratingOrientation = false;
};
