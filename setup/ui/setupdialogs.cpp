/*
 * Builds the installer's dialogs on one base class, which stacks text lines above a row of
 * buttons; the derived constructors fill both through the add helpers. A button ends its dialog
 * through done() with its DialogResult number, which the caller gets from exec(). Typed text is
 * read from the dialog object afterwards, so the object must outlive the exec() call. Object names
 * carry the dialog and control numbers, so that a widget can be found by number.
 */
#include "ui/setupdialogs.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
QString controlName(int number) { return QStringLiteral("IDC_%1").arg(number); }
const QString kOk = QStringLiteral("IDOK");
const QString kCancel = QStringLiteral("IDCANCEL");
}  // namespace

SetupDialog::SetupDialog(int number, QWidget *parent) : QDialog(parent) {
  setObjectName(QStringLiteral("IDD_%1").arg(number));
  setWindowTitle(QStringLiteral("Setup"));
  setFont(QFont(QStringLiteral("ＭＳ Ｐゴシック"), 9));
  auto *outer = new QVBoxLayout(this);
  lines_ = new QVBoxLayout;
  lines_->setSpacing(2);
  outer->addLayout(lines_);
  buttons_ = new QHBoxLayout;
  // The stretch comes first and pushes the buttons to the right edge, where they stand in the
  // order of the addButton calls.
  buttons_->addStretch();
  outer->addSpacing(8);
  outer->addLayout(buttons_);
}

// Escape and the close box arrive here. QDialog would end with 0; ending with 2 makes them equal
// to the button that returns Cancel.
void SetupDialog::reject() { done(static_cast<int>(DialogResult::Cancel)); }

QLabel *SetupDialog::addLine(const QString &text, const QString &objectName) {
  auto *label = new QLabel(text, this);
  if (!objectName.isEmpty()) label->setObjectName(objectName);
  // Script texts and paths are shown literally; with automatic detection, text that looks like
  // HTML would be rendered as such.
  label->setTextFormat(Qt::PlainText);
  lines_->addWidget(label);
  return label;
}

QLabel *SetupDialog::addLabelledValue(const QString &caption, const QString &objectName,
                                      bool framed) {
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(new QLabel(caption, this));
  auto *value = new QLabel(this);
  value->setObjectName(objectName);
  value->setTextFormat(Qt::PlainText);
  value->setMinimumWidth(240);
  // The text's length is left out of the width calculation, so a long path is cut at the edge
  // instead of widening the dialog. The minimum width keeps the field from collapsing.
  value->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  if (framed) value->setFrameStyle(QFrame::Box | QFrame::Plain);
  // The stretch factor gives the spare width of the row to the value, not to the caption.
  row->addWidget(value, 1);
  lines_->addLayout(row);
  return value;
}

QLineEdit *SetupDialog::addLabelledEdit(const QString &caption, const QString &objectName) {
  auto *row = new QHBoxLayout;
  row->setSpacing(8);
  row->addWidget(new QLabel(caption, this));
  auto *edit = new QLineEdit(this);
  edit->setObjectName(objectName);
  edit->setMinimumWidth(240);
  row->addWidget(edit, 1);
  lines_->addLayout(row);
  return edit;
}

void SetupDialog::addSeparator() {
  auto *line = new QFrame(this);
  line->setFrameShape(QFrame::HLine);
  line->setFrameShadow(QFrame::Sunken);
  lines_->addSpacing(4);
  lines_->addWidget(line);
  lines_->addSpacing(4);
}

QPushButton *SetupDialog::addButton(const QString &text, const QString &objectName,
                                    DialogResult result) {
  auto *button = new QPushButton(text, this);
  button->setObjectName(objectName);
  buttons_->addWidget(button);
  // The result is captured by value because the parameter no longer exists when the click comes.
  connect(button, &QPushButton::clicked, this, [this, result] { done(static_cast<int>(result)); });
  return button;
}

WelcomeDialog::WelcomeDialog(const std::array<QString, 5> &startMessages, QWidget *parent)
    : SetupDialog(129, parent) {
  // Empty messages get a label too, so the names IDC_1000 to IDC_1004 exist whatever the script
  // holds.
  for (int i = 0; i < 5; ++i) addLine(startMessages[i], controlName(1000 + i));
  QPushButton *go = addButton(QStringLiteral("継続"), kOk, DialogResult::Ok);
  addButton(QStringLiteral("中止"), kCancel, DialogResult::Cancel);
  go->setDefault(true);
  go->setFocus();
}

