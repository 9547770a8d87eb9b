/*
 * Exercises an INI reader and writer on files in a temporary folder. Most tests put exact bytes on
 * disk, read or change them through IniFile and compare the whole file again, so that a lost
 * comment, blank line, line end or encoding shows up. Number formats depend on the process-wide
 * RegionalSettings, which the fixture resets before each test and puts back afterwards.
 */
#include <gtest/gtest.h>

#include "platform/core/IoError.h"
#include "platform/core/RegionalSettings.h"
#include "platform/ini/IniFile.h"
#include "support/FileSizeLimit.h"
#include "support/TestSupport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using platform::core::IoError;
using platform::core::RegionalSettings;
using platform::ini::IniFile;

namespace {

// The marker "<missing>" keeps a file that cannot be opened apart from an empty one when bytes are
// compared.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

// ASSERT_TRUE ends only this helper, not the calling test. The QFile is closed on return, so the
// bytes are on disk before an IniFile looks at them.
void writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// Returned as raw bytes, not text: the fixture has CR LF line ends and one-byte accented letters
// such as \xeb, which the tests compare as they stand.
QByteArray handWritten()
{
    return readBytes(testsupport::fixturePath(QStringLiteral("platform_ini/handwritten.ini")));
}

// The settings are shared by the whole process, so a test may switch the decimal separator without
// restoring it: TearDown does that, also after a failed assertion.
class IniFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        saved = RegionalSettings::current();
        RegionalSettings::setCurrent(RegionalSettings());
    }
    void TearDown() override { RegionalSettings::setCurrent(saved); }

    QString path(const QString &name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    RegionalSettings saved;
};

} // namespace

TEST_F(IniFileTest, ReadsTypedValuesWithoutRegardToCase)
{
    writeBytes(path("VERWERK.INI"), handWritten());
    const IniFile ini(path("VERWERK.INI"));

    EXPECT_EQ(ini.readString("betaalgroep", "begin", "x"), QStringLiteral("3"));
    EXPECT_EQ(ini.readString("TEKSSTAAT", "naam"),
              QString::fromUtf8("Lonë  ")); // quotes removed, inner blanks kept
    EXPECT_EQ(ini.readString("IRP5", "Legger"), QStringLiteral("IRP5.08")); // last line without line end
    EXPECT_EQ(ini.readString("IRP5", "missing", "dflt"), QStringLiteral("dflt"));
    EXPECT_EQ(ini.readString("Nowhere", "GEBRUIK", "dflt"), QStringLiteral("dflt"));
    // A comment line holding an equals sign is not a key, even when it is asked for by its exact
    // text.
    EXPECT_EQ(ini.readString("BETAALGROEP", "; kommentaar", "dflt"), QStringLiteral("dflt"));

    EXPECT_EQ(ini.readInteger("BETAALGROEP", "EIND", -1), 9);
    EXPECT_EQ(ini.readInteger("IRP5", "LEGGER", -9999), -9999); // not a number
    EXPECT_TRUE(ini.readBool("BETAALGROEP", "GEBRUIK", false));
    EXPECT_FALSE(ini.readBool("TEKSSTAAT", "METODE", true));
    EXPECT_TRUE(ini.readBool("TEKSSTAAT", "BALANSE", true));
    EXPECT_DOUBLE_EQ(ini.readFloat("BETAALGROEP", "Begin", 0), 3.0);
}

