#pragma once
#include <filesystem>
#include <string>
#include <vector>

// A sound the player recorded with --audio-wav (48 kHz stereo, 1/30 s of it for each presented frame), searched
// for the generated clips the game plays. Every sound of the game is centred and at full volume, so the left
// channel holds each clip as the mixer resampled it, added to whatever else sounds at the time.
class RecordedSound
{
public:
    // clipFolder: where the generated clips are, as "<name>.wav" (mono).
    explicit RecordedSound(std::filesystem::path clipFolder) : m_ClipFolder(std::move(clipFolder)) {}

    bool Load(const std::filesystem::path& wav);
    // Whether every sample of both channels is zero (and there is at least one).
    bool IsSilent() const { return m_IsSilent; }
    int GetStepCount() const;

    // The frames (steps of 1/30 s) at whose start the clip begins: the mixer starts a sound at the start of the
    // step after the frame that asked for it.
    std::vector<int> StartsOf(const std::string& clip) const;
    // How much of a clip that started at step `start` the recording holds a tenth of a second from step `step`
    // on: near 1 while it plays, near 0 once it has stopped.
    double GainAt(const std::string& clip, int start, int step) const;
    // The gains at which clips that start together at one step make up the recording there (least squares over
    // their prints): near 1 for each that starts there, near 0 for the others. For sounds that start in the same
    // frame, where one clip's gain alone is thrown off by the others.
    std::vector<double> GainsOfClipsAt(const std::vector<std::string>& clips, int step) const;

    // "[3,40]"
    static std::string Describe(const std::vector<int>& steps);

private:
    struct Print;
    Print PrintOf(const std::string& clip, double from, double seconds) const;
    double GainOfPrint(const Print& print, size_t at, size_t count) const;

    std::filesystem::path m_ClipFolder;
    std::vector<float> m_Left;
    bool m_IsSilent = false;
};
