// TForm1, the main window: the prompt, the field for N, the three result labels, the key
// filter on the field, and the count that runs on a background thread after Enter.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "ui/BackgroundJob.h"
#include "ui_ListVordalin.h"

// The form's controls (Label1, Edit1, Label2, Label3, Label4) come from TFORM1 as public fields.
class TForm1 : public QWidget, public Ui::TFORM1 {
  Q_OBJECT

 public:
  explicit TForm1(QWidget* parent = nullptr);
  ~TForm1() override;

  // The filter for each character typed into Edit1, before the field applies it; sets Key
  // to 0 to discard the character.
  void Edit1KeyPress(char32_t& Key);
  void ClearResults();

 signals:
  // Something was posted from the count's thread.
  void Posted();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void moveEvent(QMoveEvent* event) override;

 private:
  void ScaleToTextHeight();
  void ScrollWhenSmall();
  void FitOuterSizeToFrame();
  void ReadDecimalSeparator();
  void ApplyTypedCharacter(char32_t Key);
  void DescribeResultsOnTheField();

  void StartShare();
  void ShowProgress(double fraction);
  void StopCount();
  // Runs `deliver` on the window's thread unless the count of that generation is stale by then.
  void Post(std::uint64_t generation, std::function<void()> deliver);
  void DeliverPosted();
  void FinishCount(const std::vector<std::string>& lines, std::exception_ptr failure);

  char32_t decimalSeparator_ = U'.';
  bool frameFitted_ = false;
  QElapsedTimer countClock_;
  std::uint64_t generation_ = 0;  // raised by every start and stop; read on the window's thread
  // What the count's thread hands over, behind a lock of its own: Qt's queued signal only
  // wakes the window, so the hand-over is visible to ThreadSanitizer, which cannot see
  // inside Qt's event queue.
  std::mutex postedMutex_;
  std::deque<std::pair<std::uint64_t, std::function<void()>>> posted_;
  BackgroundJob count_;  // last, so its threads end before what they post to goes
};
