/*
 * Checks loading, symbol lookup, release, moving and error texts of a dynamic library wrapper, and
 * the rule that turns a configured name into a path. The probe library's one function returns
 * ++calls on a static counter, so its result tells a copy that stayed loaded (the count goes on)
 * from a fresh one (it starts again at 1). Tests that share a process therefore rely on each other
 * to leave the probe unloaded.
 */
#include <gtest/gtest.h>

#include "platform/dynlib/Library.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::dynlib::Library;
using platform::dynlib::resolveLibraryPath;

namespace {

using CountFunction = int (*)();

// Gives an absolute path, since load refuses a bare file name. DYNLIB_PROBE_FILE has to be a
// string literal for QStringLiteral to accept it.
QString probePath()
{
    return QDir(testsupport::binDir()).filePath(QStringLiteral(DYNLIB_PROBE_FILE));
}

} // namespace

TEST(DynamicLibrary, LoadsResolvesCallsAndReleases)
{
    Library library;
    ASSERT_TRUE(library.load(probePath())) << library.errorString().toStdString();
    EXPECT_TRUE(library.isLoaded());
    auto count = library.resolveFunction<CountFunction>("dynlibProbeCount");
    ASSERT_NE(count, nullptr) << library.errorString().toStdString();
    EXPECT_EQ(count(), 1);
    EXPECT_EQ(count(), 2);

    EXPECT_TRUE(library.release());
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(library.resolve("dynlibProbeCount"), nullptr);
    EXPECT_EQ(library.errorString(), QStringLiteral("Symbol dynlibProbeCount: no library loaded"));

    // Loaded afresh, the library's state starts again: the release really unloaded it.
    ASSERT_TRUE(library.load(probePath()));
    // The pointer from before the release points into code that is no longer loaded, so it is
    // looked up again before the call.
    count = library.resolveFunction<CountFunction>("dynlibProbeCount");
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(count(), 1);
}

TEST(DynamicLibrary, GoingOutOfScopeReleasesAndMovingKeepsItLoaded)
{
    {
        Library first;
        ASSERT_TRUE(first.load(probePath()));
        // Brings the counter to 1; the 2 expected after the move then shows that the same loaded
        // copy went along.
        first.resolveFunction<CountFunction>("dynlibProbeCount")();
        Library second = std::move(first);
        EXPECT_FALSE(first.isLoaded());
        ASSERT_TRUE(second.isLoaded());
        EXPECT_EQ(second.resolveFunction<CountFunction>("dynlibProbeCount")(), 2);
    }
    // A count of 1 here means that the end of the inner scope unloaded the probe.
    Library again;
    ASSERT_TRUE(again.load(probePath()));
    EXPECT_EQ(again.resolveFunction<CountFunction>("dynlibProbeCount")(), 1);
}

TEST(DynamicLibrary, FailuresGiveAClearError)
{
    Library library;
    EXPECT_EQ(library.resolve("dynlibProbeCount"), nullptr);
    EXPECT_EQ(library.errorString(), QStringLiteral("Symbol dynlibProbeCount: no library loaded"));

    ASSERT_TRUE(library.load(probePath()));
    EXPECT_EQ(library.resolve("BelastRSA"), nullptr);
    EXPECT_TRUE(library.errorString().startsWith(
        QStringLiteral("Library %1 has no entry point BelastRSA").arg(probePath())))
        << library.errorString().toStdString();
    EXPECT_TRUE(library.isLoaded()); // a missing symbol leaves the library loaded

    // The probe is still loaded at this point: a failed load also gives up the library held
    // before.
    EXPECT_FALSE(library.load(QStringLiteral("/nonexistent/Taxtables.so")));
    EXPECT_FALSE(library.isLoaded());
    EXPECT_EQ(library.errorString(), QStringLiteral("Library /nonexistent/Taxtables.so: file not found"));

    EXPECT_FALSE(library.load(QStringLiteral("Taxtables.so")));
    EXPECT_EQ(library.errorString(), QStringLiteral("Library Taxtables.so: not an absolute path"));

    EXPECT_FALSE(library.load(QString()));
    EXPECT_EQ(library.errorString(), QStringLiteral("No library file name given"));

    QTemporaryDir dir;
    // The file exists and its path is absolute, so it gets past the checks above and fails in the
    // loading itself. Only the start of the message is compared, because the reason after it is
    // the system's.
    const QString notALibrary = dir.filePath(QStringLiteral("Taxtables.so"));
    QFile file(notALibrary);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a library\n");
    file.close();
    EXPECT_FALSE(library.load(notALibrary));
    EXPECT_TRUE(
        library.errorString().startsWith(QStringLiteral("Library %1 cannot be loaded: ").arg(notALibrary)))
        << library.errorString().toStdString();
}

TEST(DynamicLibrary, ConfiguredNamesAreTakenInTheGivenFolder)
{
    EXPECT_EQ(resolveLibraryPath(QStringLiteral("Taxtables.so"), QStringLiteral("/opt/korvel/bin")),
              QStringLiteral("/opt/korvel/bin/Taxtables.so"));
    EXPECT_EQ(resolveLibraryPath(QStringLiteral("drivers/clock.so"), QStringLiteral("/opt/korvel/bin/")),
              QStringLiteral("/opt/korvel/bin/drivers/clock.so"));
    EXPECT_EQ(resolveLibraryPath(QStringLiteral("/usr/lib/clock.so"), QStringLiteral("/opt/korvel/bin")),
              QStringLiteral("/usr/lib/clock.so"));
    // An empty name stays empty and does not become the folder itself.
    EXPECT_EQ(resolveLibraryPath(QString(), QStringLiteral("/opt/korvel/bin")), QString());
}
