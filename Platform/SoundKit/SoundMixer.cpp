/*
 * Mixes the active voices into a stereo scratch block of kBlockFrames frames, then copies that
 * block into the caller's interleaved output. Mix splits a request into blocks. MixBlock walks the
 * voice slots and skips free, paused and not-yet-due delayed voices. For each remaining voice it
 * asks ComputeGains for left and right gains and a Doppler rate factor, and RenderVoice resamples
 * the sound's 16-bit frames into the block. Slots whose play ended are freed. A voice is found by
 * slot index plus generation, so a handle to a restarted slot no longer matches, and the clock
 * counts every output frame mixed.
 */
#include "Platform/SoundKit/SoundMixer.h"

#include <algorithm>
#include <cmath>

#include "Platform/SoundKit/ChannelGroup.h"
#include "Platform/SoundKit/Sound.h"
#include "Platform/SoundKit/SoundChannel.h"

namespace
{
// Gains, 3D positions and Doppler are worked out once per block of this many output frames.
const int kBlockFrames = 256;
// Folded into the gains in RenderVoice, so 16-bit sample values come out in -1..1: 32767 becomes
// just under 1.0.
const float kSampleScale = 1.0F / 32768.0F;
// Scaled by distanceFactor in ComputeGains: with distanceFactor 2 the speed used is 680 world
// units per second.
const float kSpeedOfSound = 340.0F; // metres per second
// Lengths below this count as zero, so nothing is divided by them. A source at the listener's
// position gets no cone, 3D pan or Doppler.
const float kTinyDistance = 1e-6F;
const float kPi = 3.14159265358979F;

float Dot(const SoundVector& a, const SoundVector& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

SoundVector Minus(const SoundVector& a, const SoundVector& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

SoundVector Cross(const SoundVector& a, const SoundVector& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

float Length(const SoundVector& v)
{
    return std::sqrt(Dot(v, v));
}

// Cone attenuation for a listener in direction toListener (unit length) from the source.
float ConeGain(const SoundVoice& voice, const SoundVector& toListener)
{
    // An inside angle of 360 or more covers every direction, so the cone has no effect.
    if (voice.coneInsideAngle >= 360.0F)
        return 1.0F;
    float orientationLength = Length(voice.coneOrientation);
    // A zero orientation gives no axis to measure from, so the source sounds the same in all
    // directions.
    if (orientationLength < kTinyDistance)
        return 1.0F;
    // The dot product is divided only by the orientation's length, since toListener is already
    // unit length. The clamp keeps acos defined when rounding pushes the value just past ±1.
    float cosine = std::clamp(Dot(voice.coneOrientation, toListener) / orientationLength, -1.0F, 1.0F);
    // The angle off axis is doubled because cone angles are full widths. A listener 30 degrees off
    // axis gives 60, which lies inside a 90-degree cone.
    float fullAngle = 2.0F * std::acos(cosine) * 180.0F / kPi;
    if (fullAngle <= voice.coneInsideAngle)
        return 1.0F;
    if (fullAngle >= voice.coneOutsideAngle)
        return voice.coneOutsideVolume;
    // Blends linearly between the two edges. For example, inside 90, outside 180, outside volume
    // 0.2 and full angle 135 give t 0.5 and gain 0.6. The earlier returns mean this line is
    // reached only when outside is greater than inside, so the divisor is never zero.
    float t = (fullAngle - voice.coneInsideAngle) / (voice.coneOutsideAngle - voice.coneInsideAngle);
    return 1.0F + t * (voice.coneOutsideVolume - 1.0F);
}
} // namespace

// Every slot is freed and the clock restarts at zero, so delayed start clocks are measured from
// the new clock.
void SoundMixer::Reset(int voiceCount, int outputRate)
{
    // Slots keep their generation, so handles from before stay ended.
    m_Voices.resize(static_cast<size_t>(voiceCount));
    for (SoundVoice& voice : m_Voices)
        FreeVoice(voice);
    // Two floats per frame: the scratch block is always left and right, whatever the output's
    // channel count.
    m_Block.assign(static_cast<size_t>(kBlockFrames) * 2, 0.0F);
    m_OutputRate = outputRate;
    m_Clock = 0;
}

// A handle matches only while its slot holds the same play. Once the play ends or the slot is
// restarted, the slot is free or its generation differs, and the lookup returns null.
SoundVoice* SoundMixer::FindVoice(int index, uint32_t generation)
{
    if (index < 0 || index >= static_cast<int>(m_Voices.size()))
        return nullptr;
    SoundVoice& voice = m_Voices[static_cast<size_t>(index)];
    return !voice.IsFree() && voice.generation == generation ? &voice : nullptr;
}

int SoundMixer::CountPlayingVoices() const
{
    return static_cast<int>(
        std::count_if(m_Voices.begin(), m_Voices.end(), [](const SoundVoice& voice) { return !voice.IsFree(); }));
}

// Every per-play field (position, gains, delay and so on) is reset to its default before the
// sound's settings are copied in, so nothing from the slot's previous play carries over.
void SoundMixer::StartVoice(SoundVoice& voice, Sound* sound, bool paused, ChannelGroup* group)
{
    voice = SoundVoice();
    voice.sound = sound;
    // When the counter wraps, 0 is skipped, so a new play never gets generation 0.
    if (++m_PlayCounter == 0)
        ++m_PlayCounter;
    voice.generation = m_PlayCounter;
    uint32_t soundMode = 0;
    sound->GetMode(&soundMode);
    // Only the loop, dimension and custom-rolloff bits pass from the sound to the voice. Stream
    // and memory flags stay with the sound.
    voice.mode = soundMode & (kSoundLoopOff | kSoundLoopNormal | kSound2D | kSound3D | kSound3DCustomRolloff);
    // A sound with neither dimension bit plays as 2D.
    if ((voice.mode & (kSound2D | kSound3D)) == 0)
        voice.mode |= kSound2D;
    voice.frequency = sound->GetDefaultFrequency();
    voice.isPaused = paused;
    voice.group = group;
}

// Works in block-sized chunks: 600 frames are mixed as blocks of 256, 256 and 88, each copied out
// before the next. Mono output gets the average of left and right. Wider output gets left and
// right in its first two channels.
void SoundMixer::Mix(SoundSystem* system, float* out, int frames, int outputChannels)
{
    for (int done = 0; done < frames;)
    {
        int count = std::min(kBlockFrames, frames - done);
        MixBlock(system, count);
        float* target = out + static_cast<size_t>(done) * outputChannels;
        for (int frame = 0; frame < count; ++frame, target += outputChannels)
        {
            float left = m_Block[2 * frame];
            float right = m_Block[2 * frame + 1];
            if (outputChannels == 1)
            {
                target[0] = 0.5F * (left + right);
                continue;
            }
            target[0] = left;
            target[1] = right;
            // Channels beyond the first two are written as silence.
            std::fill(target + 2, target + outputChannels, 0.0F);
        }
        done += count;
    }
}

// Clears the used part of the block, adds each due voice into it, and advances the clock by the
// block's frames. It does this even when nothing played.
void SoundMixer::MixBlock(SoundSystem* system, int frames)
{
    // Voices add into the block, so only the frames used this time need clearing.
    std::fill(m_Block.begin(), m_Block.begin() + 2 * frames, 0.0F);
    for (size_t index = 0; index < m_Voices.size(); ++index)
    {
        SoundVoice& voice = m_Voices[index];
        if (voice.IsFree() || voice.isPaused)
            continue;
        int start = 0;
        if (voice.isDelayed)
        {
            // The start clock lies at or past this block's end, so the voice keeps isDelayed and
            // is tried again next block.
            if (voice.startClock >= m_Clock + static_cast<uint64_t>(frames))
                continue;
            // Places the start inside the block. With clock 1000, 256 frames and startClock 1100,
            // rendering begins at frame 100. A start clock already passed begins at frame 0.
            start = voice.startClock > m_Clock ? static_cast<int>(voice.startClock - m_Clock) : 0;
            voice.isDelayed = false;
        }
        // Gains are worked out once per block. For custom-rolloff voices this calls the rolloff
        // callback, which may free this slot.
        VoiceGains gains = ComputeGains(system, static_cast<int>(index), voice);
        // The rolloff callback may have stopped the channel.
        if (!voice.IsFree() && !RenderVoice(voice, gains, start, frames))
            FreeVoice(voice);
    }
    m_Clock += static_cast<uint64_t>(frames);
}

// Volume is the voice's volume times its group's effective volume, or 0 when muted. 3D voices add
// rolloff, cone gain, a position-based pan blended in by panLevel, and a Doppler rate factor. The
// final pan reduces only the opposite side: pan 0.5 gives left 0.5 and right 1.0 times the volume.
SoundMixer::VoiceGains SoundMixer::ComputeGains(SoundSystem* system, int index, const SoundVoice& voice)
{
    VoiceGains gains;
    float volume = voice.isMuted ? 0.0F : voice.volume * (voice.group ? voice.group->GetEffectiveVolume() : 1.0F);
    float pan = voice.pan;
    if (voice.Is3D())
    {
        SoundVector offset = Minus(voice.position3D, m_Listener.position);
        float distance = Length(offset);
        volume *= ComputeRolloff(system, index, voice, distance);
        if (distance > kTinyDistance)
        {
            // Unit direction from the listener to the source. The cone takes its reverse, from the
            // source to the listener.
            SoundVector direction{offset.x / distance, offset.y / distance, offset.z / distance};
            volume *= ConeGain(voice, SoundVector{-direction.x, -direction.y, -direction.z});
            SoundVector right = Cross(m_Listener.up, m_Listener.forward);
            float rightLength = Length(right);
            // The component of the direction along Cross(up, forward), divided by that vector's
            // length, so it lies in -1..1. A source straight ahead gives 0, and one along that
            // axis gives 1.
            float pan3D = rightLength > kTinyDistance ? Dot(direction, right) / rightLength : 0.0F;
            // Spread narrows the 3D pan. A spread of 120 degrees multiplies it by cos 60° = 0.5,
            // and 180 degrees centres it.
            pan3D *= std::cos(voice.spread * 0.5F * kPi / 180.0F);
            // panLevel 0 keeps the voice's own pan, and 1 uses only the position-based pan.
            pan = pan * (1.0F - voice.panLevel) + pan3D * voice.panLevel;

            // Doppler is off when either the system's scale or the voice's level is 0.
            float doppler = m_Settings.dopplerScale * voice.dopplerLevel;
            if (doppler > 0.0F)
            {
                float speed = kSpeedOfSound * m_Settings.distanceFactor;
                // Speeds are measured along the listener-to-source direction and capped at 0.9 of
                // the speed of sound, so the divisor below stays at least 0.1 of it. For example,
                // a still listener with a source moving away at 34 gives 340/374 ≈ 0.91.
                float listenerSpeed = std::min(Dot(m_Listener.velocity, direction) * doppler, 0.9F * speed);
                float sourceSpeed = std::max(Dot(voice.velocity3D, direction) * doppler, -0.9F * speed);
                gains.rateFactor = std::clamp((speed + listenerSpeed) / (speed + sourceSpeed), 0.1F, 10.0F);
            }
        }
    }
    // A blended or set pan outside -1..1 would give a negative gain, so it is clamped.
    pan = std::clamp(pan, -1.0F, 1.0F);
    gains.left = volume * (pan > 0.0F ? 1.0F - pan : 1.0F);
    gains.right = volume * (pan < 0.0F ? 1.0F + pan : 1.0F);
    return gains;
}

// When the voice has custom rolloff and a callback is set, the callback's value is used, clamped
// to 0..1, with NaN or infinity giving silence. Otherwise gain falls off with inverse distance.
// For example, min 1, max 100, rolloffScale 1 and distance 10 give 1/(1+9) = 0.1. Beyond max the
// gain stays at its max-distance value.
float SoundMixer::ComputeRolloff(SoundSystem* system, int index, const SoundVoice& voice, float distance) const
{
    if ((voice.mode & kSound3DCustomRolloff) != 0 && m_RolloffCallback)
    {
        // The callback receives a handle made from this slot's index and generation, while the
        // mixer's lock is held.
        float gain = m_RolloffCallback(SoundChannel(system, index, voice.generation), distance);
        return std::isfinite(gain) ? std::clamp(gain, 0.0F, 1.0F) : 0.0F;
    }
    // Inverse distance from the minimum distance, held beyond the maximum.
    float clamped = std::clamp(distance, voice.minDistance, voice.maxDistance);
    if (clamped <= voice.minDistance)
        return 1.0F;
    // rolloffScale 0 leaves the divisor at minDistance, so the gain stays 1 at any distance.
    float denominator = voice.minDistance + m_Settings.rolloffScale * (clamped - voice.minDistance);
    return denominator > 0.0F ? std::clamp(voice.minDistance / denominator, 0.0F, 1.0F) : 1.0F;
}

// position is a fractional frame index into the sound. It advances by frequency × rateFactor /
// outputRate per output frame, so a 22050 Hz sound mixed at 44100 moves 0.5 frame each time. Each
// output frame interpolates linearly between the two neighbouring sound frames.
bool SoundMixer::RenderVoice(SoundVoice& voice, const VoiceGains& gains, int start, int frames)
{
    const SoundSamples& samples = voice.sound->GetSamples();
    const int64_t frameCount = samples.GetFrameCount();
    // An empty sound has nothing to play. Returning false makes MixBlock free the slot.
    if (frameCount <= 0)
        return false;
    const int16_t* data = samples.frames.data();
    const int channels = samples.channels;
    // Mono sounds read channel 0 for both sides. Sounds with more than two channels contribute
    // only their first two.
    const int rightOffset = channels > 1 ? 1 : 0;
    const bool loops = voice.IsLooping();
    const double step = static_cast<double>(voice.frequency) * gains.rateFactor / m_OutputRate;
    const double length = static_cast<double>(frameCount);

    // Gains ramp from the previous block's to this block's over the frames rendered.
    float targetLeft = gains.left * kSampleScale;
    float targetRight = gains.right * kSampleScale;
    // On a play's first block there is no earlier gain, so the ramp starts at the target instead
    // of fading in from zero.
    if (!voice.hasLastGain)
    {
        voice.lastGain[0] = targetLeft;
        voice.lastGain[1] = targetRight;
    }
    const int count = frames - start;
    float gainLeft = voice.lastGain[0];
    float gainRight = voice.lastGain[1];
    // Spreads the gain change evenly over this block's rendered frames, so a volume or pan jump
    // has no click. count is at least 1, because MixBlock renders a delayed voice only when its
    // start lies inside the block.
    const float rampLeft = (targetLeft - gainLeft) / static_cast<float>(count);
    const float rampRight = (targetRight - gainRight) / static_cast<float>(count);

    float* out = m_Block.data() + 2 * start;
    double position = voice.position;
    bool isPlaying = true;
    for (int frame = 0; frame < count; ++frame)
    {
        // Past the end, or before frame 0: a one-shot play ends here. A looping play wraps by
        // floor modulo, so 1003.5 in a 1000-frame sound becomes 3.5.
        if (position >= length || position < 0.0)
        {
            if (!loops)
            {
                isPlaying = false;
                break;
            }
            position -= std::floor(position / length) * length;
        }
        int64_t first = static_cast<int64_t>(position);
        // The last frame's right-hand neighbour is frame 0 when looping, and the last frame itself
        // otherwise.
        int64_t second = first + 1 < frameCount ? first + 1 : (loops ? 0 : first);
        float fraction = static_cast<float>(position - static_cast<double>(first));
        const int16_t* a = data + first * channels;
        const int16_t* b = data + second * channels;
        float left = a[0] + (b[0] - a[0]) * fraction;
        float right = a[rightOffset] + (b[rightOffset] - a[rightOffset]) * fraction;
        out[2 * frame] += left * gainLeft;
        out[2 * frame + 1] += right * gainRight;
        gainLeft += rampLeft;
        gainRight += rampRight;
        position += step;
    }
    // Position and target gains are kept, so the next block continues from here and ramps from
    // these gains.
    voice.position = position;
    voice.lastGain[0] = targetLeft;
    voice.lastGain[1] = targetRight;
    voice.hasLastGain = true;
    return isPlaying;
}
