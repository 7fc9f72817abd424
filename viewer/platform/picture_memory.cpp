#include "platform/picture_memory.h"

#include "platform/shared_bands.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <vector>

#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace picture_memory {
namespace {

constexpr std::size_t kHugePage = std::size_t{2} << 20;
constexpr std::size_t kLineAlign = 64;
// Fills from this size on bypass the cache (several times a core's own cache: the drawing
// that follows touches a small part of what was filled, such as the glyphs in a text cell
// at 800 %) and are shared out in bands to helper threads: one core alone cannot write
// memory as fast as the memory takes it.
constexpr std::size_t kStreamingFillBytes = std::size_t{4} << 20;
constexpr std::size_t kSharedFillBytes = std::size_t{4} << 20;
constexpr std::size_t kFillBandBytes = std::size_t{1} << 20;
constexpr int kHelpers = 3;

struct Buffer {
  void *bits = nullptr;
  std::size_t capacity = 0;
};

std::size_t roundUp(std::size_t n, std::size_t to) { return (n + to - 1) / to * to; }

Buffer allocate(std::size_t size) {
  const bool huge = size >= kHugePageThreshold;
  const std::size_t align = huge ? kHugePage : kLineAlign;
  Buffer buffer;
  buffer.capacity = roundUp(size, align);
  buffer.bits = std::aligned_alloc(align, buffer.capacity);
  if (!buffer.bits) return Buffer{};
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  // Advice only: where huge pages are off or unavailable the pages stay small.
  if (huge) madvise(buffer.bits, buffer.capacity, MADV_HUGEPAGE);
#endif
  return buffer;
}

// The kept buffers, oldest first. Never destroyed: pictures held in static storage may give
// their bits back while the program ends.
class Pool {
 public:
  // The smallest kept buffer that holds wanted bytes without wasting more than wanted again,
  // or a new one of wanted bytes, or, where that cannot be had, of size bytes.
  Buffer take(std::size_t size, std::size_t wanted) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      auto best = kept_.end();
      for (auto it = kept_.begin(); it != kept_.end(); ++it) {
        if (it->capacity < wanted || it->capacity - wanted > wanted) continue;
        if (best == kept_.end() || it->capacity < best->capacity) best = it;
      }
      if (best != kept_.end()) {
        const Buffer buffer = *best;
        bytes_ -= buffer.capacity;
        kept_.erase(best);
        return buffer;
      }
    }
    const Buffer buffer = allocate(wanted);
    return buffer.bits || wanted == size ? buffer : allocate(size);
  }

  // The buffers behind live images, so that an image can be given more rows in place.
  void track(Buffer *info) {
    std::lock_guard<std::mutex> lock(mutex_);
    live_[info->bits] = info;
  }
  void untrack(const void *bits) {
    std::lock_guard<std::mutex> lock(mutex_);
    live_.erase(bits);
  }
  Buffer *tracked(const void *bits) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = live_.find(bits);
    return found == live_.end() ? nullptr : found->second;
  }

  void give(const Buffer &buffer) {
    std::vector<void *> freed;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      kept_.push_back(buffer);
      bytes_ += buffer.capacity;
      while (!kept_.empty() &&
             (static_cast<int>(kept_.size()) > kKeptBuffers || bytes_ > kKeptBytes)) {
        freed.push_back(kept_.front().bits);
        bytes_ -= kept_.front().capacity;
        kept_.erase(kept_.begin());
      }
    }
    for (void *bits : freed) std::free(bits);
  }

  PoolState state() {
    std::lock_guard<std::mutex> lock(mutex_);
    return PoolState{static_cast<int>(kept_.size()), bytes_};
  }

  void release() {
    std::vector<Buffer> freed;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      freed.swap(kept_);
      bytes_ = 0;
    }
    for (const Buffer &buffer : freed) std::free(buffer.bits);
  }

 private:
  std::mutex mutex_;
  std::vector<Buffer> kept_;
  std::size_t bytes_ = 0;
  std::unordered_map<const void *, Buffer *> live_;
};

Pool &pool() {
  static Pool *const instance = new Pool;
  return *instance;
}

// The image's cleanup: the bits go back to the pool (unless another image has taken them).
void giveBack(void *info) {
  Buffer *buffer = static_cast<Buffer *>(info);
  if (buffer->bits) {
    pool().untrack(buffer->bits);
    pool().give(*buffer);
  }
  delete buffer;
}

// An image over the buffer, which it gives back when its last copy is gone.
QImage imageOver(const Buffer &buffer, int width, int height) {
  Buffer *info = new Buffer(buffer);
  pool().track(info);
  QImage image(static_cast<uchar *>(buffer.bits), width, height, qsizetype(width) * 4,
               QImage::Format_RGB32, giveBack, info);
  if (image.isNull()) giveBack(info);  // Qt refused the size; it calls no cleanup then
  return image;
}

