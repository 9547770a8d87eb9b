// The display controls: a picture field loaded from a file and cleared, a field's text shown
// read-only, and a stored value a drop-down does not offer.

#include <gtest/gtest.h>

#include "platform/db/MemDataset.h"
#include "platform/ui/DataControls.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/QtPrint.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

using namespace platform::ui;
namespace db = platform::db;

namespace {

// One posted record with a name and an amount but no picture, ready for a control to be bound to
// it. The source is declared after the dataset, so it is destroyed before it.
struct Record
{
    Record()
    {
        data.addField(QStringLiteral("Naam"), db::FieldType::Alpha, 20);
        data.addField(QStringLiteral("Bedrag"), db::FieldType::Money);
        data.addField(QStringLiteral("Foto"), db::FieldType::Graphic);
        data.open();
        data.append();
        data.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Gerigistreer"));
        data.fieldByName(QStringLiteral("Bedrag")).setAsFloat(12.5);
        data.post();
        source.setDataSet(&data);
    }
    db::MemDataset data;
    db::DataSource source;
};

} // namespace

TEST(FieldDisplay, PictureIsLoadedFromAFileShownAndClearedThroughTheDataset)
{
    ScriptedUi ui;
    Record r;
    QTemporaryDir dir;
    const QString file = QDir(dir.path()).filePath(QStringLiteral("foto.bmp"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(file, "BMP"));
    QFile bmp(file);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    // The field is compared with these bytes, so the test demands the file's exact content and not
    // a picture encoded again.
    const QByteArray bytes = bmp.readAll();

    DbImage picture;
    picture.resize(80, 60);
    picture.setDataSource(&r.source);
    picture.setDataField(QStringLiteral("Foto"));
    EXPECT_TRUE(picture.picture().isNull());

    ASSERT_TRUE(picture.loadFromFile(file));
    EXPECT_EQ(r.data.state(), db::DatasetState::Edit); // the caller posts
    r.data.post();
    EXPECT_EQ(r.data.fieldByName(QStringLiteral("Foto")).asBytes(), bytes);
    // The picture keeps its own 40 by 30 size although the control is 80 by 60.
    EXPECT_EQ(picture.picture().size(), QSize(40, 30));
    EXPECT_FALSE(picture.pixmap().isNull());

    EXPECT_FALSE(picture.loadFromFile(QDir(dir.path()).filePath(QStringLiteral("weg.bmp"))));
    // The file does not exist, and the failed load neither started an edit nor touched the picture
    // already stored.
    EXPECT_EQ(r.data.state(), db::DatasetState::Browse);
    EXPECT_EQ(ui.shown().size(), 1); // the read error, shown
    EXPECT_EQ(r.data.fieldByName(QStringLiteral("Foto")).asBytes(), bytes);

    // Like loading, clearing only changes the record being edited, so the post is again up to the
    // caller.
    ASSERT_TRUE(picture.clearImage());
    r.data.post();
    EXPECT_TRUE(r.data.fieldByName(QStringLiteral("Foto")).isNull());
    EXPECT_TRUE(picture.picture().isNull());
    EXPECT_TRUE(picture.pixmap().isNull());

    picture.setReadOnly(true);
    // The file is the one that loaded before, so only the read-only setting can be the reason for
    // the refusal.
    EXPECT_FALSE(picture.loadFromFile(file));
    EXPECT_TRUE(r.data.fieldByName(QStringLiteral("Foto")).isNull());
}

TEST(FieldDisplay, TextFollowsTheFieldAsPlainText)
{
    Record r;
    DbText text;
    text.setDataSource(&r.source);
    text.setDataField(QStringLiteral("Bedrag"));
    EXPECT_EQ(text.text(), QStringLiteral("12.50"));
    EXPECT_EQ(text.textFormat(), Qt::PlainText);
    r.data.edit();
    r.data.fieldByName(QStringLiteral("Bedrag")).setAsFloat(3);
    // The text follows the field straight away, with no post in between.
    EXPECT_EQ(text.text(), QStringLiteral("3.00"));
    r.data.close();
    // A closed dataset has no record to show, so the text becomes empty.
    EXPECT_EQ(text.text(), QString());
}

TEST(FieldDisplay, DropDownShowsAStoredValueItDoesNotOfferAsItIs)
{
    Record r;
    DbComboBox combo;
    combo.addItems({QStringLiteral("Geregistreer"), QStringLiteral("Ongeregistreer")});
    combo.setDataSource(&r.source);
    combo.setDataField(QStringLiteral("Naam"));
    // The stored "Gerigistreer" is spelt differently from the offered "Geregistreer", so no item
    // matches. The value appears as placeholder text, which shows it without adding it to the
    // choices.
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.placeholderText(), QStringLiteral("Gerigistreer"));
    // Binding the control must not replace the stored value with one from its list.
    EXPECT_EQ(r.data.fieldByName(QStringLiteral("Naam")).asString(), QStringLiteral("Gerigistreer"));

    r.data.edit();
    r.data.fieldByName(QStringLiteral("Naam")).setAsString(QStringLiteral("Ongeregistreer"));
    // This value is on offer, so its item is selected and the placeholder is cleared.
    EXPECT_EQ(combo.currentText(), QStringLiteral("Ongeregistreer"));
    EXPECT_EQ(combo.placeholderText(), QString());
}
