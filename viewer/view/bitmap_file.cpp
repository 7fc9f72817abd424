#include "view/bitmap_file.h"

#include <QIODevice>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "common/safe_file.h"

namespace {

constexpr int kFileHeaderSize = 14;
constexpr int kInfoHeaderSize = 40;
constexpr int kHeaderSize = kFileHeaderSize + kInfoHeaderSize;

void put16(unsigned char *at, std::uint16_t value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

void put32(unsigned char *at, std::uint32_t value) {
  put16(at, static_cast<std::uint16_t>(value));
  put16(at + 2, static_cast<std::uint16_t>(value >> 16));
}

// One picture row as blue, green, red bytes; the fourth byte of each pixel is dropped.
void packRow(const std::uint32_t *pixels, int width, unsigned char *out) {
  int x = 0;
  // Four pixels at a time into one 8-byte and one 4-byte store (a packed array copied out
  // instead makes the processor wait on its own stores).
  for (; x + 4 <= width; x += 4, out += 12) {
    const std::uint64_t a = pixels[x] & 0xFFFFFFu;
    const std::uint64_t b = pixels[x + 1] & 0xFFFFFFu;
    const std::uint64_t c = pixels[x + 2] & 0xFFFFFFu;
    const std::uint64_t d = pixels[x + 3] & 0xFFFFFFu;
    const std::uint64_t low = a | (b << 24) | (c << 48);
    const std::uint32_t high = static_cast<std::uint32_t>((c >> 16) | (d << 8));
    std::memcpy(out, &low, sizeof low);
    std::memcpy(out + 8, &high, sizeof high);
  }
  for (; x < width; ++x, out += 3) {
    const std::uint32_t p = pixels[x];
    out[0] = static_cast<unsigned char>(p);
    out[1] = static_cast<unsigned char>(p >> 8);
    out[2] = static_cast<unsigned char>(p >> 16);
  }
}

// The sizes of a 32-bit RGB picture's bitmap file; `direct` is false for pictures that
// QImage writes.
struct BitmapLayout {
  bool direct = false;
  int width = 0;
  int height = 0;
  std::size_t rowBytes = 0;
  std::size_t imageBytes = 0;
  std::size_t fileBytes = 0;
};

BitmapLayout layoutOf(const QImage &picture) {
  BitmapLayout layout;
  if (picture.format() != QImage::Format_RGB32 || QSysInfo::ByteOrder != QSysInfo::LittleEndian)
    return layout;
  layout.width = picture.width();
  layout.height = picture.height();
  layout.rowBytes = (static_cast<std::size_t>(layout.width) * 3 + 3) & ~std::size_t(3);
  layout.imageBytes = layout.rowBytes * static_cast<std::size_t>(layout.height);
  layout.fileBytes = kHeaderSize + layout.imageBytes;
  layout.direct = layout.fileBytes <= 0xFFFFFFFFu;
  return layout;
}

void writeHeader(const QImage &picture, const BitmapLayout &layout, unsigned char *header) {
  header[0] = 'B';
  header[1] = 'M';
  put32(header + 2, static_cast<std::uint32_t>(layout.fileBytes));
  put32(header + 6, 0);
  put32(header + 10, kHeaderSize);
  unsigned char *const info = header + kFileHeaderSize;
  put32(info + 0, kInfoHeaderSize);
  put32(info + 4, static_cast<std::uint32_t>(layout.width));
  put32(info + 8, static_cast<std::uint32_t>(layout.height));
  put16(info + 12, 1);   // planes
  put16(info + 14, 24);  // bits a pixel
  put32(info + 16, 0);   // no compression
  put32(info + 20, static_cast<std::uint32_t>(layout.imageBytes));
  put32(info + 24, static_cast<std::uint32_t>(picture.dotsPerMeterX()));
  put32(info + 28, static_cast<std::uint32_t>(picture.dotsPerMeterY()));
  put32(info + 32, 0);  // colours used
  put32(info + 36, 0);  // important colours
}

// The file row of picture line `y` (rows go bottom-up), padding included.
void writeRow(const QImage &picture, const BitmapLayout &layout, int y, unsigned char *row) {
  const std::size_t pixelBytes = std::size_t(layout.width) * 3;
  packRow(reinterpret_cast<const std::uint32_t *>(picture.constScanLine(y)), layout.width, row);
  std::memset(row + pixelBytes, 0, layout.rowBytes - pixelBytes);
}

}  // namespace

bool WriteBitmap(const QImage &picture, QIODevice &device) {
  if (picture.isNull()) return false;
  const BitmapLayout layout = layoutOf(picture);
  if (!layout.direct) return picture.save(&device, "BMP");

  // The rows go out in pieces of about a quarter megabyte through one buffer kept for the
  // next bitmap: a series writes hundreds alike, and a fresh buffer costs its page faults.
  constexpr std::size_t kPieceBytes = std::size_t(1) << 18;
  static std::vector<unsigned char> buffer;
  const std::size_t pieceBytes = std::max(kPieceBytes, kHeaderSize + layout.rowBytes);
  if (buffer.size() < pieceBytes || buffer.size() > 4 * pieceBytes) buffer.assign(pieceBytes, 0);

  const auto flush = [&device](const unsigned char *data, std::size_t size) {
    while (size > 0) {
      const qint64 written = device.write(reinterpret_cast<const char *>(data), qint64(size));
      if (written <= 0) return false;
      data += written;
      size -= std::size_t(written);
    }
    return true;
  };
  writeHeader(picture, layout, buffer.data());
  std::size_t used = kHeaderSize;
  for (int y = layout.height - 1; y >= 0; --y) {
    if (used + layout.rowBytes > buffer.size()) {
      if (!flush(buffer.data(), used)) return false;
      used = 0;
    }
    writeRow(picture, layout, y, buffer.data() + used);
    used += layout.rowBytes;
  }
  return flush(buffer.data(), used);
}

bool SavePictureAsBitmap(const QImage &picture, const QString &path, QString *error) {
  auto fail = [&](const QString &reason) {
    if (error) *error = reason;
    return false;
  };
  if (picture.isNull()) return fail(QStringLiteral("保存する図がありません。"));
  SafeFile file(path);
  if (!file.open()) return fail(file.errorString());
  if (!WriteBitmap(picture, file.device())) {
    const QString reason = file.errorString().isEmpty()
                               ? QStringLiteral("ビットマップに変換できません。")
                               : file.errorString();
    file.cancel();
    return fail(reason);
  }
  if (!file.commit()) return fail(file.errorString());
  return true;
}
