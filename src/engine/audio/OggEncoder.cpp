/*
 * Encodes a whole buffer into one Ogg stream in a single call. Samples go to the Vorbis analysis
 * in chunks, finished blocks become packets, packets fill pages and pages go to the file. The
 * three header packets must come before the audio, and the end must be signalled before the last
 * flush.
 */
#include "engine/audio/OggEncoder.h"

#include <algorithm>
#include <cstdio>

#include <vorbis/vorbisenc.h>

namespace engine {

bool OggEncoder::Write(const std::string& path, int rate, int channels, const std::vector<float>& samples, float quality) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, channels, rate, quality) != 0) {
        std::fclose(f);
        return false;
    }
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, 1);
    ogg_packet header, comments, codes;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &codes);
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &codes);
    ogg_page page;
    // Flushing forces the headers out even when a page isn't full, so the audio starts on a fresh
    // page as Vorbis in Ogg requires.
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, size_t(page.header_len), f);
        std::fwrite(page.body, 1, size_t(page.body_len), f);
    }
    // A chunk may complete no block or several, so each loop runs until its stage is empty. A
    // partly filled page stays in the stream for the next call.
    auto drain = [&] {
        ogg_packet packet;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page)) {
                    std::fwrite(page.header, 1, size_t(page.header_len), f);
                    std::fwrite(page.body, 1, size_t(page.body_len), f);
                }
            }
        }
    };
    const int frames = int(samples.size()) / channels;
    const int chunk = 1024;
    // 2500 frames go in as 1024, 1024 and 452.
    for (int at = 0; at < frames; at += chunk) {
        int n = std::min(chunk, frames - at);
        float** buffer = vorbis_analysis_buffer(&vd, n);
        for (int i = 0; i < n; ++i)
            for (int c = 0; c < channels; ++c) buffer[c][i] = samples[size_t((at + i) * channels + c)];
        vorbis_analysis_wrote(&vd, n);
        drain();
    }
    // Writing zero frames marks the end of the stream; the codec then releases its last blocks,
    // which the drain below collects.
    vorbis_analysis_wrote(&vd, 0);
    drain();
    while (ogg_stream_flush(&os, &page)) {
        std::fwrite(page.header, 1, size_t(page.header_len), f);
        std::fwrite(page.body, 1, size_t(page.body_len), f);
    }
    // Torn down in reverse order, because the block refers to the analysis state and that to the
    // info.
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    vorbis_info_clear(&vi);
    // Closing writes out what is still buffered, so a failure there is returned too.
    return std::fclose(f) == 0;
}

}  // namespace engine
