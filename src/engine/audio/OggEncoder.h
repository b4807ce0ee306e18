// Writes Ogg Vorbis files (libvorbisenc): the music tool's output and test fixtures.
#pragma once

#include <string>
#include <vector>

namespace engine {

class OggEncoder {
public:
    /// Interleaved float samples in -1..1 as an OGG file at a VBR `quality` (-0.1..1;
    /// 0.2 is about 96 kbit/s for stereo); false on failure.
    static bool Write(const std::string& path, int rate, int channels, const std::vector<float>& samples,
                      float quality = 0.4f);
};

}  // namespace engine
