#include "platform/picture_memory.h"

#include "platform/shared_bands.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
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

void fillRun(quint32 *p, std::size_t n, quint32 value, bool stream);

// Threads that make kept buffers white in the background: as many as take the memory's pace
// without taking every core from the drawing that goes on meanwhile.
constexpr int kBackgroundThreads = 4;
constexpr quint32 kWhitePixel = 0xFFFFFFFFu;

// The white fill of one kept buffer, in bands of kFillBandBytes that the background threads,
// and a picture that cannot wait for them, take in turn. Held by whoever may still take a
// band, so it outlives a buffer that is taken or freed meanwhile; a band is only taken while
// the buffer is kept or by whoever took it, and the buffer is freed only once every band is
// done (cancel).
class WhiteFill {
 public:
  WhiteFill(void *bits, std::size_t bytes)
      : bits_(static_cast<quint32 *>(bits)),
        bytes_(bytes),
        bands_(static_cast<int>((bytes + kFillBandBytes - 1) / kFillBandBytes)) {}

  // Fills the next band not yet taken; false when every band was taken.
  bool takeBand() {
    const int band = next_.fetch_add(1, std::memory_order_relaxed);
    if (band >= bands_) return false;
    if (!cancelled_.load(std::memory_order_relaxed)) {
      const std::size_t first = std::size_t(band) * kFillBandBytes;
      const std::size_t last = std::min(bytes_, first + kFillBandBytes);
      fillRun(bits_ + first / 4, (last - first) / 4, kWhitePixel, true);
#if defined(__SSE2__)
      _mm_sfence();  // the streamed pixels are seen before the band counts as done
#endif
    }
    done_.fetch_add(1, std::memory_order_release);
    return true;
  }
  // Every band filled (or skipped, when cancelled), and what was stored seen by the caller.
  bool finished() const { return done_.load(std::memory_order_acquire) >= bands_; }
  bool white() const { return finished() && !cancelled_.load(std::memory_order_relaxed); }
  void waitUntilFinished() const {
    while (!finished()) std::this_thread::yield();
  }
  // Whoever needs the buffer white now takes the bands left, with the band helpers, so that
  // waiting is never slower than filling the buffer now.
  void finish() {
    const int left = bands_ - std::min(bands_, next_.load(std::memory_order_relaxed));
    if (left > 0) shared_bands::Run(left, kHelpers, [this](int) { takeBand(); });
    waitUntilFinished();
  }
  // Stops the fill: the bands not started are skipped, the ones under way are waited for.
  void cancel() {
    cancelled_.store(true, std::memory_order_relaxed);
    while (takeBand()) {
    }
    waitUntilFinished();
  }

 private:
  quint32 *const bits_;
  const std::size_t bytes_;
  const int bands_;
  std::atomic<int> next_{0};
  std::atomic<int> done_{0};
  std::atomic<bool> cancelled_{false};
};

// The background threads and the fills waiting for them, oldest first. Never destroyed, nor
// are its threads ended: a fill may still run while the program ends (it holds its WhiteFill,
// and the buffer it fills is kept by the pool, which is never destroyed either).
class Whitener {
 public:
  void start(std::shared_ptr<WhiteFill> fill) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      fills_.push_back(std::move(fill));
      const int wanted = std::max(1, shared_bands::AvailableHelpers(kBackgroundThreads));
      // Without a thread the fill is still done: by the picture that takes the buffer.
      try {
        for (; threads_ < wanted; ++threads_) std::thread([this] { work(); }).detach();
      } catch (const std::system_error &) {
      }
    }
    wake_.notify_all();
  }

 private:
  void work() {
    for (;;) {
      std::shared_ptr<WhiteFill> fill;
      {
        std::unique_lock<std::mutex> lock(mutex_);
        wake_.wait(lock, [this] { return !fills_.empty(); });
        fill = fills_.front();
      }
      while (fill->takeBand()) {
      }
      std::lock_guard<std::mutex> lock(mutex_);
      if (!fills_.empty() && fills_.front() == fill) fills_.pop_front();
    }
  }

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::shared_ptr<WhiteFill>> fills_;
  int threads_ = 0;
};

Whitener &whitener() {
  static Whitener *const instance = new Whitener;
  return *instance;
}

// The buffer behind a live image, the bytes of the image's rows, and whether the bytes beyond
// them are white (made white in the background and not written since: nothing writes beyond
// an image). Only the image's rows need making white again then.
struct Live {
  Buffer buffer;
  std::size_t used = 0;
  bool tailWhite = false;
};