TEST_F(IniFileTest, ValueFormsReadAsTheProfileFunctionsRead)
{
    // Each line is one form of value. Single quotes around a value are dropped like double ones,
    // but a lone opening quote stays part of the text.
    writeBytes(path("a.ini"), "[S]\nempty=\nint=-9999\nhex=$1F\nhex2=0x10\nbig=99999999999\nfive=5\n"
                              "word=True\nfloat=9.5\ncomma=9,5\nquoted='x y'\nhalf=\"x\n");
    const IniFile ini(path("a.ini"));
    EXPECT_EQ(ini.readString("S", "empty", "dflt"), QString()); // present but empty: not the default
    EXPECT_EQ(ini.readInteger("S", "int"), -9999);
    EXPECT_EQ(ini.readInteger("S", "hex"), 31);
    EXPECT_EQ(ini.readInteger("S", "hex2"), 16);
    // 99999999999 is beyond a 32-bit int, so the default 7 comes back, not a truncated number.
    EXPECT_EQ(ini.readInteger("S", "big", 7), 7);
    EXPECT_EQ(ini.readInteger("S", "empty", 7), 7);
    // A number other than 0 counts as true, not just 1.
    EXPECT_TRUE(ini.readBool("S", "five"));
    EXPECT_FALSE(ini.readBool("S", "word", false)); // only integers are Booleans
    // Asked with both defaults, "True" gives back each of them: the word is not interpreted at
    // all.
    EXPECT_TRUE(ini.readBool("S", "word", true));
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "float", -1), 9.5);
    // The separator is a point here, so "9,5" is not a number and gives the default.
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "comma", -1), -1);
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "empty", -1), -1);
    EXPECT_EQ(ini.readString("S", "quoted"), QStringLiteral("x y"));
    EXPECT_EQ(ini.readString("S", "half"), QStringLiteral("\"x"));

    RegionalSettings comma;
    comma.decimalSeparator = ',';
    RegionalSettings::setCurrent(comma);
    // The same IniFile now reads "9,5" as 9.5 and rejects "9.5": the separator is taken at the
    // time of reading, not when the object was made.
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "comma", -1), 9.5);
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "float", -1), -1);
}

TEST_F(IniFileTest, WritingOneKeyKeepsEveryOtherByte)
{
    const QByteArray original = handWritten();
    writeBytes(path("VERWERK.INI"), original);
    IniFile ini(path("VERWERK.INI"));

    // The key is found without regard to case, and the line keeps its own spelling "Begin" and the
    // blanks around the equals sign. From here on, expected gets the same change as the file at
    // every step, so each comparison also covers the earlier writes.
    ini.writeInteger("betaalgroep", "BEGIN", -12);
    QByteArray expected = original;
    expected.replace("Begin = 3\r\n", "Begin = -12\r\n");
    EXPECT_EQ(readBytes(path("VERWERK.INI")), expected);

    // The blanks before the value stay, while the old quotes and the blanks after them go with the
    // old value. The ê is written as the single byte \xea.
    ini.writeString("TEKSSTAAT", "Naam", QString::fromUtf8("Bê"));
    expected.replace("Naam=  \"Lon\xeb  \"  \r\n", "Naam=  B\xea\r\n");
    EXPECT_EQ(readBytes(path("VERWERK.INI")), expected);

    // A new key goes after the section's last line, before its blank lines.
    ini.writeBool("TEKSSTAAT", "BALANSE", true);
    expected.replace("Naam=  B\xea\r\n", "Naam=  B\xea\r\nBALANSE=1\r\n");
    EXPECT_EQ(readBytes(path("VERWERK.INI")), expected);

    // The last line has no line end, and keeps none.
    ini.writeString("IRP5", "SIBWM2014", "0");
    expected.replace("LEGGER=IRP5.08", "LEGGER=IRP5.08\r\nSIBWM2014=0");
    EXPECT_EQ(readBytes(path("VERWERK.INI")), expected);

    // In a section without keys the new one goes directly below the header.
    ini.writeString("Leeg", "A", "b");
    expected.replace("[Leeg]\r\n", "[Leeg]\r\nA=b\r\n");
    EXPECT_EQ(readBytes(path("VERWERK.INI")), expected);

    ini.eraseKey("teksstaat", "METODE");
    expected.replace("METODE=0\r\n", "");
    EXPECT_EQ(readBytes(path("VERWERK.INI")), expected);

    // The whole stretch up to the next header goes: keys, blank line and the comment below it.
    // Begin is -12 by now, from the first write.
    ini.eraseSection("BetaalGroep");
    expected.replace("[BETAALGROEP]\r\nGEBRUIK=1\r\nBegin = -12\r\nEIND=9\r\n\r\n"
                     ";  kommentaar  =  nie 'n sleutel\r\n",
                     "");
    EXPECT_EQ(readBytes(path("VERWERK.INI")), expected);

    // Erasing what is not there writes nothing.
    ini.eraseKey("TEKSSTAAT", "missing");
    ini.eraseSection("missing");
    EXPECT_EQ(readBytes(path("VERWERK.INI")), expected);
}

