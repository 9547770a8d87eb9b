#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QString>

namespace testsupport {

// Bytes compared with a hand-written golden file: a relative path is taken under
// tests/fixtures ("platform_peer/records.txt"), an absolute one as it stands.
//   EXPECT_TRUE(testsupport::matchesGolden(file.toBytes(), u"platform_peer/records.txt"_s));
::testing::AssertionResult matchesGolden(const QByteArray &actual, const QString &goldenPath);

// Two byte arrays compared. On a difference the message gives the first differing byte's
// offset, line and column (1-based), both bytes, the line around it on each side, and the
// lengths; CR, LF and bytes outside printable ASCII are shown escaped.
::testing::AssertionResult sameBytes(const QByteArray &expected, const QByteArray &actual);

} // namespace testsupport