FolderDialog::FolderDialog(const QString &folder, QWidget *parent) : SetupDialog(130, parent) {
  addLine(QStringLiteral("ｱﾌﾟﾘｹｰｼｮﾝをｲﾝｽﾄｰﾙするﾃﾞｨﾚｸﾄﾘ名を"));
  addLine(QStringLiteral("入力して下さい。"));
  edit_ = addLabelledEdit(QStringLiteral("ｲﾝｽﾄｰﾙ先:"), controlName(1003));
  edit_->setText(folder);
  addSeparator();
  addLine(QStringLiteral("ｲﾝｽﾄｰﾙを中止する場合は、中止ﾎﾞﾀﾝを押して下さい。"));
  addButton(QStringLiteral("継続"), kOk, DialogResult::Ok)->setDefault(true);
  addButton(QStringLiteral("中止"), kCancel, DialogResult::Cancel);
  // The focus is in the edit so that the user can type at once, while Enter still presses the
  // default button "継続".
  edit_->setFocus();
}

// The text is returned exactly as typed, without trimming or checking.
QString FolderDialog::folder() const { return edit_->text(); }

ConfirmationDialog::ConfirmationDialog(const QString &windowsFolder, const QString &systemFolder,
                                       const QString &installFolder, QWidget *parent)
    : SetupDialog(131, parent) {
  addLine(QStringLiteral("次のﾃﾞｨﾚｸﾄﾘにｲﾝｽﾄｰﾙを行います。"));
  addLine(QStringLiteral("これでよければ、開始ﾎﾞﾀﾝを押して下さい。"));
  addLabelledValue(QStringLiteral("Windowsﾃﾞｨﾚｸﾄﾘ /"), controlName(1005), false)
      ->setText(windowsFolder);
  addLabelledValue(QStringLiteral("System ﾃﾞｨﾚｸﾄﾘ /"), controlName(1007), false)
      ->setText(systemFolder);
  // Only this folder is framed: it is the one the user can still change, by way of "戻る".
  addLabelledValue(QStringLiteral("ｲﾝｽﾄｰﾙﾃﾞｨﾚｸﾄﾘ:"), controlName(1006), true)
      ->setText(installFolder);
  addSeparator();
  addLine(QStringLiteral("ｲﾝｽﾄｰﾙを中止するには、中止ﾎﾞﾀﾝ"));
  addLine(QStringLiteral("ｲﾝｽﾄｰﾙ先ﾃﾞｨﾚｸﾄﾘを変更するには、戻るﾎﾞﾀﾝを"));
  addLine(QStringLiteral("押して下さい。"));
  QPushButton *start = addButton(QStringLiteral("ｲﾝｽﾄｰﾙ開始"), kOk, DialogResult::Ok);
  // Back has its own number, 101, so that the caller can tell a return to the folder question from
  // a cancel.
  addButton(QStringLiteral("戻る"), controlName(1004), DialogResult::Back);
  addButton(QStringLiteral("中止"), kCancel, DialogResult::Cancel);
  start->setDefault(true);
  start->setFocus();
}

CopyingDialog::CopyingDialog(QWidget *parent) : SetupDialog(132, parent) {
  // Naming the hints one by one leaves a title bar without a close button, so the user cannot
  // close the window during the copy. This is done before the window is shown, since changing the
  // flags hides a visible window.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  addLine(QStringLiteral("しばらくお待ち下さい。"));
  addSeparator();
  addLine(QStringLiteral("ﾌｧｲﾙをｺﾋﾟｰしています。"));
  source_ = addLabelledValue(QStringLiteral("転送元："), controlName(1008), false);
  destination_ = addLabelledValue(QStringLiteral("転送先："), controlName(1009), false);
  // Paths need more room than the 240 pixels of the helper, and these labels do not grow with
  // their text.
  source_->setMinimumWidth(360);
  destination_->setMinimumWidth(360);
}

