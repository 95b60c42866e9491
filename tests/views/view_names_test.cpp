#include <gtest/gtest.h>

#include "views/view.h"

namespace tessaloom::views {
namespace {

// View code names the framework's signal and the lesson's declared signal
// side by side without qualification.
TEST(ViewNames, SignalIsTheFrameworkSignalAndLessonSignalTheRecord) {
    Signal<int> count(1);
    count.set(2);
    LessonSignal declared;
    declared.type = SignalType::Boolean;
    EXPECT_EQ(count.peek(), 2);
    EXPECT_EQ(declared.type, SignalType::Boolean);
}

}  // namespace
}  // namespace tessaloom::views
