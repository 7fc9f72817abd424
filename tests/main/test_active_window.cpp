// The active plot window as the user meets it through the frame's own controls: a released
// slider, keys typed on the frame's controls, a maximised window redrawn.
#include <QApplication>
#include <QMdiSubWindow>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolButton>

#include "main_window_fixture.h"
#include "platform/trackbarex.h"
#include "test_viewstate_fixture.h"

using namespace fixture;

class TestActiveWindow : public QObject {
  Q_OBJECT

  TNami_Main_Form *main_ = nullptr;

  // The sliders the right control bar shows, by name.
  QStringList visibleSliders() const {
    QStringList names;
    for (TTrackBarEx *bar : main_->findChildren<TTrackBarEx *>())
      if (bar->isVisible() && bar != main_->MagnificationBar) names << bar->objectName();
    names.sort();
    return names;
  }

  // Where a key typed now goes: the focused control, or the frame itself.
  QWidget *keyTarget() const {
    QWidget *focused = QApplication::focusWidget();
    return focused ? focused : main_;
  }

 private slots:
  void initTestCase() {
    main_ = ShowMainWindow(QSize(1200, 900), true);
    QVERIFY(main_);
  }
  void cleanupTestCase() { CloseMainWindow(main_); }
  void init() { loadSquareProject(); }

  // A view key typed after a slider of the right control bar (clicked, moved by a key and
  // applied with Enter) acts on the active window, and the bar then shows that window's groups. The
  // view switch hides the focused slider; its focus must not fall through to the other plot window
  // and make that one active.
  void viewKeyAfterASlider() {
    OpenVectorWindow(Vector_File_Name[1]);
    TNami_Sub_Form *vectors = ActivePlotWindow();
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *scalars = ActivePlotWindow();
    QVERIFY(vectors && scalars && vectors != scalars);
    const int scalarEntry = FindViewEntry(scalars);
    const ViewInfo vectorBefore = ViewInfoTable[FindViewEntry(vectors)];
    QTest::keyClick(keyTarget(), Qt::Key_F3);
    QCOMPARE(visibleSliders(), QStringList{"SBDividedNumberBar"});

    QTest::mouseClick(main_->SBDividedNumberBar, Qt::LeftButton);
    QTRY_VERIFY(main_->SBDividedNumberBar->hasFocus());
    QTest::keyClick(keyTarget(), Qt::Key_Home);
    QTest::keyClick(keyTarget(), Qt::Key_Return);
    QCOMPARE(ViewInfoTable[scalarEntry].SB_divided, 10);
    QTest::keyClick(keyTarget(), Qt::Key_F2);

    QCOMPARE(ActivePlotWindow(), scalars);
    QCOMPARE(main_->MdiArea->activeSubWindow(), scalars->subWindow());
    QCOMPARE(current_active_window, scalarEntry);
    QCOMPARE(ViewInfoTable[scalarEntry].ScalarViewType, ScalarViewType::Contour);
    QVERIFY(scalars->View_Cntr_Switch->isChecked());
    QCOMPARE(visibleSliders(), QStringList{"ScalarLineNumberBar"});
    QCOMPARE(main_->ScalarLineNumberBar->value(), ViewInfoTable[scalarEntry].line_num);
    QCOMPARE(ViewInfoTable[FindViewEntry(vectors)].SB_divided, vectorBefore.SB_divided);
    QCOMPARE(ViewInfoTable[FindViewEntry(vectors)].ScalarViewType, vectorBefore.ScalarViewType);

    // The next key goes to the same window and shows its band again.
    QTest::keyClick(keyTarget(), Qt::Key_F3);
    QCOMPARE(ActivePlotWindow(), scalars);
    QCOMPARE(visibleSliders(), QStringList{"SBDividedNumberBar"});
    QCOMPARE(main_->SBDividedNumberBar->value(), 10);
  }

  // K and J step the other index of a profile view wherever the focus is in the frame, as the
  // other keys of the view menu do: on the window's picture, on a file list, on a slider.
  void otherIndexKeysFromAnyControl_data() {
    QTest::addColumn<QString>("focused");
    QTest::newRow("plot window") << "";
    QTest::newRow("grid list") << "GridListBox";
    QTest::newRow("scalar list") << "ScalarListBox";
    QTest::newRow("length slider") << "VectorLengthBar";
  }
  void otherIndexKeysFromAnyControl() {
    QFETCH(QString, focused);
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    QTest::keyClick(keyTarget(), Qt::Key_F6);  // Column view: the other index is YPos
    QCOMPARE(fixture::activeEntry().ScalarViewType, ScalarViewType::Column);
    QWidget *control =
        focused.isEmpty() ? static_cast<QWidget *>(form) : main_->findChild<QWidget *>(focused);
    QVERIFY(control && control->isVisible());
    control->setFocus();
    QTRY_VERIFY(control->hasFocus());
    const int before = fixture::activeEntry().YPos;
    QTest::keyClick(control, Qt::Key_K);
    QTest::keyClick(control, Qt::Key_K);
    QCOMPARE(fixture::activeEntry().YPos, before + 2);
    QTest::keyClick(control, Qt::Key_J);
    QCOMPARE(fixture::activeEntry().YPos, before + 1);
    QVERIFY(form->View_Cntr_YAxis_Switch->isChecked());
    QCOMPARE(ActivePlotWindow(), form);
  }

  // A maximised window stays maximised whatever redraws it: it keeps filling the frame and
  // scrolls over a picture larger than itself.
  void maximisedWindowStaysMaximised_data() {
    QTest::addColumn<QString>("step");
    QTest::addColumn<bool>("scrolls");
    QTest::newRow("F3: colour fill") << "F3" << false;
    QTest::newRow("C: contour colour") << "C" << false;
    QTest::newRow("20%拡大") << "MagniUpSB" << false;
    QTest::newRow("2倍: taller than the frame") << "Ratio_200" << true;
  }
  void maximisedWindowStaysMaximised() {
    QFETCH(QString, step);
    QFETCH(bool, scrolls);
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    QMdiSubWindow *window = form->subWindow();
    window->showMaximized();
    QTRY_COMPARE(window->size(), main_->MdiArea->viewport()->size());
    const int widthBefore = form->Image1->picture().width();
    if (step == "F3" || step == "C")
      QTest::keyClick(keyTarget(), step == "F3" ? Qt::Key_F3 : Qt::Key_C);
    else if (step == "MagniUpSB")
      QTest::mouseClick(main_->MagniUpSB, Qt::LeftButton);
    else
      form->Ratio_200->trigger();
    QVERIFY(form->Image1->picture().width() >= widthBefore);
    QVERIFY(window->isMaximized());
    QCOMPARE(window->size(), main_->MdiArea->viewport()->size());
    const QSize shown = form->ScrollBox->viewport()->size();
    const QSize picture = form->Image1->picture().size();
    QCOMPARE(form->ScrollBox->horizontalScrollBar()->maximum(),
             std::max(0, picture.width() - shown.width()));
    QCOMPARE(form->ScrollBox->verticalScrollBar()->maximum(),
             std::max(0, picture.height() - shown.height()));
    QCOMPARE(form->ScrollBox->verticalScrollBar()->maximum() > 0, scrolls);
  }
};

QTEST_MAIN(TestActiveWindow)
#include "test_active_window.moc"
