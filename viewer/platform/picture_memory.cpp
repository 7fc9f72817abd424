#include "platform/picture_memory.h"

#include <cstring>
#include <deque>
#include <iterator>
#include <utility>

namespace picture_memory {
namespace {

std::deque<QImage> &kept() {
  static std::deque<QImage> pictures;  // the most recent last
  return pictures;
}

// White is every byte 0xFF: one memset, which runs at the pace of the memory (QImage::fill
// takes about half as long again for a picture at 800 %).
void makeWhite(QImage &image) { std::memset(image.bits(), 0xFF, std::size_t(image.sizeInBytes())); }

}  // namespace

QImage NewWhiteImage(int width, int height) {
  if (width <= 0 || height <= 0) return QImage();
  std::deque<QImage> &pictures = kept();
  for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
    // A picture shared with a copy (on the clipboard, say) would be copied by the first write.
    if (it->width() != width || it->height() != height || !it->isDetached()) continue;
    QImage image = std::move(*it);
    pictures.erase(std::next(it).base());
    makeWhite(image);
    return image;
  }
  QImage image(width, height, QImage::Format_RGB32);
  if (!image.isNull()) makeWhite(image);
  return image;
}

void GiveBack(QImage &picture) {
  QImage image = std::move(picture);
  picture = QImage();
  // A picture still shared (with the window that shows it, say) could never be taken again.
  if (image.isNull() || image.format() != QImage::Format_RGB32 || !image.isDetached()) return;
  std::deque<QImage> &pictures = kept();
  if (pictures.size() >= kKeptPictures) pictures.pop_front();
  pictures.push_back(std::move(image));
}

}  // namespace picture_memory
