/*
 * Turns a float buffer into a complete Ogg Vorbis file in memory. Chunks of samples go through the
 * Vorbis analysis, which yields packets; these enter the Ogg stream, which yields pages, and the
 * bytes of each page are appended to the result. The loops are nested because one chunk may give
 * no packet or several, and each stage is drained before more input arrives.
 */
#include "sounds/ogg_encode.h"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace orvane::sounds {

std::vector<uint8_t> EncodeOggVorbis(const TBuffer& buffer, float quality, int serial, std::string* error) {
  std::vector<uint8_t> out;
  vorbis_info info;
  vorbis_info_init(&info);
  // This runs before the other encoder states exist, so a refusal has only info to clear.
  if (vorbis_encode_init_vbr(&info, buffer.Channels, kRate, quality) != 0) {
    if (error) *error = "the encoder refused the settings";
    vorbis_info_clear(&info);
    return out;
  }
  vorbis_comment comment;
  vorbis_comment_init(&comment);
  vorbis_comment_add_tag(&comment, "ENCODER", "orvane sound_synth");
  vorbis_dsp_state dsp;
  vorbis_block block;
  vorbis_analysis_init(&dsp, &info);
  vorbis_block_init(&dsp, &block);
  ogg_stream_state stream;
  ogg_stream_init(&stream, serial);
  ogg_page page;
  ogg_packet packet;
  auto append = [&out](const ogg_page& p) {
    out.insert(out.end(), p.header, p.header + p.header_len);
    out.insert(out.end(), p.body, p.body + p.body_len);
  };
  {
    ogg_packet header, headerComment, headerCode;
    vorbis_analysis_headerout(&dsp, &comment, &header, &headerComment, &headerCode);
    // The three headers must go in this order, and the flush after them makes the audio start on a
    // new page, as Ogg Vorbis requires.
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &headerComment);
    ogg_stream_packetin(&stream, &headerCode);
    while (ogg_stream_flush(&stream, &page) != 0) append(page);
  }
  const int64_t frames = buffer.Frames();
  constexpr int64_t kChunk = 4096;
  bool ended = false;
  for (int64_t at = 0; !ended; at += kChunk) {
    const int64_t n = std::min(kChunk, frames - at);
    if (n <= 0) {
      // Zero tells the encoder the input is over, so it releases what it still holds and marks the
      // last packet. 5000 frames take passes of 4096 and 904 and then this one; an empty buffer
      // comes here at once.
      vorbis_analysis_wrote(&dsp, 0);
    } else {
      float** in = vorbis_analysis_buffer(&dsp, static_cast<int>(n));
      for (int64_t i = 0; i < n; ++i) {
        in[0][i] = std::clamp(buffer.L[static_cast<size_t>(at + i)], -1.0f, 1.0f);
        if (buffer.Channels == 2) in[1][i] = std::clamp(buffer.R[static_cast<size_t>(at + i)], -1.0f, 1.0f);
      }
      vorbis_analysis_wrote(&dsp, static_cast<int>(n));
    }
    while (vorbis_analysis_blockout(&dsp, &block) == 1) {
      vorbis_analysis(&block, nullptr);
      vorbis_bitrate_addblock(&block);
      while (vorbis_bitrate_flushpacket(&dsp, &packet)) {
        ogg_stream_packetin(&stream, &packet);
        while (ogg_stream_pageout(&stream, &page) != 0) {
          append(page);
          if (ogg_page_eos(&page)) ended = true;
        }
      }
    }
    if (n <= 0) ended = true;
  }
  while (ogg_stream_flush(&stream, &page) != 0) append(page);
  ogg_stream_clear(&stream);
  vorbis_block_clear(&block);
  vorbis_dsp_clear(&dsp);
  vorbis_comment_clear(&comment);
  vorbis_info_clear(&info);
  return out;
}

}  // namespace orvane::sounds
