/*
 * Decodes one sound effect file into bytes that can be added directly to the device's buffer. The
 * first four bytes pick the decoder: a RIFF file goes to SDL's WAV loader, anything else to
 * libmpg123. Both return the same intermediate form, raw samples with their format, channel count
 * and rate, and decodeClip then runs a single SDL conversion from that to the device's spec. A
 * file that cannot be opened or decoded gives an empty optional.
 */
#include "engine/sdl/sound_clip.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace velkoro::engine::sdl {

namespace {

struct Pcm {
  SDL_AudioFormat format = AUDIO_S16SYS;
  int channels = 0;
  int rate = 0;
  std::vector<uint8_t> bytes;
};

// Compares exactly four bytes, so magic must have at least four characters. A file shorter than
// that does not match, and neither does one that cannot be opened.
bool startsWith(const std::string& path, const char* magic) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  char head[4] = {};
  const size_t n = std::fread(head, 1, sizeof head, f);
  std::fclose(f);
  return n == sizeof head && std::memcmp(head, magic, sizeof head) == 0;
}

std::optional<Pcm> readWav(const std::string& path) {
  SDL_AudioSpec spec;
  Uint8* buf = nullptr;
  Uint32 len = 0;
  if (!SDL_LoadWAV(path.c_str(), &spec, &buf, &len)) return std::nullopt;
  // The samples are copied out because SDL allocated buf and it has to go back through
  // SDL_FreeWAV.
  Pcm pcm{spec.format, spec.channels, spec.freq, std::vector<uint8_t>(buf, buf + len)};
  SDL_FreeWAV(buf);
  return pcm;
}

std::optional<Pcm> readMp3(const std::string& path) {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });
  int err = MPG123_OK;
  std::unique_ptr<mpg123_handle, void (*)(mpg123_handle*)> h(mpg123_new(nullptr, &err),
                                                             mpg123_delete);
  if (!h) return std::nullopt;
  mpg123_param(h.get(), MPG123_ADD_FLAGS, MPG123_QUIET, 0);
  // Signed 16-bit samples at whatever rate and channel count the file has.
  mpg123_format_none(h.get());
  const long* rates = nullptr;
  size_t count = 0;
  mpg123_rates(&rates, &count);
  // Enabling only 16-bit output at each supported rate is what makes the AUDIO_S16SYS label below
  // true.
  for (size_t i = 0; i < count; ++i)
    mpg123_format(h.get(), rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(h.get(), path.c_str()) != MPG123_OK) return std::nullopt;
  long rate = 0;
  int channels = 0, encoding = 0;
  if (mpg123_getformat(h.get(), &rate, &channels, &encoding) != MPG123_OK) {
    mpg123_close(h.get());
    return std::nullopt;
  }
  Pcm pcm{AUDIO_S16SYS, channels, static_cast<int>(rate), {}};
  std::vector<unsigned char> chunk(16384);
  for (;;) {
    size_t done = 0;
    const int r = mpg123_read(h.get(), chunk.data(), chunk.size(), &done);
    // Appended before the result is examined, since a read can deliver bytes together with a
    // status other than MPG123_OK.
    pcm.bytes.insert(pcm.bytes.end(), chunk.begin(), chunk.begin() + done);
    if (r == MPG123_DONE) break;
    if (r == MPG123_NEW_FORMAT) {
      // A change of format inside one short effect is not worth following: what came before
      // is kept.
      long rate2 = 0;
      int channels2 = 0, encoding2 = 0;
      mpg123_getformat(h.get(), &rate2, &channels2, &encoding2);
      if (rate2 != rate || channels2 != channels) break;
      continue;
    }
    if (r != MPG123_OK) {
      // A decoding error discards what was already read, so a damaged file gives no clip instead
      // of a cut one.
      pcm.bytes.clear();
      break;
    }
  }
  mpg123_close(h.get());
  if (pcm.bytes.empty()) return std::nullopt;
  return pcm;
}

}  // namespace

std::optional<Clip> decodeClip(const std::string& path, const SDL_AudioSpec& device) {
  std::optional<Pcm> pcm = startsWith(path, "RIFF") ? readWav(path) : readMp3(path);
  if (!pcm || pcm->channels <= 0 || pcm->rate <= 0) return std::nullopt;
  SDL_AudioCVT cvt;
  const int needed = SDL_BuildAudioCVT(&cvt, pcm->format, static_cast<Uint8>(pcm->channels),
                                       pcm->rate, device.format, device.channels, device.freq);
  if (needed < 0) return std::nullopt;
  // SDL_ConvertAudio works in place and may need more room than the source takes, so the buffer is
  // len_mult times the source length. The real length is known only afterwards, in len_cvt.
  Clip out(pcm->bytes.size() * static_cast<size_t>(std::max(cvt.len_mult, 1)));
  std::copy(pcm->bytes.begin(), pcm->bytes.end(), out.begin());
  cvt.buf = out.data();
  cvt.len = static_cast<int>(pcm->bytes.size());
  if (needed == 1) {
    if (SDL_ConvertAudio(&cvt) != 0) return std::nullopt;
    out.resize(static_cast<size_t>(std::max(cvt.len_cvt, 0)));
  } else {
    out.resize(pcm->bytes.size());
  }
  if (out.empty()) return std::nullopt;
  return out;
}

}  // namespace velkoro::engine::sdl
