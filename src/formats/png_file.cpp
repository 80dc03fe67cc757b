#include "formats/png_file.h"

#include <dlfcn.h>
#include <zlib.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <memory>

namespace kvz {
namespace {

struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

constexpr uint8_t signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr uint8_t bitDepth = 8;
constexpr uint8_t indexedColour = 3;
constexpr uint8_t noFilter = 0;
// The image data is cut into chunks of this size, as libpng cuts it, so
// that a file is the same byte for byte as one libpng writes.
constexpr size_t dataChunkBytes = 8192;
constexpr int zlibWindowBits = 15;
constexpr int zlibMemoryLevel = 8;

// zlib is loaded when a file is first written, not at every start: the
// scripted runner writes files only when a script takes shots. Loaded once,
// it stays.
struct Zlib {
  void* handle = dlopen(zlibLibrary, RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE);
  decltype(&::deflateInit2_) init = handle ? reinterpret_cast<decltype(init)>(dlsym(handle, "deflateInit2_")) : nullptr;
  decltype(&::deflate) compress = handle ? reinterpret_cast<decltype(compress)>(dlsym(handle, "deflate")) : nullptr;
  decltype(&::deflateEnd) end = handle ? reinterpret_cast<decltype(end)>(dlsym(handle, "deflateEnd")) : nullptr;
  Zlib() = default;
  Zlib(const Zlib&) = delete;
  Zlib& operator=(const Zlib&) = delete;
  ~Zlib() {
    if (handle) dlclose(handle);
  }
  bool loaded() const { return init && compress && end; }
};

// The chunks' check value: CRC-32 as PNG and zlib define it.
constexpr uint32_t crcPolynomial = 0xEDB88320;
constexpr std::array<uint32_t, 256> crcTable = [] {
  std::array<uint32_t, 256> table{};
  for (uint32_t n = 0; n < table.size(); ++n) {
    uint32_t c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? crcPolynomial ^ (c >> 1) : c >> 1;
    table[n] = c;
  }
  return table;
}();

uint32_t crc32Of(const uint8_t* data, size_t length) {
  uint32_t c = 0xFFFFFFFF;
  for (size_t i = 0; i < length; ++i) c = crcTable[(c ^ data[i]) & 0xFF] ^ (c >> 8);
  return c ^ 0xFFFFFFFF;
}

void putWord(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void putChunk(std::vector<uint8_t>& out, const char (&type)[5], const uint8_t* data, size_t length) {
  putWord(out, static_cast<uint32_t>(length));
  const size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data, data + length);
  putWord(out, crc32Of(out.data() + start, out.size() - start));
}

}  // namespace

// The file's form is libpng's for this kind of image (no filter on any
// row, zlib's default level), written without it: the scripted runner,
// which only writes PNG files, need not load libpng at every start.
PngError writeIndexedPng(const std::string& path, int width, int height, const uint8_t* indices,
                         const Palette& palette) {
  const auto rowBytes = static_cast<size_t>(width);
  std::vector<uint8_t> raw;
  raw.reserve((rowBytes + 1) * height);
  for (int y = 0; y < height; ++y) {
    raw.push_back(noFilter);
    raw.insert(raw.end(), indices + y * rowBytes, indices + (y + 1) * rowBytes);
  }

  std::vector<uint8_t> out(std::begin(signature), std::end(signature));
  std::vector<uint8_t> header;
  putWord(header, static_cast<uint32_t>(width));
  putWord(header, static_cast<uint32_t>(height));
  header.insert(header.end(), {bitDepth, indexedColour, 0, 0, 0});
  putChunk(out, "IHDR", header.data(), header.size());
  std::vector<uint8_t> colours;
  for (int i = 0; i < colourCount; ++i)
    colours.insert(colours.end(), {expand6to8(palette[i].r), expand6to8(palette[i].g), expand6to8(palette[i].b)});
  putChunk(out, "PLTE", colours.data(), colours.size());

  const Zlib zlib;
  if (!zlib.loaded()) return {PngFault::noZlib};
  z_stream z{};
  if (zlib.init(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, zlibWindowBits, zlibMemoryLevel, Z_DEFAULT_STRATEGY,
                ZLIB_VERSION, static_cast<int>(sizeof z)) != Z_OK)
    return {PngFault::noMemory};
  z.next_in = raw.data();
  z.avail_in = static_cast<uInt>(raw.size());
  uint8_t chunk[dataChunkBytes];
  int status = Z_OK;
  while (status == Z_OK) {
    z.next_out = chunk;
    z.avail_out = sizeof chunk;
    status = zlib.compress(&z, Z_FINISH);
    const size_t produced = sizeof chunk - z.avail_out;
    if (produced > 0) putChunk(out, "IDAT", chunk, produced);
  }
  zlib.end(&z);
  if (status != Z_STREAM_END) return {PngFault::notCompressed};
  putChunk(out, "IEND", nullptr, 0);

  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) return {PngFault::system, errno};
  if (std::fwrite(out.data(), 1, out.size(), file.get()) != out.size() || std::fflush(file.get()) != 0)
    return {PngFault::system, errno};
  return {};
}

}  // namespace kvz
