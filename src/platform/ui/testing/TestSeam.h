#pragma once

// The test side of the seam: answers messages, questions, file dialogs and modal forms from a
// script and records everything shown, in order.
//
//     platform::ui::ScriptedUi ui;                 // installed until the end of the scope
//     ui.answer(Answer::Yes).answerText("12");     // used in order by the questions asked
//     ui.onForm("TPasswordDlg", [](QDialog &d) {   // by class name or objectName
//         setText(d, "Wagwoord", "geheim");
//         click(d, "OKBtn");                       // a form still open afterwards is rejected
//     });
//     ... drive the form under test: click(form, "BitBtn3") ...
//     EXPECT_EQ(ui.lines(), (QStringList{"confirmation: Is u seker ? -> Yes",
//                                         "form TPasswordDlg -> accepted"}));
//     EXPECT_EQ(ui.problems(), QStringList{});     // nothing unanswered, nothing left over
//
// It also replaces platform::core::launcher(), so programs started, programs run to their end and
// documents opened appear in the transcript ("start /opt/clock/enrol", "run lp -d LPT1 Slip.txt",
// "open /home/x/Help.pdf").
//
// A message with OK alone is answered OK without a scripted answer; a modal form without a hook
// is rejected (cancelled).

#include "platform/ui/Seam.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>

namespace platform::ui {

struct Shown
{
    enum class What
    {
        Message,
        Text,
        OpenFile,
        SaveFile,
        Folder,
        Form,
        StartProgram,
        RunProgram,
        OpenDocument,
    };
    What what = What::Message;
    MessageKind kind = MessageKind::Plain; // messages only
    QString caption;                       // message or question caption, dialog title, form class
    QString text;                          // message text, prompt, program and arguments, document
    QString answer;                        // "Yes", "Cancel", the text or path chosen, "accepted" ...

    // "error: Ongeldige wagwoord", "confirmation: Is u seker ? -> No",
    // "input Input: Enter Password -> ***", "form TPasswordDlg -> accepted", "open Help.pdf".
    QString line() const;
};

class ScriptedUi final : public Backend
{
public:
    using FormHook = std::function<void(QDialog &form)>;

    ScriptedUi();           // installs itself and keeps the interface language it finds
    ~ScriptedUi() override; // restores the real backend and that language
    ScriptedUi(const ScriptedUi &) = delete;
    ScriptedUi &operator=(const ScriptedUi &) = delete;

    // The installed one, or nullptr.
    static ScriptedUi *current();

    // Scripted answers, taken in order.
    ScriptedUi &answer(Answer answer);
    ScriptedUi &answerText(const QString &text);
    ScriptedUi &cancelText();
    ScriptedUi &choosePath(const QString &path); // a file or folder dialog's choice
    ScriptedUi &cancelPath();

    // Programs started or run and documents opened are recorded ("start ...", "run ...",
    // "open ...") and succeed, or fail with this error text once it is set.
    void failLaunches(const QString &error) { launchError_ = error; }
    // Called with the program and its arguments while a program runs (a file it was given is
    // there to be read).
    void onRun(std::function<void(const QStringList &words)> hook) { runHook_ = std::move(hook); }

    // Acts on every showing of the form whose class name or objectName is name.
    void onForm(const QString &name, FormHook hook);

    const QList<Shown> &shown() const { return shown_; }
    // The file dialogs' questions in full (filter, default extension, folder), in order.
    const QList<FileQuestion> &fileQuestions() const { return fileQuestions_; }
    QStringList lines() const;
    void clearTranscript() { shown_.clear(); }

    // What went wrong in the script: questions without an answer of their kind, answers left
    // unused, components the helpers below did not find.
    QStringList problems() const;
    void reportProblem(const QString &problem) { problems_ << problem; }

    Answer message(const Message &message) override;
    std::optional<QString> askText(const TextQuestion &question) override;
    std::optional<QString> openFileName(const FileQuestion &question) override;
    std::optional<QString> saveFileName(const FileQuestion &question) override;
    std::optional<QString> folderName(const QString &title, const QString &startDir) override;
    int showModal(QDialog &form) override;

private:
    struct Scripted
    {
        enum class Kind
        {
            Answer,
            Text,
            Path,
        } kind;
        Answer answer = Answer::Ok;
        std::optional<QString> value;
    };

    std::optional<Scripted> take(Scripted::Kind kind, const QString &question);
    std::optional<QString> path(Shown::What what, const QString &title);

    QList<Scripted> script_;
    QList<Shown> shown_;
    QList<FileQuestion> fileQuestions_;
    QStringList problems_;
    std::map<QString, FormHook> hooks_;
    bool savedEnglish_ = false;
    QString launchError_;
    std::function<void(const QStringList &)> runHook_;
    class RecordingLauncher;
    std::unique_ptr<RecordingLauncher> launcher_;
};

// Helpers for hooks and tests: each finds the component by objectName below form and acts as
// the user would; a missing component is reported to the installed ScriptedUi and gives false.
bool click(QWidget &form, const QString &name);
bool setText(QWidget &form, const QString &name, const QString &text);
bool setChecked(QWidget &form, const QString &name, bool checked);

// What the window manager does for the title bar's close button: a spontaneous close event,
// after which the window is hidden unless it refused. True when it closed.
bool closeFromTitleBar(QWidget &window);

template <class T> T *component(QWidget &form, const QString &name)
{
    T *found = form.findChild<T *>(name);
    if (!found && ScriptedUi::current())
        ScriptedUi::current()->reportProblem(form.objectName() + QStringLiteral(" has no ") + name);
    return found;
}

} // namespace platform::ui