// A buffer taken from the pool or newly allocated, with its background fill if it has one.
struct Taken {
  Buffer buffer;
  std::shared_ptr<WhiteFill> fill;
};

bool fits(std::size_t capacity, std::size_t wanted) {
  return capacity >= wanted && capacity - wanted <= wanted;
}

// The kept buffers, oldest first. Never destroyed: pictures held in static storage may give
// their bits back while the program ends.
class Pool {
 public:
  // The smallest kept buffer that holds wanted bytes without wasting more than wanted again,
  // or a new one of wanted bytes, or, where that cannot be had, of size bytes. For a white
  // picture a buffer made white comes first, then one being made white, then the others;
  // but where the only buffer of that size is being made white, a second one is allocated,
  // so that a window redrawn again and again uses the two in turn.
  Taken take(std::size_t size, std::size_t wanted, bool white) {
    Taken taken;
    if (takeKept(wanted, white, true, &taken)) return taken;
    taken.buffer = allocate(wanted);
    if (taken.buffer.bits) return taken;
    // No memory for a second buffer: the one being made white serves after all.
    if (white && takeKept(wanted, white, false, &taken)) return taken;
    if (wanted != size) taken.buffer = allocate(size);
    return taken;
  }

  // The buffers behind live images, so that an image can be given more rows in place.
  void track(Live *info) {
    std::lock_guard<std::mutex> lock(mutex_);
    live_[info->buffer.bits] = info;
  }
  void untrack(const void *bits) {
    std::lock_guard<std::mutex> lock(mutex_);
    live_.erase(bits);
  }
  Live *tracked(const void *bits) {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = live_.find(bits);
    return found == live_.end() ? nullptr : found->second;
  }

  // Keeps the buffer, the newest kept, and starts making its first dirty bytes white in the
  // background when it is large (the bytes beyond are white); the oldest go while more are
  // kept than allowed.
  void give(const Buffer &buffer, std::size_t dirty) {
    std::vector<Kept> freed;
    std::shared_ptr<WhiteFill> fill;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      kept_.push_back(Kept{buffer, nullptr});
      bytes_ += buffer.capacity;
      while (!kept_.empty() &&
             (static_cast<int>(kept_.size()) > kKeptBuffers || bytes_ > kKeptBytes)) {
        freed.push_back(std::move(kept_.front()));
        bytes_ -= freed.back().buffer.capacity;
        kept_.erase(kept_.begin());
      }
      if (!kept_.empty() && kept_.back().buffer.bits == buffer.bits &&
          buffer.capacity >= kBackgroundWhiteBytes) {
        fill = std::make_shared<WhiteFill>(buffer.bits, std::min(dirty, buffer.capacity));
        kept_.back().fill = fill;
      }
    }
    if (fill) whitener().start(std::move(fill));
    freeAll(freed);
  }

  PoolState state() {
    std::lock_guard<std::mutex> lock(mutex_);
    PoolState state{static_cast<int>(kept_.size()), bytes_, 0, 0};
    for (const Kept &kept : kept_) {
      if (!kept.fill) continue;
      if (kept.fill->finished())
        state.white += kept.fill->white() ? 1 : 0;
      else
        ++state.whitening;
    }
    return state;
  }

  void waitForBackground() {
    std::vector<std::shared_ptr<WhiteFill>> fills;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      for (const Kept &kept : kept_)
        if (kept.fill) fills.push_back(kept.fill);
    }
    for (const auto &fill : fills) fill->waitUntilFinished();
  }

  void release() {
    std::vector<Kept> freed;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      freed.swap(kept_);
      bytes_ = 0;
    }
    freeAll(freed);
  }

 private:
  struct Kept {
    Buffer buffer;
    std::shared_ptr<WhiteFill> fill;  // made or being made white in the background
  };

  // Takes the kept buffer that serves best (see take), if there is one; with second, none
  // when a second buffer should be allocated instead.
  bool takeKept(std::size_t wanted, bool white, bool second, Taken *taken) {
    std::lock_guard<std::mutex> lock(mutex_);
    auto best = kept_.end();
    int bestRank = 0;
    int fitting = 0;
    for (auto it = kept_.begin(); it != kept_.end(); ++it) {
      if (!fits(it->buffer.capacity, wanted)) continue;
      ++fitting;
      const int rank = !white || !it->fill ? 2 : it->fill->finished() ? 0 : 1;
      if (best == kept_.end() || rank < bestRank ||
          (rank == bestRank && it->buffer.capacity < best->buffer.capacity)) {
        best = it;
        bestRank = rank;
      }
    }
    if (best == kept_.end()) return false;
    if (second && white && bestRank == 1 && fitting == 1 &&
        2 * best->buffer.capacity <= kKeptBytes) {
      for (const auto &entry : live_)
        if (fits(entry.second->buffer.capacity, wanted)) ++fitting;
      if (fitting == 1) return false;
    }
    taken->buffer = best->buffer;
    taken->fill = std::move(best->fill);
    bytes_ -= best->buffer.capacity;
    kept_.erase(best);
    return true;
  }

  // No longer kept: a background fill still running on one is stopped before it goes.
  static void freeAll(std::vector<Kept> &buffers) {
    for (Kept &kept : buffers) {
      if (kept.fill) kept.fill->cancel();
      std::free(kept.buffer.bits);
    }
  }

  std::mutex mutex_;
  std::vector<Kept> kept_;
  std::size_t bytes_ = 0;
  std::unordered_map<const void *, Live *> live_;
};

