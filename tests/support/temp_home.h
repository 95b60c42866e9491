#pragma once
// A home folder of a test's own.

#include "tests/support/scoped_env.h"
#include "tests/support/temp_dir.h"

namespace tessaloom::testing {

// HOME points at a fresh folder for the life of the guard, so that what the
// code under test makes in the home (the lessons folder of a save) never
// reaches the home of whoever runs the tests.
struct TempHome {
    TempDir dir{"tl-home"};
    ScopedEnv env{"HOME", dir.path().string()};
};

}  // namespace tessaloom::testing
