// Reading speed of the file readers on the largest sample file, next to the bare
// std::from_chars conversion of the same bytes as the yardstick.
#include <benchmark/benchmark.h>

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <charconv>
#include <cstring>

#include "data/readers.h"
#include "data/tables.h"
#include "data/textscanner.h"
#include "platform/messages.h"

namespace {

const QString kLargestSample = QStringLiteral(NAMI_SOURCE_DIR "/samples/cylinder/CYLINDER.GRD");

QByteArray sampleBytes() {
  QFile file(kLargestSample);
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

// The whole grid reader: file read, parse into the tables, extents and flags.
void BM_ReadGridFile(benchmark::State &state) {
  const qint64 size = QFileInfo(kLargestSample).size();
  MessageRecorder quiet;
  for (auto _ : state) {
    benchmark::DoNotOptimize(ReadGridFile(kLargestSample));
  }
  if (!quiet.empty()) state.SkipWithError("the sample file did not read cleanly");
  state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_ReadGridFile);

// The parse alone, from bytes already in memory.
void BM_ScanGridText(benchmark::State &state) {
  const QByteArray bytes = sampleBytes();
  const std::string_view text(bytes.constData(), static_cast<std::size_t>(bytes.size()));
  for (auto _ : state) {
    TextScanner scanner(text);
    std::int32_t header[4];
    for (std::int32_t &h : header) scanner.readInt(h);
    scanner.skipLine();
    double sum = 0, value = 0;
    while (!scanner.atEnd()) {
      scanner.readReal(value);
      sum += value;
      scanner.readReal(value);
      sum += value;
      scanner.skipLine();
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_ScanGridText);

// Yardstick: split on blanks and convert every token with std::from_chars, nothing else.
void BM_FromCharsOnly(benchmark::State &state) {
  const QByteArray bytes = sampleBytes();
  const char *const begin = bytes.constData();
  const char *const end = begin + bytes.size();
  for (auto _ : state) {
    double sum = 0;
    const char *p = begin;
    while (p != end) {
      while (p != end && static_cast<unsigned char>(*p) <= 32) ++p;
      const char *start = p;
      while (p != end && static_cast<unsigned char>(*p) > 32) ++p;
      double value = 0;
      std::from_chars(start, p, value);
      sum += value;
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(state.iterations() * bytes.size());
}
BENCHMARK(BM_FromCharsOnly);

}  // namespace

BENCHMARK_MAIN();
