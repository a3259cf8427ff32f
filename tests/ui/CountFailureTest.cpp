// The window when its count cannot run: the count's thread cannot be made, the count fails,
// or the program's count runs out of memory. This program makes the first and the last happen
// on demand by standing in for pthread_create and operator new.
#include <dlfcn.h>
#include <pthread.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QProgressBar>
#include <QSignalSpy>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <new>

#include "WindowTestSupport.h"
#include "ui/Application.h"
#include "ui/ErrorBox.h"

namespace {

pthread_t windowThread;
int windowNice = 0;
std::atomic<bool> failNextThreadFromWindow{false};
std::atomic<bool> failCountAllocations{false};

int ThisThreadsNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

// The count's threads are the ones below the window's priority.
bool OnTheCountsThread() { return ThisThreadsNice() > windowNice; }

}  // namespace

extern "C" int pthread_create(pthread_t* thread, const pthread_attr_t* attributes,
                              void* (*start)(void*), void* argument) noexcept {
  using Create = int (*)(pthread_t*, const pthread_attr_t*, void* (*)(void*), void*);
  static const auto real = reinterpret_cast<Create>(dlsym(RTLD_NEXT, "pthread_create"));
  if (pthread_equal(pthread_self(), windowThread) && failNextThreadFromWindow.exchange(false)) {
    return EAGAIN;
  }
  return real(thread, attributes, start, argument);
}

namespace {

void* Allocate(std::size_t size) {
  if (failCountAllocations && OnTheCountsThread()) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}

void* AllocateOrNull(std::size_t size) noexcept {
  try {
    return Allocate(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}

}  // namespace

// Every form of new and delete that the runtime would otherwise pair with its own. Out of line,
// because GCC judges a pair after inlining: where it sees what one form calls (say free) beside
// the other form's call, it reports a mismatch that the program does not have.
[[gnu::noinline]] void* operator new(std::size_t size) { return Allocate(size); }
[[gnu::noinline]] void* operator new[](std::size_t size) { return Allocate(size); }
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
  return AllocateOrNull(size);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}
[[gnu::noinline]] void operator delete[](void* memory, const std::nothrow_t&) noexcept {
  std::free(memory);
}

class CountFailureTest : public WindowTest {
  Q_OBJECT

 private slots:
  // Enter during a count stops it as ever; when no thread can be made for the new count the
  // box says why, and neither a bar nor anything of the old count is left behind, even when
  // the old count ends afterwards.
  void threadThatCannotBeMadeLeavesNoBar() {
    QTest::keyClicks(form_->Edit1, "100000000");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QVERIFY(counter_.WaitForCall(0));
    counter_.IgnoreStop(0);
    failNextThreadFromWindow = true;
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QVERIFY(!failNextThreadFromWindow);
    const QList<SeenBox> seen = boxes_->Take();
    QCOMPARE(seen.size(), 1);
    // The system's own words for the error, in the locale the test runs in.
    QCOMPARE(seen[0].text, ErrorBoxText(QString::fromLocal8Bit(std::strerror(EAGAIN))));
    QVERIFY(form_->CountProgress->isHidden());
    QVERIFY(counter_.StopRequested(0));
    QCOMPARE(counter_.Calls(), 1);
    QSignalSpy progress(CountOf(*form_), &RunningCount::Progressed);
    counter_.End(0, 50000000);
    QVERIFY(counter_.WaitForReturn(0));
    QTest::qWait(150);
    QCOMPARE(progress.size(), 0);
    QVERIFY(form_->CountProgress->isHidden());
    QCOMPARE(Results(*form_), QStringList({"", "", ""}));
    VerifyTheWindowGoesOn();
  }

  // A count that fails shows its box, and the lines stay as they were.
  void failedCountShowsTheBox() {
    QTest::keyClicks(form_->Edit1, "100000000");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QVERIFY(counter_.WaitForCall(0));
    counter_.Fail(0, std::make_exception_ptr(std::bad_alloc()));
    QTRY_VERIFY(boxes_->Seen());
    const QList<SeenBox> seen = boxes_->Take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, "std::bad_alloc.");
    QVERIFY(form_->CountProgress->isHidden());
    QCOMPARE(Results(*form_), QStringList({"", "", ""}));
    VerifyTheWindowGoesOn();
  }

  // Out of memory on the program's own count, whose threads allocate as they prepare: the
  // count's thread hands the failure over without allocating, and the box says so.
  void programCountOutOfMemoryShowsTheBox() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QTest::keyClicks(form.Edit1, "100000");
    failCountAllocations = true;
    QTest::keyClick(form.Edit1, Qt::Key_Return);
    QTRY_VERIFY(boxes_->Seen());
    failCountAllocations = false;
    const QList<SeenBox> seen = boxes_->Take();
    QCOMPARE(seen.size(), 1);
    QCOMPARE(seen[0].text, "std::bad_alloc.");
    QVERIFY(form.CountProgress->isHidden());
    QCOMPARE(Results(form), QStringList({"", "", ""}));
  }

 private:
  void VerifyTheWindowGoesOn() {
    form_->Edit1->setText("10");
    QTest::keyClick(form_->Edit1, Qt::Key_Return);
    QTRY_COMPARE(form_->Label4->text(), "Доля простых чисел равна: 0,5");
    QVERIFY(form_->CountProgress->isHidden());
    QVERIFY(!boxes_->Seen());
  }
};

int main(int argc, char* argv[]) {
  windowThread = pthread_self();
  windowNice = ThisThreadsNice();
  Application application(argc, argv);
  CountFailureTest test;
  return QTest::qExec(&test, argc, argv);
}

#include "CountFailureTest.moc"
