/*
 * Checks the switch between Afrikaans and English captions on a form built in Afrikaans. The
 * form's constructor hands a table of object names and English texts to toEnglish, which acts on
 * the language set at that moment, so each test calls setEnglish before it creates the form. The
 * last test uses setCaptions directly and looks at the names it hands back.
 */
#include <gtest/gtest.h>

#include "platform/ui/Language.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/QtPrint.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

using namespace platform::ui;

namespace {

// A form designed in Afrikaans with its English step.
class TOpenBoxdir : public QDialog
{
public:
    // Builds the widgets with their Afrikaans texts first and translates last, because the
    // captions are looked up by object name and each widget must already exist and be named.
    TOpenBoxdir()
    {
        setObjectName("OpenBoxdir");
        setWindowTitle("Kies firma");
        auto *layout = new QVBoxLayout(this);
        OKButton = new QPushButton("Maak oop", this);
        OKButton->setObjectName("OKButton");
        Label1 = new QLabel("Firmas", this);
        Label1->setObjectName("Label1");
        CheckBox1 = new QCheckBox("Slegs aktief", this);
        CheckBox1->setObjectName("CheckBox1");
        GroupBox1 = new QGroupBox("Opsies", this);
        GroupBox1->setObjectName("GroupBox1");
        Tabs = new QTabWidget(this);
        auto *page = new QWidget;
        // The tab's title belongs to the tab widget, but the table finds it through the object
        // name of the page.
        page->setObjectName("TabSheet1");
        Tabs->addTab(page, "Opstel");
        Menu = new QMenu("Verslae", this);
        Menu->setObjectName("Reports1");
        Action = Menu->addAction("Druk");
        Action->setObjectName("Print1");
        for (QWidget *w : {static_cast<QWidget *>(OKButton), static_cast<QWidget *>(Label1),
                           static_cast<QWidget *>(CheckBox1), static_cast<QWidget *>(GroupBox1),
                           static_cast<QWidget *>(Tabs)})
            layout->addWidget(w);

        // An empty name stands for the form itself and sets its window title. Names that could not
        // be given a caption come back in the result.
        missing = toEnglish(*this, {{"", "Select company to open"},
                                    {"OKButton", "Open"},
                                    {"Label1", "Companies"},
                                    {"CheckBox1", "Active only"},
                                    {"GroupBox1", "Options"},
                                    {"TabSheet1", "Setup"},
                                    {"Reports1", "Reports"},
                                    {"Print1", "Print"}});
    }
    QPushButton *OKButton;
    QLabel *Label1;
    QCheckBox *CheckBox1;
    QGroupBox *GroupBox1;
    QTabWidget *Tabs;
    QMenu *Menu;
    QAction *Action;
    // Kept so that a test can see whether each name in the table found its target; it is empty
    // when all did.
    QStringList missing;
};

} // namespace

TEST(EnglishSwitch, AfrikaansKeepsTheDesignedCaptions)
{
    ScriptedUi ui;
    setEnglish(false);
    TOpenBoxdir form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Kies firma"));
    EXPECT_EQ(form.OKButton->text(), QStringLiteral("Maak oop"));
    EXPECT_EQ(form.Tabs->tabText(0), QStringLiteral("Opstel"));
    // lang takes the English text first and the Afrikaans second, and returns the one for the
    // current language.
    EXPECT_EQ(lang("Invalid password", "Ongeldige wagwoord"), QStringLiteral("Ongeldige wagwoord"));
}

// Covers the window title, button, label, check box, group box, tab, menu and action, since Qt
// keeps these texts in different properties.
TEST(EnglishSwitch, EnglishReplacesEveryKindOfCaption)
{
    ScriptedUi ui;
    setEnglish(true);
    TOpenBoxdir form;
    EXPECT_EQ(form.missing, QStringList{});
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Select company to open"));
    EXPECT_EQ(form.OKButton->text(), QStringLiteral("Open"));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Companies"));
    EXPECT_EQ(form.CheckBox1->text(), QStringLiteral("Active only"));
    EXPECT_EQ(form.GroupBox1->title(), QStringLiteral("Options"));
    EXPECT_EQ(form.Tabs->tabText(0), QStringLiteral("Setup"));
    EXPECT_EQ(form.Menu->title(), QStringLiteral("Reports"));
    EXPECT_EQ(form.Action->text(), QStringLiteral("Print"));
    EXPECT_EQ(lang("Invalid password", "Ongeldige wagwoord"), QStringLiteral("Invalid password"));
}

TEST(EnglishSwitch, NamesNotFoundAreReturned)
{
    ScriptedUi ui;
    QDialog form;
    // A bare QWidget has no text to set, so "Plain" is returned as not done although a widget of
    // that name exists.
    auto *edit = new QWidget(&form);
    edit->setObjectName("Plain");
    // With English off the title still changes: setCaptions applies its texts whatever the
    // language, unlike toEnglish.
    setEnglish(false);
    EXPECT_EQ(setCaptions(form, {{"", "Security"}, {"Nope", "x"}, {"Plain", "y"}}),
              (QStringList{"Nope", "Plain"}));
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Security"));
}
