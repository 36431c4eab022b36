// The OpenAL functions the engine's sound device calls, forwarded to libopenal opened on the first call. Only a
// run with sound opens it: headless runs mix into the null device.
#include <AL/al.h>
#include <AL/alc.h>

#include "engine/ondemand/Forwarder.h"
#include "engine/ondemand/OpenAlLibrary.h"

namespace engine {

// Builds the one libopenal handle on the first call and hands the same object to later callers;
// C++ guards a function-local static, so two threads arriving together still get a single one.
// Building it only stores the two file names and the word "sound": dlopen runs later, in the first
// Open(), Symbol() or Require(). Open() tries the names in order, so the plain libopenal.so counts
// only when RINGROAD_OPENAL_SONAME fails to load. Unlike Png() and Sdl2(), this function has
// external linkage, because callers outside need it to ask Open() before they make a sound call.
SharedLibrary& OpenAlLibrary() {
    // Never destroyed: the device may be closed by a static destructor.
    static auto* library = new SharedLibrary({RINGROAD_OPENAL_SONAME, "libopenal.so"}, "sound");
    // The forwarders below name this same object, so a handle won by an early Open() serves their
    // lookups too, and a failed Open() is tried again on the next call. If both names fail,
    // Error() reads "cannot open", the first name, "needed for sound", then both loader reasons in
    // brackets, split by a semicolon. A true Open() vouches for the library only: a function
    // absent from it shows up when its symbol is looked up, and Require() then ends the process.
    // Callers get a reference and must not delete it, since addresses looked up stay in use.
    return *library;
}

}  // namespace engine

// Device and context.
RINGROAD_FORWARD(engine::OpenAlLibrary(), ALCdevice*, alcOpenDevice, (const ALCchar* name), (name))
RINGROAD_FORWARD(engine::OpenAlLibrary(), ALCboolean, alcCloseDevice, (ALCdevice * device), (device))
RINGROAD_FORWARD(engine::OpenAlLibrary(), ALCcontext*, alcCreateContext, (ALCdevice * device, const ALCint* attributes),
                 (device, attributes))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alcDestroyContext, (ALCcontext * context), (context))
RINGROAD_FORWARD(engine::OpenAlLibrary(), ALCboolean, alcMakeContextCurrent, (ALCcontext * context), (context))
RINGROAD_FORWARD(engine::OpenAlLibrary(), ALCcontext*, alcGetCurrentContext, (void), ())
RINGROAD_FORWARD(engine::OpenAlLibrary(), ALCenum, alcGetError, (ALCdevice * device), (device))
RINGROAD_FORWARD(engine::OpenAlLibrary(), const ALCchar*, alcGetString, (ALCdevice * device, ALCenum param),
                 (device, param))

// Errors, listener and distance model.
RINGROAD_FORWARD(engine::OpenAlLibrary(), ALenum, alGetError, (void), ())
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alDistanceModel, (ALenum model), (model))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alListenerf, (ALenum param, ALfloat value), (param, value))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alListener3f, (ALenum param, ALfloat x, ALfloat y, ALfloat z),
                 (param, x, y, z))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alListenerfv, (ALenum param, const ALfloat* values), (param, values))

// Buffers.
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alGenBuffers, (ALsizei n, ALuint* buffers), (n, buffers))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alDeleteBuffers, (ALsizei n, const ALuint* buffers), (n, buffers))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alBufferData,
                 (ALuint buffer, ALenum format, const ALvoid* data, ALsizei size, ALsizei frequency),
                 (buffer, format, data, size, frequency))

// Sources.
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alGenSources, (ALsizei n, ALuint* sources), (n, sources))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alDeleteSources, (ALsizei n, const ALuint* sources), (n, sources))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alSourcef, (ALuint source, ALenum param, ALfloat value),
                 (source, param, value))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alSource3f,
                 (ALuint source, ALenum param, ALfloat x, ALfloat y, ALfloat z), (source, param, x, y, z))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alSourcefv, (ALuint source, ALenum param, const ALfloat* values),
                 (source, param, values))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alSourcei, (ALuint source, ALenum param, ALint value),
                 (source, param, value))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alGetSourcef, (ALuint source, ALenum param, ALfloat* value),
                 (source, param, value))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alGetSourcei, (ALuint source, ALenum param, ALint* value),
                 (source, param, value))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alSourcePlay, (ALuint source), (source))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alSourcePause, (ALuint source), (source))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alSourceStop, (ALuint source), (source))
RINGROAD_FORWARD(engine::OpenAlLibrary(), void, alSourceRewind, (ALuint source), (source))
