#include <gtest/gtest.h>

#include "platform/core/Launcher.h"
#include "platform/ui/Language.h"
#include "platform/ui/testing/TestSeam.h"
#include "support/QtPrint.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>

using namespace platform::ui;

namespace {

// A child dialog with one field, accepted by OK.
class TNumberDlg : public QDialog
{
    Q_OBJECT

public:
    // The OK button validates before it accepts: an empty field shows an error and leaves the form
    // open. This lets a hook press OK twice in one showing, first refused and then accepted.
    explicit TNumberDlg(QWidget *parent = nullptr) : QDialog(parent)
    {
        setObjectName(QStringLiteral("NumberDlg"));
        Edit1 = new QLineEdit(this);
        Edit1->setObjectName(QStringLiteral("Edit1"));
        auto *ok = new QPushButton(QStringLiteral("OK"), this);
        ok->setObjectName(QStringLiteral("OKBtn"));
        connect(ok, &QPushButton::clicked, this, [this] {
            if (Edit1->text().isEmpty()) {
                error(lang("Enter a number", "Lees 'n nommer in"));
                return; // stays open
            }
            accept();
        });
    }
    QLineEdit *Edit1;
};

} // namespace

TEST(ScriptedUi, AnswersQuestionsInOrderAndRecordsEveryMessage)
{
    ScriptedUi ui;
    // Each call further down takes the next answer of its sort, so the queued answers must follow
    // the order of the questions. Plain messages such as information and error take none.
    ui.answer(Answer::No)
        .answer(Answer::Cancel)
        .answerText("42")
        .cancelText()
        .choosePath("/tmp/a.csv")
        .cancelPath();

    information("Done");
    EXPECT_FALSE(askYesNo("Is u seker ?", "Bevestig"));
    EXPECT_EQ(ask({.kind = MessageKind::Warning, .text = "Save?", .buttons = Buttons::YesNoCancel}),
              Answer::Cancel);
    EXPECT_EQ(inputQuery("Input", "Enter number"), QStringLiteral("42"));
    // Cancelling inputBox gives the caller the default "9.00", while the transcript still says
    // Cancel; inputQuery would return no value.
    EXPECT_EQ(inputBox("Ure gewerk", "Lees die verlangde ure gewerk in", "9.00"), QStringLiteral("9.00"));
    EXPECT_EQ(saveFileName({.title = "Save", .fileName = "Rekonsiliasie.csv"}), QStringLiteral("/tmp/a.csv"));
    EXPECT_EQ(folderName("Folder"), std::nullopt);
    showMessage("Connection failed!");
    error("Ongeldige wagwoord");

    EXPECT_EQ(ui.lines(), (QStringList{
                              "information: Done",
                              "confirmation: Is u seker ? -> No",
                              "warning: Save? -> Cancel",
                              "input Input: Enter number -> 42",
                              "input Ure gewerk: Lees die verlangde ure gewerk in -> Cancel",
                              "save file Save -> /tmp/a.csv",
                              "folder Folder -> Cancel",
                              "message: Connection failed!",
                              "error: Ongeldige wagwoord",
                          }));
    // Index 1 is the yes/no question, after the information message at 0. The caption is kept in
    // the record but is not part of the transcript line.
    EXPECT_EQ(ui.shown().at(1).caption, QStringLiteral("Bevestig"));
    EXPECT_EQ(ui.shown().at(1).kind, MessageKind::Confirmation);
    EXPECT_EQ(ui.problems(), QStringList{});
}

TEST(ScriptedUi, ReportsUnansweredMismatchedAndLeftoverAnswers)
{
    ScriptedUi ui;
    // No answer: the box's escape answer, and a problem.
    EXPECT_FALSE(askYesNo("Delete?"));
    EXPECT_EQ(ask({.text = "Go on?", .buttons = Buttons::OkCancel}), Answer::Cancel);
    // An answer the box does not offer.
    ui.answer(Answer::Ok);
    EXPECT_EQ(ask({.text = "Really?", .buttons = Buttons::YesNo}), Answer::No);
    // A text answer where a file is asked for, then left over.
    ui.answerText("x");
    EXPECT_EQ(openFileName({.title = "Open"}), std::nullopt);
    ui.answer(Answer::Yes);

    // Leftovers are included although the object is still alive, so a test can check for them
    // before its end.
    EXPECT_EQ(ui.problems(), (QStringList{
                                 "no scripted answer for confirmation: Delete? -> No",
                                 "no scripted answer for message: Go on? -> Cancel",
                                 "answer OK not offered by message: Really? -> No",
                                 "no scripted answer for open file Open -> Cancel",
                                 "unused text x",
                                 "unused answer Yes",
                             }));
}

