#include "tests/tool/shared_tmpdir.h"

namespace {

// gtest takes ownership and calls SetUp before the first test of the process.
[[maybe_unused]] ::testing::Environment* const kSharedTmpDir =
    ::testing::AddGlobalTestEnvironment(new HarvelTest::SharedTmpDir);

}  // namespace
