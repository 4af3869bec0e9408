// Audio playback. (Placeholder; filled in with the audio work.)
#pragma once

namespace eng {

class AudioSystem {
public:
    virtual ~AudioSystem() = default;
};

class SilentAudio : public AudioSystem {};

}  // namespace eng
