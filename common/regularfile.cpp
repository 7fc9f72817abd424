#include "common/regularfile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>

namespace {

void setError(QString *error, const QString &text) {
  if (error) *error = text;
}

QString systemError(int code) { return QString::fromLocal8Bit(std::strerror(code)); }

QString tooLargeText(qint64 sizeLimit) {
  return QStringLiteral("File larger than %1 bytes").arg(sizeLimit);
}

// Closes the descriptor when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// A regular file within the limit, opened for reading; -1 with `error` filled otherwise.
// The type is looked at before the open, so that no device or FIFO is ever opened, and again
// on the open descriptor, in case the path was replaced in between. O_NONBLOCK keeps even that
// second case from waiting on a FIFO; it changes nothing for a regular file.
int openRegular(const QString &path, qint64 sizeLimit, QString *error) {
  if (path.isEmpty()) {
    setError(error, QStringLiteral("No file name"));
    return -1;
  }
  const QByteArray name = QFile::encodeName(path);
  struct stat info {};
  if (::stat(name.constData(), &info) != 0) {
    setError(error, systemError(errno));
    return -1;
  }
  if (!S_ISREG(info.st_mode)) {
    setError(error, QStringLiteral("Not a regular file"));
    return -1;
  }
  if (info.st_size > sizeLimit) {
    setError(error, tooLargeText(sizeLimit));
    return -1;
  }
  const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    setError(error, systemError(errno));
    return -1;
  }
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    setError(error, QStringLiteral("Not a regular file"));
    return -1;
  }
  return fd;
}

}  // namespace

bool ReadRegularFile(const QString &path, qint64 sizeLimit, QByteArray &bytes, QString *error) {
  bytes.clear();
  const Descriptor file(openRegular(path, sizeLimit, error));
  if (file.get() < 0) return false;
  struct stat info {};
  ::fstat(file.get(), &info);
  // The size at the open is only a first guess: a solver may still be writing the file. One
  // byte beyond the limit is asked for, so that a file that grew past it is recognised.
  QByteArray buffer;
  buffer.resize(static_cast<qsizetype>(std::min<qint64>(info.st_size, sizeLimit) + 1));
  qint64 filled = 0;
  for (;;) {
    if (filled == buffer.size()) {
      if (filled > sizeLimit) {
        setError(error, tooLargeText(sizeLimit));
        return false;
      }
      buffer.resize(static_cast<qsizetype>(std::min<qint64>(filled * 2, sizeLimit + 1)));
    }
    const ssize_t got =
        ::read(file.get(), buffer.data() + filled, static_cast<size_t>(buffer.size() - filled));
    if (got < 0) {
      if (errno == EINTR) continue;
      setError(error, systemError(errno));
      return false;
    }
    if (got == 0) break;
    filled += got;
  }
  if (filled > sizeLimit) {
    setError(error, tooLargeText(sizeLimit));
    return false;
  }
  buffer.truncate(static_cast<qsizetype>(filled));
  bytes = std::move(buffer);
  return true;
}

bool CheckRegularFile(const QString &path, qint64 sizeLimit, QString *error) {
  const Descriptor file(openRegular(path, sizeLimit, error));
  return file.get() >= 0;
}

bool RegularFileLargerThan(const QString &path, qint64 sizeLimit) {
  struct stat info {};
  return !path.isEmpty() && ::stat(QFile::encodeName(path).constData(), &info) == 0 &&
         S_ISREG(info.st_mode) && info.st_size > sizeLimit;
}
