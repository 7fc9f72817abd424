#include "platform/safe_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

const char kNotRegularFileReason[] =
    "出力先は通常のファイルではありません（パイプ、デバイス、フォルダなど）。置き換えずに中止しまし"
    "た。";

namespace {

QString systemReason(int code) {
  char buffer[256];
  // The GNU variant: the text may live in the buffer or in the library.
  const char *text = strerror_r(code, buffer, sizeof buffer);
  return QString::fromLocal8Bit(text);
}

QByteArray folderOf(const QByteArray &path) {
  const int slash = path.lastIndexOf('/');
  if (slash < 0) return QByteArrayLiteral(".");
  if (slash == 0) return QByteArrayLiteral("/");
  return path.left(slash);
}

QByteArray namePartOf(const QByteArray &path) { return path.mid(path.lastIndexOf('/') + 1); }

// A device over the temporary file's descriptor. Nothing is buffered, so a write the system
// refuses fails on the spot, and the first failure is kept even when a caller does not look
// at the result of its write.
class DescriptorDevice : public QIODevice {
 public:
  explicit DescriptorDevice(int fd) : fd_(fd) {}
  bool isSequential() const override { return true; }
  int failure() const { return failure_; }

 protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *data, qint64 size) override {
    if (failure_ != 0) return -1;
    qint64 done = 0;
    while (done < size) {
      const ssize_t written = ::write(fd_, data + done, static_cast<size_t>(size - done));
      if (written < 0 && errno == EINTR) continue;
      if (written <= 0) {
        // A write that takes nothing without an error would loop for ever: a full disk.
        failure_ = written < 0 ? errno : ENOSPC;
        setErrorString(systemReason(failure_));
        return -1;
      }
      done += written;
    }
    return done;
  }

 private:
  int fd_;
  int failure_ = 0;
};

}  // namespace

struct SafeFile::Data {
  QString path;
  QByteArray finalPath;  // the file that takes the bytes (a link's target)
  QByteArray tempPath;
  int fd = -1;
  std::unique_ptr<DescriptorDevice> device;
  QString error;

  bool fail(const QString &reason) {
    if (error.isEmpty()) error = reason;
    discard();
    return false;
  }
  bool failWithErrno(int code) { return fail(systemReason(code)); }

  void discard() {
    if (device) device->close();
    if (fd >= 0) ::close(fd);
    fd = -1;
    if (!tempPath.isEmpty()) ::unlink(tempPath.constData());
    tempPath.clear();
  }

  // Follows symbolic links to the file that takes the bytes; refuses what is not a regular
  // file. `existing` receives the status of a file that is already there.
  bool resolveTarget(struct stat *existing, bool *exists) {
    QByteArray at = QFile::encodeName(path);
    *exists = false;
    for (int depth = 0; depth < 40; ++depth) {
      struct stat status {};
      if (::lstat(at.constData(), &status) != 0) {
        if (errno != ENOENT) return failWithErrno(errno);
        finalPath = at;  // a new file (or the missing target of a link)
        return true;
      }
      if (S_ISLNK(status.st_mode)) {
        char link[4096];
        const ssize_t size = ::readlink(at.constData(), link, sizeof link - 1);
        if (size < 0) return failWithErrno(errno);
        const QByteArray next(link, size);
        at = next.startsWith('/') ? next : folderOf(at) + '/' + next;
        continue;
      }
      if (!S_ISREG(status.st_mode)) return fail(QString::fromUtf8(kNotRegularFileReason));
      *existing = status;
      *exists = true;
      finalPath = at;
      return true;
    }
    return failWithErrno(ELOOP);
  }

  bool createTemporary(const struct stat &existing, bool exists) {
    const QByteArray folder = folderOf(finalPath);
    // A name near the longest a folder takes leaves no room for the additions: cut it short.
    const QByteArray stem = folder + "/." + namePartOf(finalPath).left(200) + '.';
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QByteArray candidate =
          stem + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
      // 0666 less the user's mask, as any new file gets.
      fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        tempPath = candidate;
        break;
      }
      if (errno != EEXIST) return failWithErrno(errno);
    }
    if (fd < 0) return failWithErrno(EEXIST);
    if (exists) {
      // The new file keeps the access rights (and, where allowed, the owner) of the old one.
      // Only the super-user may give a file away: anyone else's new file stays their own.
      [[maybe_unused]] const int owned = ::fchown(fd, existing.st_uid, existing.st_gid);
      if (::fchmod(fd, existing.st_mode & 07777) != 0) return failWithErrno(errno);
    }
    device = std::make_unique<DescriptorDevice>(fd);
    device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    return true;
  }
};

SafeFile::SafeFile(const QString &path) : d(std::make_unique<Data>()) { d->path = path; }

SafeFile::~SafeFile() { d->discard(); }

bool SafeFile::open() {
  d->discard();
  d->error.clear();
  if (d->path.isEmpty()) return d->failWithErrno(ENOENT);
  struct stat existing {};
  bool exists = false;
  if (!d->resolveTarget(&existing, &exists)) return false;
  return d->createTemporary(existing, exists);
}

QIODevice &SafeFile::device() {
  // Before open() (or after a failed one) the device is a closed one that takes no bytes.
  if (!d->device) d->device = std::make_unique<DescriptorDevice>(-1);
  return *d->device;
}

bool SafeFile::commit() {
  if (d->fd < 0 || !d->device) return d->fail(d->error.isEmpty() ? systemReason(EBADF) : d->error);
  if (d->device->failure() != 0) return d->failWithErrno(d->device->failure());
  d->device->close();
  // Bytes the disk has not taken yet can still fail here (delayed allocation, network file
  // systems): the old file is replaced only by a file that is known to be on the disk.
  if (::fsync(d->fd) != 0) return d->failWithErrno(errno);
  const int fd = d->fd;
  d->fd = -1;
  if (::close(fd) != 0) return d->failWithErrno(errno);
  if (::rename(d->tempPath.constData(), d->finalPath.constData()) != 0)
    return d->failWithErrno(errno);
  // The folder is not flushed as well: a rename lost in a crash leaves the old file, whole,
  // and a series of hundreds of bitmaps would wait on the disk twice as often.
  d->tempPath.clear();
  return true;
}

void SafeFile::cancel() { d->discard(); }

QString SafeFile::errorString() const {
  if (d->error.isEmpty() && d->device && d->device->failure() != 0)
    return systemReason(d->device->failure());
  return d->error;
}

QString SafeFile::finalPath() const { return QFile::decodeName(d->finalPath); }

QString SafeFile::temporaryPath() const { return QFile::decodeName(d->tempPath); }

bool WriteFileSafely(const QString &path, const QByteArray &bytes, QString *reason) {
  SafeFile file(path);
  const bool written = file.open() && file.device().write(bytes) == bytes.size() && file.commit();
  if (!written) {
    if (reason) *reason = file.errorString();
    file.cancel();
  }
  return written;
}