Pool &pool() {
  static Pool *const instance = new Pool;
  return *instance;
}

// The image's cleanup: the bits go back to the pool (unless another image has taken them).
void giveBack(void *info) {
  Live *live = static_cast<Live *>(info);
  if (live->buffer.bits) {
    pool().untrack(live->buffer.bits);
    pool().give(live->buffer, live->tailWhite ? live->used : live->buffer.capacity);
  }
  delete live;
}

// An image over the buffer, which it gives back when its last copy is gone.
QImage imageOver(const Buffer &buffer, int width, int height, bool tailWhite) {
  Live *info = new Live{buffer, std::size_t(width) * 4 * std::size_t(height), tailWhite};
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

QImage newImage(int width, int height, int roomHeight, bool white) {
  if (width <= 0 || height <= 0) return QImage();
  const std::size_t bytesPerLine = std::size_t(width) * 4;
  const std::size_t size = bytesPerLine * std::size_t(height);
  Taken taken = pool().take(
      size, std::max(size, bytesPerLine * std::size_t(std::max(roomHeight, 0))), white);
  if (!taken.buffer.bits) return QImage();
  bool madeWhite = false;
  if (taken.fill) {
    if (white) {
      taken.fill->finish();
      madeWhite = true;
    } else {
      taken.fill->cancel();
    }
  }
  QImage image = imageOver(taken.buffer, width, height, madeWhite);
  if (white && !madeWhite) Fill(image, kWhitePixel);
  return image;
}

QImage regrow(QImage &image, int height, bool *tailWhite) {
  // Bits shared with a copy stay where they are: the copy shows them.
  if (image.isNull() || !image.isDetached() || image.format() != QImage::Format_RGB32 ||
      height <= 0)
    return QImage();
  const int width = image.width();
  const std::size_t bytesPerLine = std::size_t(width) * 4;
  if (std::size_t(image.bytesPerLine()) != bytesPerLine) return QImage();
  Live *info = pool().tracked(image.constBits());
  if (!info || info->buffer.capacity < bytesPerLine * std::size_t(height)) return QImage();
  const Live live = *info;
  const int oldHeight = image.height();
  info->buffer.bits = nullptr;  // the old image's cleanup must not give the bits back
  image = QImage();
  *tailWhite = live.tailWhite;
  // The rows added may be written from now on; the rows beyond them are still as they were.
  // Rows given up may have been written.
  return imageOver(live.buffer, width, height, live.tailWhite && height >= oldHeight);
}

}  // namespace

QImage NewImage(int width, int height, int roomHeight) {
  return newImage(width, height, roomHeight, false);
}

QImage NewWhiteImage(int width, int height, int roomHeight) {
  return newImage(width, height, roomHeight, true);
}

QImage Regrow(QImage &image, int height) {
  bool tailWhite = false;
  return regrow(image, height, &tailWhite);
}

QImage RegrowWhite(QImage &image, int height) {
  const int oldHeight = image.height();
  bool tailWhite = false;
  QImage grown = regrow(image, height, &tailWhite);
  if (!grown.isNull() && !tailWhite && height > oldHeight)
    FillRect(grown, 0, oldHeight, grown.width(), height, kWhitePixel);
  return grown;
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

void WaitForBackground() { pool().waitForBackground(); }

void Release() { pool().release(); }

}  // namespace picture_memory
