#pragma once
// Where the shared material lives (sample SQL scripts...), and where a test may write
// pictures and files for a reviewer to look at.
#include <QDir>
#include <QString>

namespace testsupport {

// The shared folder, or an empty text when it is absent (tests then skip).
inline QString sharedDir()
{
    const QString dir = qEnvironmentVariable("ZIZARIR_SHARED_DIR");
    return (!dir.isEmpty() && QDir(dir).exists()) ? QDir(dir).absolutePath() : QString();
}

// The output folder of the current test executable, created on demand.
inline QString outputDir()
{
    QString dir = qEnvironmentVariable("ZIZARIR_TEST_OUTPUT_DIR");
    if (dir.isEmpty())
        dir = QDir::temp().filePath(QStringLiteral("zizarir-test-output"));
    QDir().mkpath(dir);
    return dir;
}

} // namespace testsupport
