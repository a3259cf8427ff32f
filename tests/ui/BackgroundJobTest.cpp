// The background job's thread: below the caller's priority by ten nice steps, and so are the
// threads it starts, which is where the count's workers run.
#include <sys/resource.h>
#include <unistd.h>

#include <QTest>
#include <algorithm>
#include <future>
#include <thread>

#include "ui/BackgroundJob.h"

namespace {

// The weakest priority Linux gives; a request past it is held there.
constexpr int kLowestPriority = 19;

int ThisThreadsNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(gettid())); }

}  // namespace

class BackgroundJobTest : public QObject {
  Q_OBJECT

 private slots:
  void jobRunsTenStepsBelowItsCaller() {
    const int caller = ThisThreadsNice();
    std::promise<int> job;
    std::promise<int> startedByJob;
    {
      BackgroundJob background;
      background.Run([&](std::stop_token) {
        job.set_value(ThisThreadsNice());
        std::jthread([&] { startedByJob.set_value(ThisThreadsNice()); });
      });
    }
    const int expected = std::min(caller + 10, kLowestPriority);
    QCOMPARE(job.get_future().get(), expected);
    QCOMPARE(startedByJob.get_future().get(), expected);
    QCOMPARE(ThisThreadsNice(), caller);
  }
};

QTEST_APPLESS_MAIN(BackgroundJobTest)
#include "BackgroundJobTest.moc"