TEST(ScriptedUi, HidesMaskedAnswersInTheTranscript)
{
    ScriptedUi ui;
    // The caller gets the real text; the transcript shows a fixed *** that does not reveal its
    // length.
    ui.answerText("tumbru");
    EXPECT_EQ(inputPassword("Input", "Enter Password"), QStringLiteral("tumbru"));
    EXPECT_EQ(ui.lines(), QStringList{"input Input: Enter Password -> ***"});
}

TEST(ScriptedUi, ModalFormsRunTheirHookAndDefaultToCancel)
{
    ScriptedUi ui;
    int showings = 0;
    // Hooks are found by the form's object name, "NumberDlg", while the transcript names the
    // class, "TNumberDlg".
    ui.onForm("NumberDlg", [&](QDialog &form) {
        ++showings;
        click(form, "OKBtn"); // empty: refused, the form stays open
        setText(form, "Edit1", "7");
        click(form, "OKBtn");
    });
    auto dlg = std::make_unique<TNumberDlg>();
    EXPECT_EQ(showModal(*dlg), QDialog::Accepted);
    // showModal leaves the form in existence, so its fields can be read after it closes.
    EXPECT_EQ(dlg->Edit1->text(), QStringLiteral("7"));
    EXPECT_EQ(showings, 1);

    // A hook that leaves the form open: the form is rejected all the same.
    ui.onForm("NumberDlg", [](QDialog &form) { setText(form, "Edit1", "8"); });
    EXPECT_EQ(runModal<TNumberDlg>(), QDialog::Rejected);

    // No hook at all: cancelled.
    QDialog plain;
    plain.setObjectName("Other");
    EXPECT_EQ(showModal(plain), QDialog::Rejected);
    EXPECT_FALSE(plain.isVisible());

    // A form's line stands where the form was opened, with its outcome added on closing. That is
    // why "accepted" comes before the error shown while the form was still open.
    EXPECT_EQ(ui.lines(), (QStringList{
                              "form TNumberDlg -> accepted",
                              "error: Lees 'n nommer in",
                              "form TNumberDlg -> rejected",
                              "form QDialog -> rejected",
                          }));
    EXPECT_EQ(ui.problems(), QStringList{});
}

namespace {

// A form that lets pending messages through while it is being shown, as a progress walk does.
class TBusyShowDlg : public QDialog
{
public:
    TBusyShowDlg() { setObjectName(QStringLiteral("BusyShowDlg")); }
    bool hookRanDuringShow = false;
    bool showing = false;

protected:
    // Pumps messages in the middle of being shown. Anything already queued for the form would run
    // here, before its modal loop has started, and closing it at that point could leave the loop
    // running. The flag is true for just this stretch.
    void showEvent(QShowEvent *event) override
    {
        QDialog::showEvent(event);
        showing = true;
        processPendingMessages();
        showing = false;
    }
};

} // namespace

TEST(ScriptedUi, HookWaitsForTheFormsOwnLoopWhenShowingLetsMessagesThrough)
{
    ScriptedUi ui;
    TBusyShowDlg dlg;
    // Copies the flag at the moment the hook runs, so a hook run from inside showEvent would leave
    // true behind.
    ui.onForm("BusyShowDlg", [&](QDialog &) { dlg.hookRanDuringShow = dlg.showing; });
    EXPECT_EQ(showModal(dlg), QDialog::Rejected); // returns: the form was closed inside its loop
    EXPECT_FALSE(dlg.hookRanDuringShow);
    // The class has no Q_OBJECT macro, so Qt's meta-object reports the name of its base, QDialog.
    EXPECT_EQ(ui.lines(), QStringList{"form QDialog -> rejected"});
}

