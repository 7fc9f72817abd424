#include "batch/helper_program.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cstring>

#include "data/host.h"

namespace {

// The longest the user interface waits between two turns of the event loop.
constexpr int kSliceMs = 50;

// Every text the system gives for an error number, so that a line that ends with one is
// known as the one that says why.
const QStringList &systemErrorTexts() {
  static const QStringList texts = [] {
    QStringList list;
    for (int code = 1; code < 134; ++code) {
      char buffer[256];
      // The GNU variant: the text may live in the buffer or in the library.
      const QString text = QString::fromLocal8Bit(strerror_r(code, buffer, sizeof buffer));
      if (!text.startsWith(QLatin1String("Unknown error"))) list << text;
    }
    return list;
  }();
  return texts;
}

bool namesSystemError(const QString &line) {
  const QStringList &texts = systemErrorTexts();
  return std::any_of(texts.begin(), texts.end(),
                     [&line](const QString &text) { return line.endsWith(text); });
}

// A line that only closes a failure: it says what could not be done and leaves the reason to
// the lines before it.
bool closingLine(const QString &line) {
  return line == QLatin1String("Conversion failed!") || line.endsWith(QLatin1String("--")) ||
         line.endsWith(QLatin1Char(':')) || line.startsWith(QLatin1String("Last message repeated"));
}

QString withoutAddress(QString line) {
  static const QRegularExpression tag(QStringLiteral("^\\[([^\\]]+) @ 0x[0-9a-fA-F]+\\]\\s*"));
  return line.replace(tag, QStringLiteral("\\1: "));
}

}  // namespace

int HelperWatch::stallLimitMs() const {
  const bool stopped = stopRequested && stopRequested();
  return stopped ? std::min(limits.stallMs, limits.stoppedStallMs) : limits.stallMs;
}

HelperWait WaitOnHelper(QProcess &program, const HelperWatch &watch,
                        const std::function<bool()> &reached, const std::function<void(int)> &block,
                        const std::function<ProgressMark()> &progress) {
  ProgressMark last = progress();
  QElapsedTimer quiet;
  quiet.start();
  for (;;) {
    if (reached()) return HelperWait::Reached;
    if (program.state() == QProcess::NotRunning) return HelperWait::Ended;
    const qint64 left = watch.stallLimitMs() - quiet.elapsed();
    if (left <= 0) return HelperWait::Hung;
    block(int(std::min<qint64>(kSliceMs, left)));
    Host().processEvents();
    const ProgressMark now = progress();
    if (now != last) {
      last = now;
      quiet.restart();
    }
  }
}

QString HelperHungReason(const QString &name, int limitMs) {
  const QString seconds = QString::number(limitMs / 1000.0);
  return QStringLiteral("%1 が %2 秒間応答しないため終了しました (%1 made no progress for %2 s)")
      .arg(name, seconds);
}

QString HelperReasonLine(const QString &report) {
  QStringList lines;
  for (const QString &line : report.split(QLatin1Char('\n'))) {
    const QString trimmed = line.trimmed();
    if (!trimmed.isEmpty()) lines << trimmed;
  }
  for (auto it = lines.crbegin(); it != lines.crend(); ++it)
    if (namesSystemError(*it)) return withoutAddress(*it);
  for (auto it = lines.crbegin(); it != lines.crend(); ++it)
    if (!closingLine(*it)) return withoutAddress(*it);
  return lines.isEmpty() ? QString() : withoutAddress(lines.last());
}
