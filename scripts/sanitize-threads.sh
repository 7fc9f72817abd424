#!/usr/bin/env bash
# Builds with ThreadSanitizer and runs the tests of the code that works on several threads:
# the colour fill's bands, the thin-line batches, the picture memory's fills and the series
# writer (and the plots and runs over them). Qt itself is not instrumented, so only tests
# whose threads are our own are run, and what Qt's libraries do through the checker's
# interceptors (their own threads' hand-overs, which it cannot follow) is not checked; any
# report fails the run.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
export NAMI_BUILD_DIR="$root/build-tsan"
"$root/scripts/build.sh" -DNAMI_SANITIZE_THREAD=ON -DNAMI_BENCH=OFF
cd "$NAMI_BUILD_DIR"
export TSAN_OPTIONS="halt_on_error=1:exitcode=66:ignore_noninstrumented_modules=1"
QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" --timeout 900 \
  -R '^(test_cell_fill|test_canvas_thin_lines|test_picture_memory|test_series_bitmap_writer|test_sequential_run|test_fill|test_frame|test_grid_plot|test_vector_plot|test_contour)$'