// A helper that fails returns false or null and also adds a problem, so a mistyped name in a hook
// shows up even where the result is ignored.
TEST(ScriptedUi, ComponentHelpersReportWhatTheyCannotFind)
{
    ScriptedUi ui;
    TNumberDlg dlg;
    auto *disabled = new QPushButton(&dlg);
    disabled->setObjectName("Off");
    // A disabled button is found but refused, since a user could not press it either; the message
    // differs from the one for a missing button.
    disabled->setEnabled(false);

    EXPECT_FALSE(click(dlg, "NoSuchButton"));
    EXPECT_FALSE(click(dlg, "Off"));
    EXPECT_FALSE(setText(dlg, "NoSuchEdit", "1"));
    // OKBtn exists but is no check box. A component of the wrong type is treated like a missing
    // one.
    EXPECT_FALSE(setChecked(dlg, "OKBtn", true));
    EXPECT_EQ(component<QLineEdit>(dlg, "Edit1"), dlg.Edit1);
    EXPECT_EQ(component<QLineEdit>(dlg, "OKBtn"), nullptr);
    EXPECT_EQ(ui.problems(), (QStringList{
                                 "NumberDlg has no button NoSuchButton",
                                 "Off cannot be clicked",
                                 "NumberDlg has no text field NoSuchEdit",
                                 "NumberDlg has no check box OKBtn",
                                 "NumberDlg has no OKBtn",
                             }));
}

TEST(ScriptedUi, RestoresTheRealBackendAndLanguageWhenItEnds)
{
    // Taken before the scope opens, to compare with what is in place after it closes.
    Backend *real = &backend();
    platform::core::Launcher *realLauncher = &platform::core::launcher();
    // Gives a known starting language, so that the change to English inside the scope can be seen
    // to be undone.
    setEnglish(false);
    {
        // The constructor puts itself in place of the backend and launcher, and the destructor
        // puts the former ones back. Tests can therefore run one after another without affecting
        // each other.
        ScriptedUi ui;
        EXPECT_EQ(&backend(), &ui);
        EXPECT_NE(&platform::core::launcher(), realLauncher);
        EXPECT_EQ(ScriptedUi::current(), &ui);
        setEnglish(true);
    }
    EXPECT_EQ(&backend(), real);
    EXPECT_EQ(&platform::core::launcher(), realLauncher);
    EXPECT_EQ(ScriptedUi::current(), nullptr);
    EXPECT_FALSE(english());
}

TEST(ScriptedUi, RecordsProgramsAndDocumentsInsteadOfStartingThem)
{
    ScriptedUi ui;
    QString error;
    EXPECT_TRUE(platform::core::launcher().startProgram("DTUTIL32.EXE", {"/s", "a b"}, "/home", &error));
    EXPECT_TRUE(platform::core::launcher().openDocument("/home/BackupRestoreProcedure.pdf", &error));
    // From here on launches fail and hand this text to the caller through the error argument; the
    // attempt is still recorded, with "failed" added.
    ui.failLaunches("No such program");
    EXPECT_FALSE(platform::core::launcher().openDocument("https://example.org", &error));
    EXPECT_EQ(error, QStringLiteral("No such program"));
    // Arguments are joined with plain spaces and no quotes, so "a b" looks like two arguments in
    // the transcript.
    EXPECT_EQ(ui.lines(), (QStringList{
                              "start DTUTIL32.EXE /s a b",
                              "open /home/BackupRestoreProcedure.pdf",
                              "open https://example.org -> failed",
                          }));
    // The working folder is left out of the line and kept as the record's caption.
    EXPECT_EQ(ui.shown().at(0).caption, QStringLiteral("/home"));
}

// A filter alternates descriptions and patterns, split at the pipes; semicolons become the spaces
// Qt expects. "Excel|*.xlsx;*.xls|All|*.*" gives two filters, the first "Excel (*.xlsx *.xls)".
// Where the description already ends with its patterns in brackets they are not repeated, and an
// empty filter gives an empty list.
TEST(FileDialogFilter, TurnsPipeSeparatedFiltersIntoQtNameFilters)
{
    const struct
    {
        QString filter;
        QStringList expected;
    } cases[] = {
        {"", {}},
        {"CSV Files|*.csv", {"CSV Files (*.csv)"}},
        {"Bitmap Leêr (*.BMP)|*.BMP", {"Bitmap Leêr (*.BMP)"}},
        {"Excel|*.xlsx;*.xls|All|*.*", {"Excel (*.xlsx *.xls)", "All (*.*)"}},
        {"Text (*.txt;*.csv)|*.txt;*.csv", {"Text (*.txt *.csv)"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(nameFilters(c.filter), c.expected) << c.filter.toStdString();
}

#include "SeamTest.moc"
