/*
 * Feeds short byte strings to TextScanner and checks the numbers it yields, the tokens it refuses
 * and how one read follows another. Qt Test runs each test function once for each row of the
 * function of the same name ending in _data, and QFETCH picks the columns by name. Every run
 * builds a new scanner, so no state passes between rows. A read with no token left succeeds and
 * gives 0, while a malformed or out-of-range token fails.
 */
#include <QtTest>

#include "data/textscanner.h"

namespace {
// The view owns nothing: `bytes` must outlive it and stay unmodified. The callers pass a fetched
// local declared before the scanner, so it is destroyed after it.
std::string_view view(const QByteArray &bytes) {
  return std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}
}  // namespace

class TestTextScanner : public QObject {
  Q_OBJECT
 private slots:
  void realTokens_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("exponent") << QByteArray("1.5E-03") << true << 1.5e-3;
    QTest::newRow("lower-case exponent") << QByteArray("2.5e+2") << true << 250.0;
    QTest::newRow("negative integer") << QByteArray("-2") << true << -2.0;
    QTest::newRow("plus sign") << QByteArray("+3.25") << true << 3.25;
    QTest::newRow("no integer digits") << QByteArray(".5") << true << 0.5;
    QTest::newRow("no fraction digits") << QByteArray("5.") << true << 5.0;
    QTest::newRow("largest held") << QByteArray("1.7E38") << true << 1.7e38;
    QTest::newRow("largest negative") << QByteArray("-1.7E+38") << true << -1.7e38;
    // Underflow is not an error: the value becomes 0 and the read succeeds, whereas 1E400 below
    // must fail.
    QTest::newRow("too small to hold") << QByteArray("1E-400") << true << 0.0;
    QTest::newRow("past the end") << QByteArray("") << true << 0.0;
    QTest::newRow("only blanks") << QByteArray(" \t\r\n ") << true << 0.0;
    // More digits than 64 bits hold: still the nearest double.
    QTest::newRow("many digits") << QByteArray("3.14159265358979323846264338327950288") << true
                                 << 3.141592653589793;
    // 2^53 + 1 has no double of its own. It lies midway between 9007199254740992 and
    // 9007199254740994, and the tie goes to the even significand, the first.
    QTest::newRow("halfway, rounded to even")
        << QByteArray("9007199254740993") << true << 9007199254740992.0;
    // "1." and 62 zeros make 64 characters, the longest token accepted. The next row adds one
    // zero, which leaves the value at 1 but makes the read fail, so length alone decides.
    QTest::newRow("64 characters") << QByteArray("1." + QByteArray(62, '0')) << true << 1.0;
    QTest::newRow("65 characters") << QByteArray("1." + QByteArray(63, '0')) << false << 0.0;
    QTest::newRow("two points") << QByteArray("1.2.3") << false << 0.0;
    // Just above the 1.7E38 accepted earlier. A double could hold it, so this limit is the
    // scanner's own.
    QTest::newRow("beyond the held range") << QByteArray("1.7000001E38") << false << 0.0;
    QTest::newRow("beyond, negative") << QByteArray("-2E38") << false << 0.0;
    QTest::newRow("beyond double") << QByteArray("1E400") << false << 0.0;
    QTest::newRow("exponent without digits") << QByteArray("1E") << false << 0.0;
    QTest::newRow("sign only") << QByteArray("-") << false << 0.0;
    QTest::newRow("point only") << QByteArray(".") << false << 0.0;
    QTest::newRow("word") << QByteArray("abc") << false << 0.0;
    QTest::newRow("infinity") << QByteArray("inf") << false << 0.0;
    QTest::newRow("not a number") << QByteArray("nan") << false << 0.0;
    QTest::newRow("hexadecimal") << QByteArray("0x10") << false << 0.0;
    QTest::newRow("decimal comma") << QByteArray("1,5") << false << 0.0;
    QTest::newRow("Fortran D exponent") << QByteArray("1.0D+00") << false << 0.0;
    QTest::newRow("two signs") << QByteArray("+-1") << false << 0.0;
    QTest::newRow("minus plus") << QByteArray("-+1") << false << 0.0;
    QTest::newRow("infinity word") << QByteArray("-infinity") << false << 0.0;
    QTest::newRow("exponent sign only") << QByteArray("1E+") << false << 0.0;
    QTest::newRow("blank inside exponent") << QByteArray("1E 5") << false << 0.0;
  }
  void realTokens() {
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    TextScanner scanner(view(text));
    // No row expects -99, so finding it afterwards shows that a failed read wrote nothing.
    double read = -99;
    QCOMPARE(scanner.readReal(read), ok);
    QCOMPARE(read, ok ? value : -99.0);  // a bad token leaves the target as it was
  }

  void integerTokens_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<int>("value");
    QTest::newRow("digits") << QByteArray("149") << true << 149;
    QTest::newRow("plus") << QByteArray("+7") << true << 7;
    QTest::newRow("minus") << QByteArray("-3") << true << -3;
    QTest::newRow("past the end") << QByteArray("") << true << 0;
    // The whole token must be an integer: reading the leading 1 and stopping at the point would
    // not pass.
    QTest::newRow("real") << QByteArray("1.0") << false << 0;
    QTest::newRow("exponent") << QByteArray("1E2") << false << 0;
    // 99999999999 exceeds 2147483647, the largest 32-bit value; it must fail rather than wrap or
    // be clamped.
    QTest::newRow("beyond 32 bits") << QByteArray("99999999999") << false << 0;
    QTest::newRow("plus only") << QByteArray("+") << false << 0;
    QTest::newRow("trailing letter") << QByteArray("12a") << false << 0;
    QTest::newRow("two signs") << QByteArray("+-3") << false << 0;
  }
  void integerTokens() {
    QFETCH(QByteArray, text);
    QFETCH(bool, ok);
    QFETCH(int, value);
    TextScanner scanner(view(text));
    std::int32_t read = -99;
    QCOMPARE(scanner.readInt(read), ok);
    QCOMPARE(read, ok ? value : -99);
  }

  // Two numbers read one after the other, with a line skip between them where asked.
  void separatorsAndLines_data() {
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("skipLine");
    QTest::addColumn<double>("first");
    QTest::addColumn<double>("second");
    QTest::newRow("blank") << QByteArray("1 2") << false << 1.0 << 2.0;
    QTest::newRow("tab") << QByteArray("1\t2") << false << 1.0 << 2.0;
    // The literal is split because a hex escape takes all the hex digits that follow: "\x012"
    // would be the single byte 0x12, not byte 1 and the digit 2.
    QTest::newRow("control byte") << QByteArray(
                                         "1\x01"
                                         "2")
                                  << false << 1.0 << 2.0;
    QTest::newRow("across a line end") << QByteArray("1\r\n\r\n  2") << false << 1.0 << 2.0;
    QTest::newRow("rest of line, LF") << QByteArray("1 9 9\n2") << true << 1.0 << 2.0;
    QTest::newRow("rest of line, CR LF") << QByteArray("1 9 9\r\n2") << true << 1.0 << 2.0;
    QTest::newRow("rest of line, CR") << QByteArray("1 9\r2") << true << 1.0 << 2.0;
    QTest::newRow("rest of line, other bytes")
        << QByteArray("1 \xe3\x81\x82 x\n2") << true << 1.0 << 2.0;
    // With no line end to find, the skip runs to the end of the text, and the next read succeeds
    // with 0.
    QTest::newRow("skip on the last line") << QByteArray("1 9") << true << 1.0 << 0.0;
    // Byte 0x1a ends the text as well as the token: the 2 behind it is never read, so the second
    // value is 0.
    QTest::newRow("end-of-file mark ends a token") << QByteArray(
                                                          "1\x1a"
                                                          "2")
                                                   << false << 1.0 << 0.0;
    QTest::newRow("nothing after the mark") << QByteArray("1 \x1a 2\n3") << false << 1.0 << 0.0;
  }
  void separatorsAndLines() {
    QFETCH(QByteArray, text);
    QFETCH(bool, skipLine);
    QFETCH(double, first);
    QFETCH(double, second);
    TextScanner scanner(view(text));
    // No row expects -1, so a second value of 0 must have been written by the scanner.
    double a = -1, b = -1;
    QVERIFY(scanner.readReal(a));
    if (skipLine) scanner.skipLine();
    QVERIFY(scanner.readReal(b));
    QCOMPARE(a, first);
    QCOMPARE(b, second);
  }
};

// A QCoreApplication is enough here, so the test runs without a display.
QTEST_GUILESS_MAIN(TestTextScanner)
#include "test_textscanner.moc"
