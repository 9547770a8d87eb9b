// Times and dates read as the workstation reads them.

#include "platform/core/RegionalSettings.h"

#include <gtest/gtest.h>

using platform::core::RegionalSettings;

namespace {

class RegionalTimes : public ::testing::Test
{
protected:
    void TearDown() override { RegionalSettings::setCurrent(saved); }
    void use(const char *timeFormat, const char *dateFormat = "yyyy/MM/dd")
    {
        RegionalSettings s;
        s.longTimeFormat = QString::fromLatin1(timeFormat);
        s.shortDateFormat = QString::fromLatin1(dateFormat);
        RegionalSettings::setCurrent(s);
    }
    const RegionalSettings saved = RegionalSettings::current();
};

} // namespace

TEST_F(RegionalTimes, ATimeIsReadInTheLongFormatWithDigitsLeftOutToo)
{
    struct Case
    {
        const char *format, *text;
        QTime time; // invalid: no time
    };
    const QList<Case> cases{{"HH:mm:ss", "07:00:00", QTime(7, 0)},
                            {"HH:mm:ss", "7:00:00", QTime(7, 0)},
                            {"HH:mm:ss", " 9:05:30 ", QTime(9, 5, 30)},
                            {"HH:mm:ss", "7:00", QTime(7, 0)},
                            {"HH:mm:ss", "23:59:59", QTime(23, 59, 59)},
                            {"HH:mm:ss", "25:00:00", QTime()},
                            {"HH:mm:ss", "12:60:00", QTime()},
                            {"HH:mm:ss", "x", QTime()},
                            {"HH:mm:ss", "", QTime()},
                            {"HH.mm.ss", "06.45.00", QTime(6, 45)},
                            {"h:mm:ss AP", "5:30:00 PM", QTime(17, 30)},
                            {"h:mm:ss AP", "17:30:00", QTime(17, 30)}};
    for (const Case &c : cases) {
        use(c.format);
        const std::optional<QTime> read = platform::core::parseLongTime(QString::fromLatin1(c.text));
        EXPECT_EQ(read.has_value(), c.time.isValid()) << c.format << " " << c.text;
        if (read && c.time.isValid()) {
            EXPECT_EQ(*read, c.time) << c.format << " " << c.text;
        }
    }
}

TEST_F(RegionalTimes, ADateAndTimeIsReadInTheShortDateAndLongTimeFormats)
{
    use("HH:mm:ss", "dd/MM/yyyy");
    EXPECT_EQ(platform::core::parseShortDateLongTime(QStringLiteral("05/01/2024 07:30:00")),
              QDateTime(QDate(2024, 1, 5), QTime(7, 30)));
    EXPECT_FALSE(platform::core::parseShortDateLongTime(QStringLiteral("2024/01/05 07:30:00")));
}