// Changes the labels only; QtSetupUi::ShowCopyPaths flushes the events that get them painted.
void CopyingDialog::setPaths(const QString &source, const QString &destination) {
  source_->setText(source);
  destination_->setText(destination);
}

DiskDialog::DiskDialog(const QString &label, const QString &drive, QWidget *parent)
    : SetupDialog(133, parent) {
  addLine(QStringLiteral("以下のﾗﾍﾞﾙの付いたﾌﾛｯﾋﾟｰﾃﾞｨｽｸを挿入"));
  addLine(QStringLiteral("して下さい。"));
  addLabelledValue(QStringLiteral("ﾗﾍﾞﾙ"), controlName(1010), false)->setText(label);
  edit_ = addLabelledEdit(QStringLiteral("ﾄﾞﾗｲﾌﾞ"), controlName(1011));
  // The drive passed in is a starting value; what the user leaves here is fetched through drive()
  // after the dialog ends.
  edit_->setText(drive);
  addButton(QStringLiteral("継続"), kOk, DialogResult::Ok)->setDefault(true);
  addButton(QStringLiteral("中止"), kCancel, DialogResult::Cancel);
  edit_->setFocus();
}

QString DiskDialog::drive() const { return edit_->text(); }

CancelDialog::CancelDialog(QWidget *parent) : SetupDialog(134, parent) {
  // The lines are plain char literals, so they must be compiled as UTF-8 for fromUtf8 to decode
  // them.
  for (const char *line :
       {"セットアップを中止します。", "よろしければ、終了ﾎﾞﾀﾝを押して", "下さい。",
        "現時点で中止すると正常にセット", "アップが行われていません。",
        "セットアップをやり直して下さい。", "戻るﾎﾞﾀﾝを押すと、セットアップ", "を継続できます。"})
    addLine(QString::fromUtf8(line));
  QPushButton *end = addButton(QStringLiteral("終了"), kOk, DialogResult::Ok);
  // Going back is the Cancel answer here, so Escape and the close box continue the setup instead
  // of ending it.
  addButton(QStringLiteral("戻る"), kCancel, DialogResult::Cancel);
  end->setDefault(true);
  end->setFocus();
}

ProblemDialog::ProblemDialog(const ProblemReport &report, QWidget *parent)
    : SetupDialog(136, parent) {
  // The five lines are added even when empty, under the same control numbers as those of the
  // welcome dialog.
  for (int i = 0; i < 5; ++i) addLine(report.lines[i], controlName(1000 + i));
  QPushButton *skip = addButton(QStringLiteral("ｽｷｯﾌﾟ"), controlName(1013), DialogResult::Skip);
  QPushButton *force = addButton(QStringLiteral("強行"), controlName(1014), DialogResult::Force);
  QPushButton *stop = addButton(QStringLiteral("中止"), controlName(1015), DialogResult::Stop);
  skip->setEnabled(report.skipEnabled);
  force->setEnabled(report.forceEnabled);
  stop->setEnabled(report.stopEnabled);
  // The first enabled button from the left gets the focus, so the states must be set before this
  // loop. With skip disabled and force enabled, "強行" gets it. With all three disabled, only Escape
  // or the close box ends the dialog, with Cancel.
  for (QPushButton *button : {skip, force, stop}) {
    if (button->isEnabled()) {
      button->setFocus();
      break;
    }
  }
}

MenuWaitDialog::MenuWaitDialog(QWidget *parent) : SetupDialog(138, parent) {
  // As in the copy window, there is no close button: the program closes this window itself when
  // the menu entries are done.
  setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
  addLine(QStringLiteral("しばらくお待ち下さい。"));
  addSeparator();
  addLine(QStringLiteral("フォルダとアイテムの作成を要求しています。"));
}

void CentreOnScreen(QWidget *window) {
  // The layout must fix the size first, since a window not yet shown has no final size to centre
  // by.
  window->adjustSize();
  QScreen *screen = QGuiApplication::primaryScreen();
  if (!screen) return;
  // The available area leaves out panels and docks, so the window is centred in the part that can
  // be seen.
  const QRect area = screen->availableGeometry();
  // An area of 1920 by 1040 at the origin has its centre at (959, 519); a window of 400 by 200
  // then goes to (759, 419).
  window->move(area.center() - QPoint(window->width() / 2, window->height() / 2));
}
