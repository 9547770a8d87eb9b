/*
 * Runs a report from in-memory datasets to a finished PDF and checks the text, the order of the
 * lines and the picture on the page. Three datasets are filled, wrapped in DatasetSource and
 * registered in Sources under the names that the report's bands and expressions use. prepare then
 * walks the master rows with their details and returns a Document, which is inspected directly and
 * also exported. The sources read the datasets live, so filter, index and master link have to be
 * set before prepare.
 */
#include "support/PdfText.h"

#include "platform/db/MemDataset.h"
#include "platform/report/DatasetSource.h"
#include "platform/report/Engine.h"
#include "platform/report/Render.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::report;

namespace {

// Adds one record, taking values by position in the order the fields were defined, so there must
// be no more values than fields. The record is complete once post is called.
void add(db::MemDataset &ds, const QVariantList &values)
{
    ds.append();
    for (int i = 0; i < values.size(); ++i)
        ds.field(i).setValue(values.at(i));
    ds.post();
}

// Datasets of the table engine feed a report: the dataset's filter holds, a detail dataset
// follows its master through the engine's own link, a graphic field gives a picture.
TEST(ReportDatasetSource, TableEngineDatasetsFeedAReport)
{
    db::MemDataset paysheet;
    paysheet.addField(QStringLiteral("Nommer"), db::FieldType::Integer);
    paysheet.addField(QStringLiteral("Naam"), db::FieldType::Alpha, 30);
    paysheet.addField(QStringLiteral("Betaal"), db::FieldType::Alpha, 10);
    paysheet.addField(QStringLiteral("Netto"), db::FieldType::Money);
    paysheet.addField(QStringLiteral("Datum"), db::FieldType::Date);
    paysheet.open();
    add(paysheet, {1, QStringLiteral("O'Brien"), QStringLiteral("Betaal"), 1500.5, QDate(2023, 6, 30)});
    add(paysheet, {2, QStringLiteral("Botha"), QStringLiteral("Nee"), 99.0, QDate(2023, 6, 30)});
    add(paysheet, {3, QStringLiteral("Cele"), QStringLiteral("Betaal"), 2000.25, QVariant()});
    // Setting the filter and switching it on are separate steps. With it on, the second record is
    // left out of both the rows and the total: 1500.5 + 2000.25 = 3500.75.
    paysheet.setFilter(db::where(QStringLiteral("Betaal")) == QStringLiteral("Betaal"));
    paysheet.setFiltered(true);

    db::MemDataset leave;
    leave.addField(QStringLiteral("KlokNr"), db::FieldType::Integer);
    leave.addField(QStringLiteral("Dae"), db::FieldType::Number);
    leave.open();
    add(leave, {1, 2.0});
    add(leave, {3, 1.5});
    add(leave, {1, 0.5});
    // The detail is indexed on the field that the link matches with the master's Nommer. Master 1
    // then sees its records of 2 and 0.5 days although another record was added between them, and
    // master 3 sees 1.5.
    leave.setIndexFieldNames({QStringLiteral("KlokNr")});
    leave.setMasterLink(&paysheet, {QStringLiteral("Nommer")}, {QStringLiteral("KlokNr")});

    // A plain blue picture, so that one pixel is enough to recognise it later. It is stored as BMP
    // bytes in the graphic field and has to be decoded again by the report.
    QImage logo(30, 30, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "BMP");
    db::MemDataset firma;
    firma.addField(QStringLiteral("FirmaNaam"), db::FieldType::Alpha, 70);
    firma.addField(QStringLiteral("FirmaLogo"), db::FieldType::Graphic);
    firma.open();
    add(firma, {QStringLiteral("Acme Farms"), bmp});
    // Puts the cursor on the one record, which the title reads through FIRMA without a band that
    // steps through it.
    firma.first();

    Report r;
    r.reportTitle.height = 25;
    r.reportTitle.addPicture({0, 0, 20, 20}, QStringLiteral("FIRMA.FirmaLogo"));
    r.reportTitle.addText({25, 0, 100, 6}, QStringLiteral("[FIRMA.FirmaNaam]"));
    DataBand &m = r.addData(QStringLiteral("BSTAAT"), 6);
    m.band.addText({0, 0, 120, 6}, QStringLiteral("[Nommer] [Naam] [Datum]"));
    // The format is set on the item that addText returns, so it applies to this amount and not to
    // the rest of the band.
    m.band.addText({120, 0, 40, 6}, QStringLiteral("[Netto]"), {}, HAlign::Right).format =
        ValueFormat::money();
    DataBand &d = m.addDetail(QStringLiteral("LEAVE"), 5);
    d.band.addText({10, 0, 100, 5}, QStringLiteral("Leave [Dae] days"));
    r.reportSummary.height = 6;
    // One format serves both sums in the text. It gives two decimals without grouping, hence
    // 3500.75 here, while the money format above gives 1,500.50. The leave total runs over the
    // details of both masters: 2 + 0.5 + 1.5 = 4.00.
    r.reportSummary.addText({0, 0, 160, 6}, QStringLiteral("Total [SUM(Netto)], leave [SUM(LEAVE.Dae)]"))
        .format = ValueFormat::number(2);

    DatasetSource bstaat(paysheet), leaveSource(leave), firmaSource(firma);
    Sources s;
    s.add(QStringLiteral("BSTAAT"), bstaat)
        .add(QStringLiteral("LEAVE"), leaveSource)
        .add(QStringLiteral("FIRMA"), firmaSource);
    RunOptions options;
    // A default Regional is passed so that dates and separators in the expected lines do not
    // depend on the workstation.
    options.regional = Regional();
    const Document doc = prepare(r, s, options);
    ASSERT_EQ(doc.pageCount(), 1);
    // The order shows the nesting: title, then each master followed by its own details, then the
    // summary. The third record has no date, so its line ends in the blank before the empty field.
    EXPECT_EQ(
        doc.pages[0].textLines(),
        (QStringList{QStringLiteral("Acme Farms"), QStringLiteral("1 O'Brien 2023/06/30"),
                     QStringLiteral("1,500.50"), QStringLiteral("Leave 2 days"),
                     QStringLiteral("Leave 0.5 days"), QStringLiteral("3 Cele "), QStringLiteral("2,000.25"),
                     QStringLiteral("Leave 1.5 days"), QStringLiteral("Total 3500.75, leave 4.00")}));
    int images = 0;
    for (const Item &item : doc.pages[0].items) {
        // Items are a variant, and get_if gives null for the other kinds, so text is passed over
        // here.
        if (const auto *im = std::get_if<ImageItem>(&item)) {
            ++images;
            EXPECT_EQ(im->image.pixelColor(5, 5), QColor(Qt::blue));
        }
    }
    EXPECT_EQ(images, 1);

    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("db.pdf"));
    ASSERT_TRUE(exportPdf(doc, path));
    // value(0) gives an empty string if no page could be read, so the check fails in the ordinary
    // way instead of reading past the list.
    EXPECT_TRUE(pdftext::pages(path).value(0).contains(QStringLiteral("O'Brien")));

    // A closed dataset reads as having no records.
    paysheet.close();
    EXPECT_TRUE(bstaat.eof());
}

} // namespace
