#pragma once
// TSequential_Info: the conversion window of sequential conversion mode. Start runs through the
// series: each file is read into the converted plot window, the window is redrawn and its
// picture saved as a bitmap named after the file. The window shows the bitmap being written
// and the elapsed time, and a stop request ends the run after the file in progress.
#include <QDialog>
#include <QStringList>
#include <cstdint>
#include <functional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

inline constexpr char kSqStartIdle[] = "変換保存スタート(&S)";
inline constexpr char kSqStartRunning[] = "変換保存中";
inline constexpr char kSqCloseIdle[] = "閉じる(&C)";
inline constexpr char kSqCloseRunning[] = "変換保存中止(&Q)";
// Shown when Start finds no plot window to convert (it was closed after the set-up).
inline constexpr char kSqNoWindow[] = "変換するウィンドウがありません";

// What the last run did: how far it got and what it wrote.
struct SequentialRunSummary {
  int seriesFiles = 0;          // files in the series
  int converted = 0;            // files read and drawn, with their outputs written
  int bitmaps = 0;              // bitmaps written
  bool animationAsked = false;  // the run was to write an animation
  bool animationWritten = false;
  bool stopped = false;  // a stop request ended the run before the series did
};

class TSequential_Info : public QDialog {
  Q_OBJECT
 public:
  explicit TSequential_Info(QWidget *parent = nullptr);

  QLabel *Sq_Info_FileName_Label = nullptr;  // "書き込み中ファイル名："
  QLineEdit *Sq_FileName_Edit = nullptr;     // full path of the bitmap being written
  QLabel *Sq_FileCount_Label = nullptr;      // "k / N": the file of the series being written
  QLabel *Sq_Info_TIme_Label = nullptr;      // "経 過 時 間："
  QLineEdit *Sq_Time_Edit = nullptr;  // elapsed time; "計算終了 …" once the run has ended
  QPushButton *Sq_Start = nullptr;
  QPushButton *Sq_Quit_Close = nullptr;
  QTimer *Sq_Info_Timer = nullptr;  // 1000 ms, running only during a run

  // The system tick count in milliseconds; tests put in a clock of their own.
  std::function<std::uint32_t()> TickCount;

  // What the last run did (all zero before the first run).
  SequentialRunSummary LastRun;

 signals:
  // A file of the series is done: read, drawn and its outputs written. `number` counts from 1.
  void fileConverted(int number, int count, const QString &seriesFile);

 public slots:
  void FormShow();
  void Sq_StartClick();
  void Sq_Quit_CloseClick();
  void Sq_Info_TimerTimer();

  // Esc or the close box during a run only ask the run to stop.
  void reject() override;

 protected:
  void showEvent(QShowEvent *event) override;
  void closeEvent(QCloseEvent *event) override;

 private:
  // Reads, draws and writes each file in turn until the series ends, a stop is asked for or
  // an output fails; fills LastRun.
  void convertSeries(const QStringList &series);
};

// The conversion window, created on first use; it lives as long as the main window.
extern TSequential_Info *Sequential_Info;
TSequential_Info *SequentialInfoWindow();
// The main window's Sq_StartSB: shows the conversion window modally.
void ShowSequentialInfo();
