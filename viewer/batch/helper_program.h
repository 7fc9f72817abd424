#pragma once
// Waiting on a helper program (ffmpeg, which encodes an MP4, and ffprobe, which checks it)
// from the user-interface thread. Nami has one thread, so a wait blocks for short slices only
// and lets the event loop run between them: the stop button and the close box are handled
// while the program works. A program that makes no progress for the time limit is taken as
// hung; once the user asked to stop, a shorter limit holds, so that a stop is not kept waiting
// on a program that does nothing while one that works still gets to finish.
#include <QList>
#include <QString>
#include <functional>

class QProcess;

// How long a helper program may make no progress before it is taken as hung.
struct HelperLimits {
  int stallMs = 30000;        // while the run goes on
  int stoppedStallMs = 5000;  // once the user asked to stop
};

struct HelperWatch {
  HelperLimits limits;
  // Asked between slices; without it no stop is ever asked.
  std::function<bool()> stopRequested;

  // The limit that holds now.
  int stallLimitMs() const;
};

enum class HelperWait {
  Reached,  // what the caller waited for came
  Ended,    // the program ended before that
  Hung,     // the program made no progress for the limit
};

// What a program has done so far, as the caller can see it (bytes it took, the size and time
// of the file it writes); any change counts as progress.
using ProgressMark = QList<qint64>;

// Waits until `reached` holds. `block` waits on the program for at most the milliseconds it
// is given, as QProcess's waitFor functions do; `progress` marks what the program has done.
// A program that hung is left running: the caller ends it.
HelperWait WaitOnHelper(QProcess &program, const HelperWatch &watch,
                        const std::function<bool()> &reached, const std::function<void(int)> &block,
                        const std::function<ProgressMark()> &progress);

// The reason given for a helper program that hung and was ended.
QString HelperHungReason(const QString &name, int limitMs);

// The line of a helper program's report (its standard error) that says why it failed. ffmpeg
// closes a failure with lines that only say what could not be done ("Error initializing
// output stream 0:0 --", "Conversion failed!"); the reason is the last line that names a
// system error ("No space left on device"), or else the last line that is not such a closing
// line. The address in a line's tag ("[mp4 @ 0x55d0c5c3a2c0] ") means nothing to the user
// and is left out ("mp4: ").
QString HelperReasonLine(const QString &report);
