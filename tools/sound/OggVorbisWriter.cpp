/*
 * Encodes mono 16-bit samples as Ogg Vorbis and passes them on in stages: samples to analysis
 * blocks, blocks to packets, packets to pages, pages to the output stream. The order of calls is
 * fixed: start must succeed, then come the headers, then the samples in chunks, and last an empty
 * feed that ends the stream.
 */
#include "OggVorbisWriter.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>

namespace {
constexpr int kMonoChannels = 1;
// Maps -32768 to exactly -1.0, and 32767 to just below 1.0.
constexpr float kFullScale = 32768.0f;
constexpr std::size_t kChunkSamples = 1024;  // samples handed to the encoder at a time

// The encoder's state for one stream, released in the reverse order of its set-up.
class Encoder {
public:
    // These two are set up here so that the destructor can clear them even if start fails or is
    // not called.
    Encoder() {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~Encoder() {
        // The other three exist only once start has got all the way through.
        if (started) {
            ogg_stream_clear(&stream);
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }
    // A copy would share the library's allocations, and both destructors would release them.
    Encoder(const Encoder&) = delete;
    Encoder& operator=(const Encoder&) = delete;

    bool start(unsigned sampleRate, const std::string& title) {
        if (vorbis_encode_init_vbr(&info, kMonoChannels, static_cast<long>(sampleRate), OggVorbisWriter::kQuality) !=
            0) {
            return false;
        }
        vorbis_comment_add_tag(&comment, "TITLE", title.c_str());
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        // The serial number tells apart streams that share one Ogg file; each output here holds a
        // single stream, so a constant will do.
        ogg_stream_init(&stream, OggVorbisWriter::kSerialNumber);
        started = true;
        return true;
    }

    // The identification, comment and codebook headers; players expect the audio to start on a fresh page.
    void writeHeaders(std::ostream& out) {
        ogg_packet identification;
        ogg_packet comments;
        ogg_packet codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &identification, &comments, &codebooks);
        // Vorbis requires the three headers in this order, ahead of any audio.
        ogg_stream_packetin(&stream, &identification);
        ogg_stream_packetin(&stream, &comments);
        ogg_stream_packetin(&stream, &codebooks);
        ogg_page page;
        // Flush gives out pages even when they are not full, unlike the pageout in drain, so no
        // header data is left to share a page with audio.
        while (ogg_stream_flush(&stream, &page) != 0) {
            writePage(page, out);
        }
    }

    // Hands samples to the encoder; an empty span marks the end of the stream.
    void feed(const sf::Int16* samples, std::size_t count, std::ostream& out) {
        // A count of 0 goes straight to vorbis_analysis_wrote, which takes it as the end of the
        // stream; no samples may follow.
        if (count > 0) {
            float** buffer = vorbis_analysis_buffer(&dsp, static_cast<int>(count));
            for (std::size_t i = 0; i < count; ++i) {
                buffer[0][i] = samples[i] / kFullScale;
            }
        }
        vorbis_analysis_wrote(&dsp, static_cast<int>(count));
        drain(out);
    }

private:
    // Every block the encoder has finished becomes packets, and every full page of packets is written.
    void drain(std::ostream& out) {
        // The encoder holds samples back until it has enough for a block, so a feed may write
        // nothing and a later one may write its audio.
        while (vorbis_analysis_blockout(&dsp, &block) == 1) {
            // No packet is asked for here, because the packets come out of the bitrate calls
            // below.
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1) {
                ogg_stream_packetin(&stream, &packet);
                ogg_page page;
                // The packet that ends the stream forces out its page.
                while (ogg_stream_pageout(&stream, &page) != 0) {
                    writePage(page, out);
                }
            }
        }
    }

    static void writePage(const ogg_page& page, std::ostream& out) {
        out.write(reinterpret_cast<const char*>(page.header), page.header_len);
        out.write(reinterpret_cast<const char*>(page.body), page.body_len);
    }

    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream{};
    bool started = false;
};
}  // namespace

bool OggVorbisWriter::encode(const std::vector<sf::Int16>& samples, unsigned sampleRate, const std::string& title,
                             std::ostream& out) {
    Encoder encoder;
    if (!encoder.start(sampleRate, title)) {
        std::cerr << "the Vorbis encoder refuses " << sampleRate << " Hz mono at quality " << kQuality << "\n";
        return false;
    }
    encoder.writeHeaders(out);
    // 2500 samples go in as 1024, 1024 and 452. An empty vector skips the loop and leaves just the
    // headers and the end of the stream.
    for (std::size_t first = 0; first < samples.size(); first += kChunkSamples) {
        encoder.feed(samples.data() + first, std::min(kChunkSamples, samples.size() - first), out);
    }
    encoder.feed(nullptr, 0, out);
    // A failed write leaves the stream in its failed state, so one look at the end covers every
    // page.
    return static_cast<bool>(out);
}

bool OggVorbisWriter::write(const std::vector<sf::Int16>& samples, unsigned sampleRate, const std::string& path) {
    // Binary mode keeps Windows from turning newline bytes in the pages into two.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file) {
        std::cerr << "cannot open " << path << " for writing\n";
        return false;
    }
    // The title is the file name without its extension: "Jump.ogg" gets "Jump".
    if (!encode(samples, sampleRate, std::filesystem::path(path).stem().string(), file)) {
        std::cerr << "cannot write " << path << "\n";
        return false;
    }
    // Closing writes out what is still buffered and can itself fail, so the state is read only
    // afterwards.
    file.close();
    return static_cast<bool>(file);
}
