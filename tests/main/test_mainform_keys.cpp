// Keys pressed on the frame's own controls that belong to the active plot window's menus.
#include <QListWidget>

#include "test_viewstate_fixture.h"

using namespace fixture;

class TestMainFormKeys : public QObject {
  Q_OBJECT
 private slots:
  // Alt+G is the grey-scale switch of a fill window and also the mnemonic of the grid list's
  // label; the menu shortcut wins wherever the focus is in the frame.
  void altGSwitchesGreyScaleFromTheFileList() {
    TNami_Main_Form main;
    main.resize(1200, 900);
    main.show();
    QVERIFY(QTest::qWaitForWindowExposed(&main));
    loadSquareProject();
    OpenScalarWindow(Scalar_File_Name[1]);
    TNami_Sub_Form *form = ActivePlotWindow();
    QVERIFY(form);
    form->View_Cntr_Beta_Switch->trigger();
    QVERIFY(form->Beta_Color_Gray_Switch->isEnabled());
    QVERIFY(!activeEntry().Beta_Gray);

    main.GridListBox->setFocus();
    QTRY_VERIFY(main.GridListBox->hasFocus());
    QTest::keyClick(main.GridListBox, Qt::Key_G, Qt::AltModifier);
    QVERIFY(activeEntry().Beta_Gray);
    QTest::keyClick(main.GridListBox, Qt::Key_G, Qt::AltModifier);
    QVERIFY(!activeEntry().Beta_Gray);
    CloseAllPlotWindows();
    flushDeletes();
  }
};

QTEST_MAIN(TestMainFormKeys)
#include "test_mainform_keys.moc"
