// The field's text at its widest: the numbers the field can hold are drawn whole, within the
// frame, caret and all; a short one keeps the space Qt leaves beside it.
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTest>

#include "ui/ListVordalin.h"

namespace {

// Where the text starts, in the field's coordinates, and where the caret at its end stands, at
// the middle of the rectangle Qt gives an input method for it, which is whole pixels: either
// may be half a pixel off.
struct Drawn {
  double start;
  double caret;
};

Drawn DrawnAtEnd(QLineEdit* field, const QString& text) {
  field->clear();
  QGuiApplication::clipboard()->setText(text);
  field->paste();
  // A line edit scrolls its text as it paints it.
  field->grab();
  const QRect caret = field->inputMethodQuery(Qt::ImCursorRectangle).toRect();
  const double at = caret.x() + caret.width() / 2.0;
  return {at - QFontMetricsF(field->font()).horizontalAdvance(text), at};
}

QRect InsideTheFrame(QLineEdit* field) {
  QStyleOptionFrame option;
  option.initFrom(field);
  option.lineWidth = field->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, field);
  return field->style()->subElementRect(QStyle::SE_LineEditContents, &option, field);
}

}  // namespace

class FieldTextTest : public QObject {
  Q_OBJECT

 private slots:
  void widestNumbersAreNotScrolled_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("the lowest number, pasted") << "-2147483648";
    QTest::newRow("the highest") << "2147483647";
    QTest::newRow("ten nines, typed") << "9999999999";
  }
  void widestNumbersAreNotScrolled() {
    QFETCH(QString, text);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QLineEdit* field = form.Edit1;
    QCOMPARE(field->geometry(), QRect(216, 64, 201, 50));
    const Drawn widest = DrawnAtEnd(field, text);
    QCOMPARE(field->text(), text);
    const QRect inside = InsideTheFrame(field);
    QVERIFY2(widest.start >= inside.left() - 0.5 && widest.caret <= inside.right() + 0.5,
             qPrintable(QStringLiteral("text from %1, caret at %2, inside the frame %3 to %4")
                            .arg(widest.start)
                            .arg(widest.caret)
                            .arg(inside.left())
                            .arg(inside.right())));
  }

  void shortNumberKeepsItsSpace() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const Drawn shortOne = DrawnAtEnd(form.Edit1, "1000");
    QVERIFY2(shortOne.start >= InsideTheFrame(form.Edit1).left() + 1.5,
             qPrintable(QString::number(shortOne.start)));
  }
};

QTEST_MAIN(FieldTextTest)
#include "FieldTextTest.moc"
