#include "data/readers.h"

#include <QByteArray>

#include "common/regularfile.h"
#include "data/host.h"
#include "data/textscanner.h"
#include "data/viewinfo.h"
#include "platform/messages.h"
#include "platform/namepart.h"

namespace {

// Only a regular file within the size limit is read; anything else is an open error.
bool loadWholeFile(const QString &path, QByteArray &bytes) {
  return ReadRegularFile(path, kDataFileSizeLimit, bytes);
}

// Reads one header index; an index outside the tables is a bad number like any other, so that
// no node is ever stored outside them.
bool readHeaderIndex(TextScanner &scanner, std::int32_t &target) {
  std::int32_t value = 0;
  if (!scanner.readInt(value) || value < 0 || value >= kMaxNodes) return false;
  target = value;
  return true;
}

// The common body of every reader: header into the four globals (each kept as read until an
// error), then the node lines into the given tables, one value per table and line. `end` tells
// how the text ended: a file the solver is still writing lacks its last nodes or stops inside
// its last number. Both are read here as any file is (missing values are 0, a cut number
// counts as it stands); the caller decides what to make of them.
template <std::size_t Columns>
bool readNodeFile(const QString &path, const std::array<NodeArray *, Columns> &tables,
                  TextEnd &end) {
  end = TextEnd::Whole;
  QByteArray bytes;
  if (!loadWholeFile(path, bytes)) return false;
  TextScanner scanner(std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
  // A token that runs up to the last byte may go on in bytes not written yet; one that ends at
  // the end-of-file mark was finished by whoever wrote the mark.
  const auto cutAtEnd = [&scanner] { return scanner.atEnd() && !scanner.endsAtMark(); };
  if (!readHeaderIndex(scanner, file_i_first) || !readHeaderIndex(scanner, file_i_last) ||
      !readHeaderIndex(scanner, file_j_first) || !readHeaderIndex(scanner, file_j_last)) {
    if (cutAtEnd()) end = TextEnd::CutNumber;
    return false;
  }
  scanner.skipLine();
  for (int a = file_i_first; a <= file_i_last; ++a) {
    for (int b = file_j_first; b <= file_j_last; ++b) {
      const bool lastNode = a == file_i_last && b == file_j_last;
      for (std::size_t c = 0; c < Columns; ++c) {
        // The text runs out at the last value at the latest when any value is missing.
        const bool lastValue = lastNode && c + 1 == Columns;
        if (lastValue && !scanner.skipToToken()) end = TextEnd::Short;
        if (!scanner.readReal((*tables[c])[a + 1][b + 1])) {
          if (cutAtEnd()) end = TextEnd::CutNumber;
          return false;
        }
        if (lastValue && end == TextEnd::Whole && cutAtEnd()) end = TextEnd::CutNumber;
      }
      scanner.skipLine();
    }
  }
  return true;
}

void zero(NodeArray &array) {
  for (NodeRow &row : array) row.fill(0.0);
}

void setWorkingRangeFromHeader() {
  cur_x_start = file_i_first + 1;
  cur_y_start = file_j_first + 1;
  cur_x_end = file_i_last + 1;
  cur_y_end = file_j_last + 1;
}

// Strips whose nodes coincide with the next line's. Only exact equality counts. The j flags
// are then cleared where the first and last i lines meet at the same y, so that a closed
// O-type grid keeps its radial strips.
void markCoincidentNodes() {
  for (int i = cur_x_start; i <= cur_x_end - 1; ++i) {
    for (int j = cur_y_start; j <= cur_y_end - 1; ++j) {
      if (grid_x[i][j] == grid_x[i + 1][j]) grid_i_closed[i] = true;
      if (grid_y[i][j] == grid_y[i][j + 1]) grid_j_closed[j] = true;
    }
  }
  for (int j = cur_y_start; j <= cur_y_end - 1; ++j) {
    if (grid_y[cur_x_start][j] == grid_y[cur_x_end][j]) grid_j_closed[j] = false;
  }
}

// Takes the view entry and the data slot of a new window on the file, or refuses with a
// message when a table is full (then nothing has changed). Returns the entry, 0 when refused;
// `slot` tells whether the file must be read.
int takeWindowEntry(const QString &path, FileType kind, DataSlotResult &slot) {
  const QString refusal = CanOpenWindow(path, kind, /*alreadyCounted=*/true);
  if (!refusal.isEmpty()) {
    warningBox(refusal);
    return 0;
  }
  const int n = FindViewSlot(path);
  if (n == 0) return 0;  // cannot happen after the check above; never write past the tables
  current_active_window = n;
  slot = FindDataSlot(path, kind == FileType::Vector);
  return n;
}

}  // namespace

QString DataFileTooLargeWarning(const QString &path) {
  return QStringLiteral("ファイル %1 は %2 バイトより大きいため読み込めません。")
      .arg(path)
      .arg(kDataFileSizeLimit);
}

QString DataFileReadWarning(const QString &path, const char *kindWarning) {
  if (RegularFileLargerThan(path, kDataFileSizeLimit)) return DataFileTooLargeWarning(path);
  return QString::fromUtf8(kindWarning);
}

bool ReadVectorValues(const QString &path, VectorSlot &slot, TextEnd *end) {
  TextEnd found = TextEnd::Whole;
  const bool ok = readNodeFile<2>(path, {&slot.Vx, &slot.Vy}, found);
  if (end) *end = found;
  return ok;
}

bool ReadScalarValues(const QString &path, ScalarSlot &slot, TextEnd *end) {
  TextEnd found = TextEnd::Whole;
  const bool ok = readNodeFile<1>(path, {&slot.S}, found);
  if (end) *end = found;
  return ok;
}

bool ReadGridFile(const QString &path) {
  zero(grid_x);
  zero(grid_y);
  grid_i_closed.fill(false);
  grid_j_closed.fill(false);

  TextEnd end = TextEnd::Whole;
  const bool ok = readNodeFile<2>(path, {&grid_x, &grid_y}, end);
  if (!ok) warningBox(DataFileReadWarning(path, kGridReadWarning));

  setWorkingRangeFromHeader();
  x_max = ArrayMax(grid_x);
  y_max = ArrayMax(grid_y);
  x_min = ArrayMin(grid_x);
  y_min = ArrayMin(grid_y);
  markCoincidentNodes();
  closed_grid_show = false;
  Host().setPositionBarRanges(file_i_first + 1, file_i_last + 1, file_j_first + 1, file_j_last + 1);
  return ok;
}

OpenResult ReadVectorFile(const QString &path) {
  DataSlotResult slot = DataSlotResult::Full;
  const int n = takeWindowEntry(path, FileType::Vector, slot);
  if (n == 0) return OpenResult::Refused;

  if (slot == DataSlotResult::Taken) {
    VectorSlot &data = VectorData[data_slot];
    zero(data.Vx);
    zero(data.Vy);
    if (!ReadVectorValues(path, data)) warningBox(DataFileReadWarning(path, kVectorReadWarning));
  }
  ViewInfoTable[n].Caption = NamePart(path);
  ViewInfoTable[n].FileType = FileType::Vector;
  InitViewInfo(n);
  return OpenResult::Opened;
}

OpenResult ReadScalarFile(const QString &path) {
  DataSlotResult slot = DataSlotResult::Full;
  const int n = takeWindowEntry(path, FileType::Scalar, slot);
  if (n == 0) return OpenResult::Refused;

  if (slot == DataSlotResult::Taken) {
    ScalarSlot &data = ScalarData[data_slot];
    zero(data.S);
    if (!ReadScalarValues(path, data)) warningBox(DataFileReadWarning(path, kScalarReadWarning));
  }
  ViewInfo &entry = ViewInfoTable[n];
  entry.Caption = NamePart(path);
  entry.FileType = FileType::Scalar;
  InitViewInfo(n);
  entry.Scalar_max = ArrayMax(ScalarData[data_slot].S);
  entry.Scalar_min = ArrayMin(ScalarData[data_slot].S);
  return OpenResult::Opened;
}
