// The day calendar's grid with the pay period's rows drawn bold: which cells, their texts, and
// the colour of the text over a selected and an unselected bold cell.

#include "ClockFixture.h"

#include "data/forms/PeriodCalendarDelegate.h"
#include "data/logic/DayCalendar.h"

#include "platform/core/RegionalSettings.h"
#include "platform/db/DataSource.h"
#include "platform/ui/DbGrid.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

const QDate kBegin(2024, 4, 3), kEnd(2024, 4, 30);

// Whether the image holds a pixel close to the colour.
bool holds(const QImage &image, const QColor &colour)
{
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - colour.red()) < 40 && std::abs(c.green() - colour.green()) < 40 &&
                std::abs(c.blue() - colour.blue()) < 40)
                return true;
        }
    return false;
}

} // namespace

class CalendarDisplay : public ClockTest
{
protected:
    void SetUp() override
    {
        ClockTest::SetUp();
        platform::db::Dataset &calendar = dm->TableBSUre;
        calendar.open();
        // 9 hours Monday to Friday, Wednesday the 3rd a holiday.
        data::fillCalendar(calendar, kBegin, [](platform::db::Dataset &row, const QDate &day) {
            row.fieldByName(QStringLiteral("Nhrs")).setAsFloat(day.dayOfWeek() <= 5 ? 9.0 : 0.0);
            row.fieldByName(QStringLiteral("Holiday")).setAsBoolean(day == kBegin);
        });
        source = std::make_unique<platform::db::DataSource>(&calendar);
        grid = std::make_unique<platform::ui::DbGrid>();
        grid->setDataSource(source.get());
        grid->setColumns({{QStringLiteral("Day")},
                          {QStringLiteral("Date")},
                          {QStringLiteral("Nhrs")},
                          {QStringLiteral("Holiday")}});
        platform::ui::DatasetModel *model = grid->datasetModel();
        delegate = new data::PeriodCalendarDelegate(
            [model](int row) {
                return data::withinPeriod(
                    model->valueAt(row, model->columnOf(QStringLiteral("Date"))).toDate(), kBegin, kEnd);
            },
            grid.get());
        grid->setItemDelegate(delegate);
    }
    void TearDown() override
    {
        grid.reset();
        source.reset();
        platform::core::RegionalSettings::setCurrent({});
        ClockTest::TearDown();
    }

    QDate dateOf(int row) const
    {
        platform::ui::DatasetModel *model = grid->datasetModel();
        return model->valueAt(row, model->columnOf(QStringLiteral("Date"))).toDate();
    }

    // One cell painted alone, on white with black highlight, window text blue, highlighted text
    // red, standard text green.
    QImage painted(int row, int column, bool selected) const
    {
        QImage image(80, 20, QImage::Format_RGB32);
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.font = grid->font();
        option.palette.setColor(QPalette::Base, Qt::white);
        option.palette.setColor(QPalette::Highlight, Qt::black);
        option.palette.setColor(QPalette::HighlightedText, Qt::red);
        option.palette.setColor(QPalette::WindowText, Qt::blue);
        option.palette.setColor(QPalette::Text, Qt::green);
        option.state = QStyle::State_Enabled | (selected ? QStyle::State_Selected : QStyle::State_None);
        QPainter painter(&image);
        delegate->paint(&painter, option, grid->model()->index(row, column));
        painter.end();
        return image;
    }

    std::unique_ptr<platform::db::DataSource> source;
    std::unique_ptr<platform::ui::DbGrid> grid;
    data::PeriodCalendarDelegate *delegate = nullptr;
};

TEST_F(CalendarDisplay, ThePeriodsRowsAreBoldWithTheirTexts)
{
    platform::core::RegionalSettings regional;
    regional.shortDateFormat = QStringLiteral("dd/MM/yyyy");
    platform::core::RegionalSettings::setCurrent(regional);
    QAbstractItemModel *model = grid->model();
    ASSERT_GE(model->rowCount(), 31);
    EXPECT_EQ(dateOf(0), QDate(2024, 4, 1));
    for (int row = 0; row < model->rowCount(); ++row) {
        const QDate day = dateOf(row);
        const bool inPeriod = day >= kBegin && day <= kEnd;
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(delegate->boldCell(model->index(row, column)).has_value(), inPeriod)
                << day.toString(Qt::ISODate).toStdString() << ", column " << column;
    }
    // Wednesday the 3rd, the first bold row; Thursday the 4th; Saturday the 6th.
    const struct
    {
        int row;
        QStringList texts;
    } rows[] = {{2,
                 {QStringLiteral("1W"), QStringLiteral("03/04/2024"), QStringLiteral("  9.00"),
                  QStringLiteral("True")}},
                {3,
                 {QStringLiteral("1Th"), QStringLiteral("04/04/2024"), QStringLiteral("  9.00"),
                  QStringLiteral("False")}},
                {5,
                 {QStringLiteral("1S"), QStringLiteral("06/04/2024"), QStringLiteral("  0.00"),
                  QStringLiteral("False")}}};
    for (const auto &r : rows)
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(delegate->boldCell(model->index(r.row, column)),
                      std::optional<QString>(r.texts[column]))
                << r.row << ", column " << column;
}

TEST_F(CalendarDisplay, NhrsTakesTheRegionalSeparatorAndWiderValuesAreNotCut)
{
    const struct
    {
        QChar separator;
        double hours;
        const char *text;
    } cases[] = {{QLatin1Char('.'), 9, "  9.00"},
                 {QLatin1Char(','), 9, "  9,00"},
                 {QLatin1Char('.'), 12.5, " 12.50"},
                 {QLatin1Char('.'), 1234.567, "1234.57"}};
    for (const auto &c : cases) {
        platform::core::RegionalSettings regional;
        regional.decimalSeparator = c.separator;
        platform::core::RegionalSettings::setCurrent(regional);
        EXPECT_EQ(data::PeriodCalendarDelegate::boldText(QStringLiteral("Nhrs"), c.hours),
                  std::optional<QString>(QLatin1String(c.text)));
    }
    EXPECT_EQ(data::PeriodCalendarDelegate::boldText(QStringLiteral("Nommer"), 3), std::nullopt);
}

TEST_F(CalendarDisplay, ABoldCellIsWrittenInTheHighlightedTextColourWhenSelected)
{
    const struct
    {
        const char *what;
        int row;
        bool selected;
        bool red, blue;
    } cases[] = {
        {"a bold row selected", 3, true, true, false},
        {"a bold row not selected", 3, false, false, true},
        {"a row before the period: the standard drawing", 0, false, false, false},
    };
    for (const auto &c : cases) {
        const QImage image = painted(c.row, 0, c.selected);
        EXPECT_EQ(holds(image, Qt::red), c.red) << c.what;
        EXPECT_EQ(holds(image, Qt::blue), c.blue) << c.what;
    }
    // The standard drawing of a row outside the period writes in the standard text colour.
    EXPECT_TRUE(holds(painted(0, 0, false), Qt::green));
}
