// Writes small PCM WAV files for clip tests.
#pragma once

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace audiotest {

/// `bytes` of PCM data (8-bit unsigned or 16-bit signed, interleaved) as a WAV file.
inline void WriteWav(const std::string& path, int rate, int channels, int bits, const std::vector<uint8_t>& bytes) {
    std::ofstream o(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { o.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { o.write(reinterpret_cast<const char*>(&v), 2); };
    o.write("RIFF", 4);
    u32(uint32_t(36 + bytes.size()));
    o.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(uint16_t(channels));
    u32(uint32_t(rate));
    u32(uint32_t(rate * channels * bits / 8));
    u16(uint16_t(channels * bits / 8));
    u16(uint16_t(bits));
    o.write("data", 4);
    u32(uint32_t(bytes.size()));
    o.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

}  // namespace audiotest
