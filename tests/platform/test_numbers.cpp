/*
 * Checks the helpers that turn doubles into integers and text, and text back into doubles. Most
 * tests are tables: a function ending in _data fills the rows, and QtTest runs the function of the
 * same name once for each row. Two rounding rules are held apart, since Round takes an exact half
 * to the even neighbour while FormatFixed takes it away from zero. Failure also has two forms:
 * Round, Trunc and Divide throw ArithmeticError, whereas ParseReal returns false. The tests keep
 * no state between them and need no application object.
 */
#include <QtTest>
#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "platform/numbers.h"

namespace {
// The largest double in full.
const QString kLargestDouble = QStringLiteral(
    "17976931348623157081452742373170435679807056752584499659891747680315726078002853876058955"
    "86327668781715404589535143824642343213268894641827684675467035375169860499105765512820762"
    "45490090389328944075868508455133942304583236903222948165808559332123348274797826204144723"
    "168738177180919299881250404026184124858368");
}  // namespace

class TestNumbers : public QObject {
  Q_OBJECT
 private slots:
  // An exact half goes to the even neighbour, so 1.5 and 2.5 both give 2, and 474.5 goes down
  // while 475.5 goes up. 2.4999 is not a half and simply goes to the nearest integer.
  void roundHalvesToEven_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("expected");
    QTest::newRow("0.5") << 0.5 << 0;
    QTest::newRow("1.5") << 1.5 << 2;
    QTest::newRow("2.5") << 2.5 << 2;
    QTest::newRow("-0.5") << -0.5 << 0;
    QTest::newRow("-1.5") << -1.5 << -2;
    QTest::newRow("2.4999") << 2.4999 << 2;
    QTest::newRow("474.5") << 474.5 << 474;
    QTest::newRow("475.5") << 475.5 << 476;
  }
  void roundHalvesToEven() {
    QFETCH(double, value);
    QFETCH(int, expected);
    QCOMPARE(numbers::Round(value), expected);
  }

  void truncTowardsZero() {
    QCOMPARE(numbers::Trunc(2.9), 2);
    // Rounding down would give -3 here; cutting off the fraction gives -2.
    QCOMPARE(numbers::Trunc(-2.9), -2);
  }

  void outOfRangeIsArithmeticError_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    QTest::newRow("nan") << std::nan("");
    // 3.0e9 is finite but beyond the largest 32-bit int, 2147483647. Converting such a double to
    // int is undefined in C++, so the range has to be checked before the conversion.
    QTest::newRow("too large") << 3.0e9;
    QTest::newRow("too small") << -3.0e9;
  }
  void outOfRangeIsArithmeticError() {
    QFETCH(double, value);
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, numbers::Round(value));
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, numbers::Trunc(value));
  }

  void divideByZeroIsArithmeticError() {
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, numbers::Divide(1.0, 0.0));
    // The divisor is not zero, but the quotient would be 1e600, which overflows to infinity. The
    // result has to be checked as well as the divisor.
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, numbers::Divide(1e300, 1e-300));
    QCOMPARE(numbers::Divide(1.0, 4.0), 0.25);
  }

  void formatFixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("seven") << 1.25 << 7 << "1.2500000";
    QTest::newRow("negative") << -0.125 << 3 << "-0.125";
    // The value rounds to zero at three decimals, and the minus sign is dropped with it. The sign
    // can therefore only be decided after rounding; -0.5 at no decimals becomes -1 and keeps it.
    QTest::newRow("negative zero shown") << -0.00001 << 3 << "0.000";
    QTest::newRow("large no exponent") << 1.5e20 << 1 << "150000000000000000000.0";
    QTest::newRow("leading zero") << 0.5 << 2 << "0.50";
    // Exact halves round away from zero in every format, where printf takes them to even.
    QTest::newRow("0: half up") << 2.5 << 0 << "3";
    QTest::newRow("0: negative half") << -2.5 << 0 << "-3";
    QTest::newRow("0: half below one") << 0.5 << 0 << "1";
    QTest::newRow("0: negative half below one") << -0.5 << 0 << "-1";
    QTest::newRow("0: half carried into a new digit") << -99.5 << 0 << "-100";
    QTest::newRow("0.0: half") << 0.25 << 1 << "0.3";
    QTest::newRow("0.0: negative half") << -0.25 << 1 << "-0.3";
    QTest::newRow("0.00: half") << 0.125 << 2 << "0.13";
    // The third decimal, 6, rounds the second up, and the carry runs through all the nines: 99.99
    // becomes 100.00, one digit longer.
    QTest::newRow("0.00: carried through nines") << 99.996 << 2 << "100.00";
    QTest::newRow("0.000: half") << 0.5625 << 3 << "0.563";
    QTest::newRow("0.000: negative half") << -0.5625 << 3 << "-0.563";
    // 1/256 is exactly 0.00390625, a true half at seven decimals, so the last digit goes from 2 to
    // 3. Halves like this exist only for values that binary holds exactly.
    QTest::newRow("0.0000000: half") << 1.0 / 256 << 7 << "0.0039063";
    QTest::newRow("0.00000000: half") << 1.0 / 512 << 8 << "0.00195313";
    // Below and above a half the nearest value is taken; a double just under a decimal half
    // (2.675 is 2.67499999...) is below it.
    QTest::newRow("below the half") << 2.675 << 2 << "2.67";
    // The neighbouring doubles of 0.5625 differ from it only far behind the decimal point.
    // Rounding a shortened decimal text would take them for the half itself, so the full value
    // must decide.
    QTest::newRow("just below the half") << std::nextafter(0.5625, 0.0) << 3 << "0.562";
    QTest::newRow("just above the half") << std::nextafter(0.5625, 1.0) << 3 << "0.563";
    QTest::newRow("0.0: magnification") << 2.4 << 1 << "2.4";
    // The whole range of doubles, written without an exponent.
    QTest::newRow("largest") << std::numeric_limits<double>::max() << 0 << kLargestDouble;
    QTest::newRow("smallest subnormal")
        << std::numeric_limits<double>::denorm_min() << 7 << "0.0000000";
    QTest::newRow("negative subnormal")
        << -std::numeric_limits<double>::denorm_min() << 7 << "0.0000000";
  }
  void formatFixed() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(numbers::FormatFixed(value, decimals), expected);
  }

  // At most 15 significant digits are written, as the row for one third shows, and no trailing
  // zeros. The exponent is a capital E without a plus sign or padding: 1E20 and 1.5E-5, where
  // printf's %G would give 1E+20 and 1.5E-05.
  void formatGeneral_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("zero") << 0.0 << "0";
    QTest::newRow("integer") << 500.0 << "500";
    QTest::newRow("fraction") << 0.9 << "0.9";
    QTest::newRow("negative") << -12.375 << "-12.375";
    QTest::newRow("small") << 1.5e-5 << "1.5E-5";
    QTest::newRow("large") << 1e20 << "1E20";
    QTest::newRow("third") << 1.0 / 3.0 << "0.333333333333333";
  }
  void formatGeneral() {
    QFETCH(double, value);
    QFETCH(QString, expected);
    QCOMPARE(numbers::FormatGeneral(value), expected);
  }

  // In rows that must fail, the value is only a filler and is not compared.
  void parseReal_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<double>("value");
    QTest::newRow("plain") << "1.5" << true << 1.5;
    QTest::newRow("blanks") << "  -2 " << true << -2.0;
    QTest::newRow("exponent") << "1.5E-03" << true << 1.5e-3;
    QTest::newRow("leading point") << ".5" << true << 0.5;
    QTest::newRow("trailing point") << "5." << true << 5.0;
    QTest::newRow("two points") << "1.2.3" << false << 0.0;
    QTest::newRow("word") << "abc" << false << 0.0;
    QTest::newRow("empty") << "" << false << 0.0;
    QTest::newRow("bare exponent") << "1e" << false << 0.0;
    // The decimal sign is the point; a comma makes the whole text invalid instead of ending the
    // number at 1.
    QTest::newRow("comma") << "1,5" << false << 0.0;
  }
  void parseReal() {
    QFETCH(QString, text);
    QFETCH(bool, ok);
    QFETCH(double, value);
    double parsed = 0;
    QCOMPARE(numbers::ParseReal(text, &parsed), ok);
    if (ok) QCOMPARE(parsed, value);
  }
};

QTEST_APPLESS_MAIN(TestNumbers)
#include "test_numbers.moc"
