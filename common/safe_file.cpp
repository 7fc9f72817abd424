#include "common/safe_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QRandomGenerator>
#include <cerrno>
#include <cstring>

#include "common/stop_signals.h"
#include "common/temporary_files.h"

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

// The start of every temporary name of a target. A name near the longest a folder takes leaves
// no room for the additions: it is cut short.
QByteArray temporaryPrefix(const QByteArray &finalPath) {
  return '.' + namePartOf(finalPath).left(200) + '.';
}

// Whether `name` is a temporary name that starts with `prefix`: the prefix, a random word of
// digits and small letters, ".tmp".
bool isTemporaryName(const QByteArray &name, const QByteArray &prefix) {
  static const QByteArray suffix = QByteArrayLiteral(".tmp");
  if (!name.startsWith(prefix) || !name.endsWith(suffix)) return false;
  const QByteArray word = name.mid(prefix.size(), name.size() - prefix.size() - suffix.size());
  if (word.isEmpty() || word.size() > 13) return false;
  for (const char c : word)
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'))) return false;
  return true;
}

// Removes the temporary files of the target that no writer holds any more: their writer was
// killed before it could remove them. A writer at work holds the lock on its file until the
// file has its final name, so its file is never taken for a stale one.
void removeStaleTemporaries(const QByteArray &finalPath) {
  DIR *folder = ::opendir(folderOf(finalPath).constData());
  if (!folder) return;
  const QByteArray prefix = temporaryPrefix(finalPath);
  while (const dirent *entry = ::readdir(folder)) {
    if (!isTemporaryName(QByteArray(entry->d_name), prefix)) continue;
    const int fd =
        ::openat(::dirfd(folder), entry->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat status {};
    if (::fstat(fd, &status) == 0 && S_ISREG(status.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(::dirfd(folder), entry->d_name, 0);
    ::close(fd);
  }
  ::closedir(folder);
}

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
  int listEntry = -1;  // the temporary file's entry in the list of the stop signals
  std::unique_ptr<DescriptorDevice> device;
  QString error;
  int errorCode = 0;

  bool fail(const QString &reason, int code = 0) {
    if (error.isEmpty()) {
      error = reason;
      errorCode = code;
    }
    discard();
    return false;
  }
  bool failWithErrno(int code) { return fail(systemReason(code), code); }

  void discard() {
    if (device) device->close();
    if (!tempPath.isEmpty()) ::unlink(tempPath.constData());
    if (fd >= 0) ::close(fd);
    fd = -1;
    forgetTemporary();
  }

  void forgetTemporary() {
    UnlistTemporaryFile(listEntry);
    listEntry = -1;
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

  // Creates, locks and lists the temporary file. The stop signals wait meanwhile, so that the
  // file never exists unlisted when one of them ends the program.
  bool createLockedTemporary() {
    const QByteArray stem = folderOf(finalPath) + '/' + temporaryPrefix(finalPath);
    const StopSignalsHeld held;
    for (int attempt = 0; attempt < 100; ++attempt) {
      const QByteArray candidate =
          stem + QByteArray::number(QRandomGenerator::global()->generate(), 36) + ".tmp";
      // 0666 less the user's mask, as any new file gets.
      fd = ::open(candidate.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
      if (fd >= 0) {
        tempPath = candidate;
        // On a file system without locks this fails, and the file is then never taken for a
        // stale one either: only a file that can be locked is removed as stale.
        ::flock(fd, LOCK_EX | LOCK_NB);
        listEntry = ListTemporaryFile(tempPath.constData());
        return true;
      }
      if (errno != EEXIST) return failWithErrno(errno);
    }
    return failWithErrno(EEXIST);
  }

  bool createTemporary(const struct stat &existing, bool exists) {
    removeStaleTemporaries(finalPath);
    if (!createLockedTemporary()) return false;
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

  // Closes the file, checking the close, and gives it the final name. The lock is kept on a
  // second descriptor until the rename is done, so that another writer of the same target
  // never takes the file for a stale one in between.
  bool closeAndRename() {
    const int lockHolder = ::dup(fd);
    const int closing = fd;
    fd = -1;
    const bool closed = ::close(closing) == 0;
    const int closeError = errno;
    const bool renamed = closed && ::rename(tempPath.constData(), finalPath.constData()) == 0;
    const int renameError = errno;
    if (lockHolder >= 0) ::close(lockHolder);
    if (!closed) return failWithErrno(closeError);
    if (!renamed) return failWithErrno(renameError);
    forgetTemporary();
    return true;
  }
};

SafeFile::SafeFile(const QString &path) : d(std::make_unique<Data>()) { d->path = path; }

SafeFile::~SafeFile() { d->discard(); }

bool SafeFile::open() {
  d->discard();
  d->error.clear();
  d->errorCode = 0;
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
  if (d->fd < 0 || !d->device) {
    if (!d->error.isEmpty()) return d->fail(d->error, d->errorCode);
    return d->failWithErrno(EBADF);
  }
  if (d->device->failure() != 0) return d->failWithErrno(d->device->failure());
  d->device->close();
  // Bytes the disk has not taken yet can still fail here (delayed allocation, network file
  // systems): the old file is replaced only by a file that is known to be on the disk.
  if (::fsync(d->fd) != 0) return d->failWithErrno(errno);
  // The folder is not flushed as well: a rename lost in a crash leaves the old file, whole,
  // and a series of hundreds of bitmaps would wait on the disk twice as often.
  return d->closeAndRename();
}

void SafeFile::cancel() { d->discard(); }

QString SafeFile::errorString() const {
  if (d->error.isEmpty() && d->device && d->device->failure() != 0)
    return systemReason(d->device->failure());
  return d->error;
}

int SafeFile::errorCode() const {
  if (d->error.isEmpty() && d->device) return d->device->failure();
  return d->errorCode;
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
