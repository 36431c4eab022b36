// The desktop's sound output on OpenAL Soft: one OpenAL source a voice, one buffer a clip.
#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/AudioDevice.h"
#include "engine/core/Log.h"
#include "engine/ondemand/OpenAlLibrary.h"

namespace engine {
namespace {

// More voices than this at once means a leak or a runaway effect; refuse instead of eating the mixer.
constexpr std::size_t MAX_VOICES = 200;

// Plays each started voice on its own OpenAL source, kept in a map under an integer id that the
// other calls look up. Start frees finished voices, gets the clip's buffer, applies the parameters
// and plays. Once a voice is stopped or reaped its id is no longer found, so later calls on it do
// nothing or report Stopped and time 0. Sources belong to the device, but buffers hang on the
// clips, tagged with the generation of the device that made them. The AL calls rely on the context
// that OpenDefault made current.
class OpenAlDevice final : public AudioDevice {
public:
    OpenAlDevice(ALCdevice* device, ALCcontext* context) : device(device), context(context) {
        // The counter only climbs, while the live value drops to 0 on destruction: the first
        // device is 1, the next 2, so a buffer tagged 1 never matches the second.
        liveGeneration() = ++lastGeneration();
    }
    ~OpenAlDevice() override {
        for (auto& [id, source] : voices) alDeleteSources(1, &source);
        voices.clear();
        // This undoes OpenDefault in reverse: the context stops being current, is destroyed, and
        // then its device closes.
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context);
        alcCloseDevice(device);
        // From here no handle matches, so a clip destroyed later skips alDeleteBuffers, which
        // would have no context to work in.
        liveGeneration() = 0;
    }

    // Which device is open now (0: none). A clip's buffer remembers the device that made it, so a clip that
    // outlives one device neither frees nor plays a stale buffer on the next.
    static int& liveGeneration() {
        static int generation = 0;
        return generation;
    }
    static int& lastGeneration() {
        static int generation = 0;
        return generation;
    }

    bool isNull() const override { return false; }

    int Start(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params, float startTime) override {
        // Every refusal returns 0; ids count up from 1, so callers can tell the two apart.
        if (!clip || clip->samples() == 0) return 0;
        // Finished voices must go first, or they would still count against the limit.
        Reap();
        if (voices.size() >= MAX_VOICES) return 0;
        const ALuint buffer = BufferFor(*clip);
        if (buffer == 0) return 0;
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) return 0;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        Apply(source, params);
        // Set before playing so the sound begins at the offset. A start of 5 s in a 3 s clip is
        // cut to 3.
        if (startTime > 0) alSourcef(source, AL_SEC_OFFSET, std::min(startTime, clip->length()));
        alSourcePlay(source);
        const int id = nextId++;
        voices.emplace(id, source);
        return id;
    }

    void Update(int voice, const VoiceParams& params) override {
        if (auto s = Find(voice)) Apply(*s, params);
    }

    void SetPaused(int voice, bool paused) override {
        auto s = Find(voice);
        if (!s) return;
        ALint state = 0;
        alGetSourcei(*s, AL_SOURCE_STATE, &state);
        // The state is checked because alSourcePlay on a playing source restarts it from the
        // beginning, and on a stopped one would play it again.
        if (paused && state == AL_PLAYING) alSourcePause(*s);
        if (!paused && state == AL_PAUSED) alSourcePlay(*s);
    }

    void Stop(int voice) override {
        auto it = voices.find(voice);
        if (it == voices.end()) return;
        alSourceStop(it->second);
        alDeleteSources(1, &it->second);
        voices.erase(it);
    }

    VoiceState State(int voice) const override {
        auto s = Find(voice);
        if (!s) return VoiceState::Stopped;
        ALint state = 0;
        alGetSourcei(*s, AL_SOURCE_STATE, &state);
        if (state == AL_PAUSED) return VoiceState::Paused;
        // A finished voice reads as Stopped whether or not Reap has removed it yet.
        if (state == AL_PLAYING || state == AL_INITIAL) return VoiceState::Playing;
        return VoiceState::Stopped;
    }

    float Time(int voice) const override {
        auto s = Find(voice);
        if (!s) return 0.f;
        ALfloat t = 0;
        // The offset is within the buffer, so a looping voice falls back towards 0 on each pass.
        alGetSourcef(*s, AL_SEC_OFFSET, &t);
        return t;
    }

    void SetListener(const float position[3], const float forward[3], const float up[3], float volume) override {
        // OpenAL is right-handed; our world has +x right and +z forward, so z flips on the way in.
        alListener3f(AL_POSITION, position[0], position[1], -position[2]);
        // OpenAL wants forward and then up in one array. Our forward (0, 0, 1) becomes (0, 0, -1).
        const ALfloat orientation[6] = {forward[0], forward[1], -forward[2], up[0], up[1], -up[2]};
        alListenerfv(AL_ORIENTATION, orientation);
        alListenerf(AL_GAIN, std::clamp(volume, 0.f, 1.f));
    }

