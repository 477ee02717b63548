// The two ends of the "engine_servers" ctest fixture. Disabled, so that a run of the test
// executable by hand never starts or stops the run's servers: ctest runs them by name
// (tests/CMakeLists.txt).
#include <gtest/gtest.h>

#include "engine_servers.h"

using engines::EngineServers;

TEST(EngineServerControl, DISABLED_Start)
{
    QString error;
    ASSERT_TRUE(EngineServers::StartForRun(&error)) << error.toStdString();
}

TEST(EngineServerControl, DISABLED_Stop)
{
    EngineServers::StopForRun();
}