// n pixels from p; with stream, past the cache (the caller fences).
void fillRun(quint32 *p, std::size_t n, quint32 value, bool stream) {
#if defined(__SSE2__)
  while (n > 0 && (reinterpret_cast<std::uintptr_t>(p) & 15u) != 0) {
    *p++ = value;
    --n;
  }
  const __m128i v = _mm_set1_epi32(static_cast<int>(value));
  __m128i *q = reinterpret_cast<__m128i *>(p);
  const std::size_t blocks = n / 16;  // 64 bytes a step
  if (stream) {
    for (std::size_t b = 0; b < blocks; ++b, q += 4) {
      _mm_stream_si128(q, v);
      _mm_stream_si128(q + 1, v);
      _mm_stream_si128(q + 2, v);
      _mm_stream_si128(q + 3, v);
    }
  } else {
    for (std::size_t b = 0; b < blocks; ++b, q += 4) {
      _mm_store_si128(q, v);
      _mm_store_si128(q + 1, v);
      _mm_store_si128(q + 2, v);
      _mm_store_si128(q + 3, v);
    }
  }
  p += blocks * 16;
  n -= blocks * 16;
#else
  (void)stream;
#endif
  std::fill_n(p, n, value);
}

// Rows of a rectangle: width pixels from first, rows rows, stride pixels apart.
struct Rows {
  quint32 *first = nullptr;
  std::size_t width = 0;
  std::size_t stride = 0;
  std::size_t rows = 0;
  quint32 value = 0;
  bool stream = false;

  void fill(std::size_t from, std::size_t to) const {
    if (stride == width) {
      fillRun(first + from * stride, (to - from) * width, value, stream);
    } else {
      for (std::size_t row = from; row < to; ++row)
        fillRun(first + row * stride, width, value, stream);
    }
#if defined(__SSE2__)
    if (stream) _mm_sfence();  // the streamed pixels are seen before the fill counts as done
#endif
  }
};

void fillRows(Rows rows) {
  if (rows.width == 0 || rows.rows == 0) return;
  const std::size_t bytes = rows.width * rows.rows * sizeof(quint32);
  rows.stream = bytes >= kStreamingFillBytes;
  if (bytes < kSharedFillBytes) {
    rows.fill(0, rows.rows);
    return;
  }
  const std::size_t bandRows =
      std::max<std::size_t>(1, kFillBandBytes / (rows.width * sizeof(quint32)));
  ShareRows(static_cast<int>(rows.rows), static_cast<int>((rows.rows + bandRows - 1) / bandRows),
            [&rows](int first, int last) { rows.fill(std::size_t(first), std::size_t(last)); });
}

}  // namespace

QImage NewImage(int width, int height, int roomHeight) {
  if (width <= 0 || height <= 0) return QImage();
  const std::size_t bytesPerLine = std::size_t(width) * 4;
  const std::size_t size = bytesPerLine * std::size_t(height);
  const Buffer buffer =
      pool().take(size, std::max(size, bytesPerLine * std::size_t(std::max(roomHeight, 0))));
  if (!buffer.bits) return QImage();
  return imageOver(buffer, width, height);
}

QImage Regrow(QImage &image, int height) {
  // Bits shared with a copy stay where they are: the copy shows them.
  if (image.isNull() || !image.isDetached() || image.format() != QImage::Format_RGB32 ||
      height <= 0)
    return QImage();
  const int width = image.width();
  const std::size_t bytesPerLine = std::size_t(width) * 4;
  if (std::size_t(image.bytesPerLine()) != bytesPerLine) return QImage();
  Buffer *info = pool().tracked(image.constBits());
  if (!info || info->capacity < bytesPerLine * std::size_t(height)) return QImage();
  const Buffer buffer = *info;
  info->bits = nullptr;  // the old image's cleanup must not give the bits back
  image = QImage();
  return imageOver(buffer, width, height);
}

void Fill(QImage &image, QRgb colour) {
  if (image.isNull()) return;
  if (image.format() != QImage::Format_RGB32 && image.format() != QImage::Format_ARGB32) {
    image.fill(colour);
    return;
  }
  // As QImage::fill: an opaque format stores the pixel opaque.
  const quint32 value = image.format() == QImage::Format_RGB32 ? (colour | 0xFF000000u) : colour;
  FillRect(image, 0, 0, image.width(), image.height(), value);
}

void FillRect(QImage &image, int left, int top, int right, int bottom, quint32 value) {
  left = std::max(left, 0);
  top = std::max(top, 0);
  right = std::min(right, image.width());
  bottom = std::min(bottom, image.height());
  if (left >= right || top >= bottom) return;
  Q_ASSERT(image.depth() == 32 && image.bytesPerLine() % 4 == 0);
  uchar *bits = image.bits();  // detaches from copies, as QImage::fill does
  Rows rows;
  rows.stride = std::size_t(image.bytesPerLine()) / sizeof(quint32);
  rows.first =
      reinterpret_cast<quint32 *>(bits) + rows.stride * std::size_t(top) + std::size_t(left);
  rows.width = std::size_t(right - left);
  rows.rows = std::size_t(bottom - top);
  rows.value = value;
  fillRows(rows);
}

void ShareRows(int rows, int bands, const std::function<void(int, int)> &work) {
  if (rows <= 0) return;
  bands = std::clamp(bands, 1, rows);
  const int bandRows = (rows + bands - 1) / bands;
  shared_bands::Run((rows + bandRows - 1) / bandRows, kHelpers, [&](int band) {
    const int first = band * bandRows;
    work(first, std::min(first + bandRows, rows));
  });
}

PoolState State() { return pool().state(); }

void Release() { pool().release(); }

}  // namespace picture_memory