TEST_F(IniFileTest, MissingFileReadsDefaultsAndIsCreatedAsWindows1252WithCrLf)
{
    // Neither making the object nor reading through it creates the file; the first write does.
    IniFile ini(path("reset.ini"));
    EXPECT_EQ(ini.readInteger("UPGRADE", "2014", 0), 0);
    EXPECT_TRUE(ini.sections().isEmpty());
    EXPECT_FALSE(QFile::exists(path("reset.ini")));

    ini.writeInteger("UPGRADE", "2014", 1);
    ini.writeInteger("UPGRADE", "2014n", 1);
    EXPECT_EQ(readBytes(path("reset.ini")), QByteArray("[UPGRADE]\r\n2014=1\r\n2014n=1\r\n"));
    ini.writeString("Email", "Username", QString::fromUtf8("jan@plaas.co.za ë"));
    // A section added to a file with contents is set off by a blank line; the first section of a
    // new file has none above it.
    EXPECT_EQ(
        readBytes(path("reset.ini")),
        QByteArray("[UPGRADE]\r\n2014=1\r\n2014n=1\r\n\r\n[Email]\r\nUsername=jan@plaas.co.za \xeb\r\n"));

    // Other workstations' users can read it as they can any new file.
    writeBytes(path("plain.txt"), "x");
    // Compared with a file made by a plain QFile in the same folder, so the umask in force counts
    // for both.
    EXPECT_EQ(QFile::permissions(path("reset.ini")), QFile::permissions(path("plain.txt")));
}

TEST_F(IniFileTest, Utf8AndLfFilesStayUtf8AndLf)
{
    // The bytes \xc3\xab are valid UTF-8, which is enough to take the file as UTF-8 without a byte
    // order mark. The ê added below is then two bytes, not one.
    writeBytes(path("u.ini"), "[Algemeen]\nNaam=Lon\xc3\xab\n");
    IniFile ini(path("u.ini"));
    EXPECT_EQ(ini.readString("ALGEMEEN", "NAAM"), QString::fromUtf8("Lonë"));
    ini.writeString("Algemeen", "Plek", QString::fromUtf8("Bê"));
    EXPECT_EQ(readBytes(path("u.ini")), QByteArray("[Algemeen]\nNaam=Lon\xc3\xab\nPlek=B\xc3\xaa\n"));

    writeBytes(path("bom.ini"), "\xef\xbb\xbf[A]\r\nk=v\r\n");
    // The byte order mark is not taken as part of the first header, and it is still there after
    // the write.
    IniFile bom(path("bom.ini"));
    EXPECT_EQ(bom.sections(), QStringList{"A"});
    bom.writeString("A", "k", QString::fromUtf8("ê"));
    EXPECT_EQ(readBytes(path("bom.ini")), QByteArray("\xef\xbb\xbf[A]\r\nk=\xc3\xaa\r\n"));

    // Plain ASCII with LF is taken as Windows-1252 and keeps LF.
    writeBytes(path("lf.ini"), "[A]\nk=v\n");
    IniFile lf(path("lf.ini"));
    lf.writeString("B", "k", QString::fromUtf8("ê"));
    EXPECT_EQ(readBytes(path("lf.ini")), QByteArray("[A]\nk=v\n\n[B]\nk=\xea\n"));
}

TEST_F(IniFileTest, ListsSectionsAndKeysInFileOrder)
{
    // Holds two kinds of repeat: B after b within a section, and [ONE] after [One]. In both the
    // first one counts, for its spelling in the lists and for its value, so B reads as 1 and not
    // 3.
    writeBytes(path("l.ini"), "[One]\nb=1\nA=2\nB=3\n;c=4\n[two]\nx=1\n[ONE]\nz=1\n");
    const IniFile ini(path("l.ini"));
    EXPECT_EQ(ini.sections(), (QStringList{"One", "two"}));
    EXPECT_EQ(ini.keys("one"), (QStringList{"b", "A"}));
    EXPECT_TRUE(ini.keys("missing").isEmpty());
    EXPECT_TRUE(ini.sectionExists("TWO"));
    EXPECT_FALSE(ini.sectionExists("three"));
    EXPECT_TRUE(ini.keyExists("ONE", "a"));
    EXPECT_FALSE(ini.keyExists("ONE", "z")); // the first section of a name counts
    EXPECT_EQ(ini.readString("one", "B"), QStringLiteral("1"));
}

