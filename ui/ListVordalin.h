// TForm1, the main window: the prompt, the field for N, the three result labels and the
// progress bar, the key filter on the field, and what the window shows of the count that runs
// after Enter. FormLayout places the controls.
#pragma once

#include <QString>
#include <QWidget>
#include <cstdint>
#include <exception>
#include <string>

#include "ui/FormLayout.h"
#include "ui/RunningCount.h"
#include "ui_ListVordalin.h"

// The form's controls (Label1, Edit1, Label2, Label3, Label4, CountProgress) come from TFORM1 as
// public fields.
class TForm1 : public QWidget, public Ui::TFORM1 {
  Q_OBJECT

 public:
  // On the program's count (ProgramCount).
  explicit TForm1(QWidget* parent = nullptr);
  // On a count handed in, as the window tests do.
  explicit TForm1(CountTools count, QWidget* parent = nullptr);

  // The filter for each character typed into Edit1, before the field applies it; sets Key
  // to 0 to discard the character.
  void Edit1KeyPress(char32_t& Key);
  void ClearResults();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void changeEvent(QEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void ReadDecimalSeparator();
  void ApplyTypedCharacter(char32_t Key);
  void DescribeResultsOnTheField();

  void StartCount();
  void ShowBar(bool shown);
  void ShowProgress(double share, const QString& remaining);
  void ShowCounted(std::int32_t K);
  void ShowCountEnded(std::exception_ptr failure);
  void SetCaption(QLabel* label, const QString& caption);

  char32_t decimalSeparator_ = U'.';
  FormLayout* layout_ = nullptr;  // a child of the form, made once setupUi placed the controls
  // What the running count's lines are made of, as they were at its Enter.
  std::string countedText_;
  char32_t countedSeparator_ = U'.';
  RunningCount count_;
};
