#pragma once
// Comparison of a rendered plot with a stored baseline image, tests/plot/golden/<name>.png.
// On a mismatch the actual picture and a difference picture are written next to the baseline
// (<name>-actual.png, <name>-diff.png: differing pixels red over a faded copy of the
// baseline). With NAMI_UPDATE_GOLDEN=1 in the environment the baseline is written from the
// actual picture instead and the comparison passes; scripts/update_golden.sh does that for
// every plot test.
#include <QImage>
#include <QString>
#include <QTest>

// Empty when the picture matches its baseline pixel for pixel; otherwise what differs.
QString CompareWithGolden(const QImage &actual, const QString &name);

// The folder of the baselines.
QString GoldenDirectory();

#define NAMI_COMPARE_GOLDEN(image, name)                            \
  do {                                                              \
    const QString goldenMismatch = CompareWithGolden(image, name);  \
    QVERIFY2(goldenMismatch.isEmpty(), qPrintable(goldenMismatch)); \
  } while (false)