TEST_F(IniFileTest, FileNameIsFoundWithoutRegardToCase)
{
    writeBytes(path("verwerk.ini"), "[A]\r\nk=v\r\n");
    IniFile ini(path("VERWERK.INI"));
    EXPECT_EQ(ini.readString("A", "k"), QStringLiteral("v"));
    ini.writeString("A", "k", "w");
    // Where file names are case-sensitive, a write under the given name would leave a second file
    // beside the first; the listing shows that there is just one.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"verwerk.ini"});
    EXPECT_EQ(readBytes(path("verwerk.ini")), QByteArray("[A]\r\nk=w\r\n"));
}

TEST_F(IniFileTest, NumbersAreWrittenInTheirSettingsFormat)
{
    IniFile ini(path("n.ini"));
    ini.writeFloat("S", "a", 9.5);
    ini.writeFloat("S", "b", 100);
    ini.writeBool("S", "t", true);
    ini.writeBool("S", "f", false);
    RegionalSettings comma;
    comma.decimalSeparator = ',';
    RegionalSettings::setCurrent(comma);
    // Only the new line gets the comma: a=9.5, written under the earlier settings, is not
    // converted when the file is written again.
    ini.writeFloat("S", "c", 0.25);
    EXPECT_EQ(readBytes(path("n.ini")), QByteArray("[S]\r\na=9.5\r\nb=100\r\nt=1\r\nf=0\r\nc=0,25\r\n"));
    EXPECT_DOUBLE_EQ(ini.readFloat("S", "c"), 0.25);
}

TEST_F(IniFileTest, AValueCannotAddLinesAndFailedWritesThrow)
{
    IniFile ini(path("s.ini"));
    // Each line break in the value becomes one blank, CR LF together counting as one. Without
    // that, the text would add an [Email] section with a Password key.
    ini.writeString("Upload", "Folder", "klient\r\n[Email]\nPassword=x");
    EXPECT_EQ(ini.sections(), QStringList{"Upload"});
    EXPECT_EQ(ini.readString("Upload", "Folder"), QStringLiteral("klient [Email] Password=x"));
    // A section name with ] or a key with = could not be read back as the same name, so these are
    // refused, not altered like a value.
    EXPECT_THROW(ini.writeString("A]", "k", "v"), std::invalid_argument);
    EXPECT_THROW(ini.writeString("A", "k=1", "v"), std::invalid_argument);

    // Reading from a folder that does not exist just gives the default; only the write reports it,
    // with the system's text and the path.
    IniFile nowhere(path("no/such/folder/x.ini"));
    EXPECT_EQ(nowhere.readString("A", "k", "d"), QStringLiteral("d"));
    try {
        nowhere.writeString("A", "k", "v");
        FAIL() << "no error";
    } catch (const IoError &error) {
        EXPECT_FALSE(error.systemText().isEmpty());
        EXPECT_TRUE(error.path().endsWith("x.ini"));
    }
}

TEST_F(IniFileTest, AWriteThatDoesNotFitLeavesTheFileAsItWas)
{
    // The disk takes the first bytes and no more: the write fails and the file keeps every key.
    const QByteArray before = "[TEKSSTAAT]\r\nMETODE=1\r\nDELNETTO=0\r\n";
    writeBytes(path("VERWERK.INI"), before);
    IniFile ini(path("VERWERK.INI"));
    {
        // The file already has 35 bytes, so its new contents cannot fit in 16. The block ends the
        // limit before the file is read back.
        testsupport::FileSizeLimit full(16);
        EXPECT_THROW(ini.writeString("TEKSSTAAT", "JTD", "1"), IoError);
    }
    EXPECT_EQ(readBytes(path("VERWERK.INI")), before);
    // Hidden files are listed too, so that a half-written temporary file left behind would be
    // noticed.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"VERWERK.INI"});
}