    // OpenAL keeps its own time, so the step is ignored; reaping here frees sources even when no
    // new voice starts.
    void Advance(float) override { Reap(); }

private:
    // The pointer leads into the map and is good only until that voice is erased.
    const ALuint* Find(int voice) const {
        auto it = voices.find(voice);
        return it == voices.end() ? nullptr : &it->second;
    }

    // Frees the sources of voices that played to their end.
    void Reap() {
        for (auto it = voices.begin(); it != voices.end();) {
            ALint state = 0;
            alGetSourcei(it->second, AL_SOURCE_STATE, &state);
            // Paused voices stay, and looping ones never reach this state by themselves; they last
            // until Stop. erase returns the next entry, so only the other branch steps forward.
            if (state == AL_STOPPED) {
                alDeleteSources(1, &it->second);
                it = voices.erase(it);
            } else {
                ++it;
            }
        }
    }

    static void Apply(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_GAIN, std::clamp(p.volume, 0.f, 1.f));
        // OpenAL needs a pitch above zero, so 0 becomes 0.01.
        alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.01f, 4.f));
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
        if (p.spatial) {
            alSourcei(source, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(source, AL_POSITION, p.position[0], p.position[1], -p.position[2]);
            alSourcef(source, AL_REFERENCE_DISTANCE, std::max(0.01f, p.minDistance));
            // With the linear clamped model, gain is full up to minDistance and zero from
            // maxDistance: for 10 and 110, a voice 60 away plays at half gain. A maxDistance below
            // minDistance is raised to it.
            alSourcef(source, AL_MAX_DISTANCE, std::max(p.minDistance, p.maxDistance));
            alSourcef(source, AL_ROLLOFF_FACTOR, 1.f);
        } else {
            // A 2D voice sits on the listener's head.
            alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
            // The position is now an offset from the listener, and the zero rolloff below takes
            // distance out of the gain.
            alSource3f(source, AL_POSITION, 0, 0, 0);
            alSourcef(source, AL_ROLLOFF_FACTOR, 0.f);
        }
    }

    // What a clip's untyped backendBuffer points to.
    struct Handle {
        ALuint buffer;
        int generation;
    };

    // Uploads a clip on its first start and shares that buffer between later voices. A failure
    // returns 0 and stores no handle, so the next start tries again.
    ALuint BufferFor(const AudioClip& clip) {
        if (clip.backendBuffer) {
            const auto* handle = static_cast<const Handle*>(clip.backendBuffer.get());
            if (handle->generation == liveGeneration()) return handle->buffer;
        }
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        // OpenAL positions mono buffers only; a stereo clip plays without regard to where its
        // voice is.
        const ALenum format = clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
        // The size is in bytes, two for each 16-bit sample: 1000 samples make 2000.
        alBufferData(buffer, format, clip.data().data(), static_cast<ALsizei>(clip.data().size() * 2),
                     clip.frequency());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            Log("audio: OpenAL refused the clip " + clip.name());
            return 0;
        }
        // Storing the new handle may release one from an earlier device; its deleter sees another
        // generation and frees only the handle.
        clip.backendBuffer = std::shared_ptr<void>(new Handle{buffer, liveGeneration()}, [](void* p) {
            auto* h = static_cast<Handle*>(p);
            if (h->generation == liveGeneration()) alDeleteBuffers(1, &h->buffer);
            delete h;
        });
        return buffer;
    }

    ALCdevice* device;
    ALCcontext* context;
    std::unordered_map<int, ALuint> voices;
    int nextId = 1;
};

}  // namespace

// Each step that fails undoes what was opened before it and falls back to the null device, so the
// game can run without sound.
std::unique_ptr<AudioDevice> AudioDevice::OpenDefault() {
    const char* forced = std::getenv("RINGROAD_AUDIO");
    if (forced && std::string(forced) == "null") return CreateNull();
    if (!OpenAlLibrary().Open()) {
        LogWarning("No sound library: the game plays silently (" + OpenAlLibrary().Error() + ").");
        return CreateNull();
    }
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) {
        LogWarning("No sound device was found: the game plays silently.");
        return CreateNull();
    }
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        LogWarning("The sound device would not start: the game plays silently.");
        return CreateNull();
    }
    // The model is a setting of the current context, so it comes after alcMakeContextCurrent; the
    // distances set in Apply depend on it.
    alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
    return std::make_unique<OpenAlDevice>(device, context);
}

}  // namespace engine
