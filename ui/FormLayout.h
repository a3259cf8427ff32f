// The form's layout as it was designed: each control at its designed place, scaled with the
// form's text height; a scrolled page that lets a small window reach every control; and the
// designed size and place as the outer ones, the window's frame included, within the screen.
#pragma once

#include <QObject>
#include <QRect>
#include <QWidget>
#include <utility>
#include <vector>

class FormLayout : public QObject {
 public:
  // Takes over the controls that setupUi placed on the form, which it sizes and places.
  explicit FormLayout(QWidget* form);

  // After a control was shown, hidden or resized: the page reaches as far right and down as
  // its furthest shown control, so the window scrolls only over something to see.
  void FitPageToControls();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void ScrollWhenSmall();
  int ScaleToTextHeight();
  void FitOuterSizeToFrame();

  QWidget* form_;
  QWidget* page_ = nullptr;
  std::vector<std::pair<QWidget*, QRect>> designedGeometry_;
  bool frameFitted_ = false;
};
