#include <QtTest>
#include <cmath>
#include <limits>

#include "platform/errors.h"
#include "platform/numbers.h"

class TestNumbers : public QObject {
  Q_OBJECT
 private slots:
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
    QCOMPARE(numbers::Trunc(-2.9), -2);
  }

  void outOfRangeIsArithmeticError_data() {
    QTest::addColumn<double>("value");
    QTest::newRow("inf") << std::numeric_limits<double>::infinity();
    QTest::newRow("-inf") << -std::numeric_limits<double>::infinity();
    QTest::newRow("nan") << std::nan("");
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
    QVERIFY_THROWS_EXCEPTION(ArithmeticError, numbers::Divide(1e300, 1e-300));
    QCOMPARE(numbers::Divide(1.0, 4.0), 0.25);
  }

  void formatFixed_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("expected");
    QTest::newRow("seven") << 1.25 << 7 << "1.2500000";
    QTest::newRow("negative") << -0.125 << 3 << "-0.125";
    QTest::newRow("negative zero shown") << -0.00001 << 3 << "0.000";
    QTest::newRow("none") << 2.5 << 0 << "2";
    QTest::newRow("large no exponent") << 1.5e20 << 1 << "150000000000000000000.0";
    QTest::newRow("leading zero") << 0.5 << 2 << "0.50";
  }
  void formatFixed() {
    QFETCH(double, value);
    QFETCH(int, decimals);
    QFETCH(QString, expected);
    QCOMPARE(numbers::FormatFixed(value, decimals), expected);
  }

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
