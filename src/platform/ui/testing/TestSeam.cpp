/*
 * Plays the user, the message and file dialogs and the program launcher while a test drives real
 * forms. The scripting calls add answers to one queue; a question that needs an answer takes the
 * front entry if it is of the matching kind, and its outcome is written to the transcript in
 * shown_. Whatever does not fit the script is collected in problems_ instead of stopping the test.
 * The constructor installs the object as backend, launcher and current script, and the destructor
 * clears all three to null, so two instances must not overlap. The free functions at the end
 * operate widgets by object name and report failures to the installed script.
 */
#include "platform/ui/testing/TestSeam.h"

#include "platform/core/Launcher.h"
#include "platform/ui/Language.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QtTest/qtestspontaneevent.h>

namespace platform::ui {

namespace {

// Not owned: set by the constructor and cleared by the destructor. While it is null the helpers
// below still return false on failure, but their report goes nowhere.
ScriptedUi *installedScript = nullptr;

// Used both in transcript lines and in the "unused answer" problems, so the strings tests expect
// depend on these words.
QString answerName(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QStringLiteral("OK");
    case Answer::Cancel:
        return QStringLiteral("Cancel");
    case Answer::Yes:
        return QStringLiteral("Yes");
    case Answer::No:
        return QStringLiteral("No");
    }
    return {};
}

QString kindName(MessageKind kind)
{
    switch (kind) {
    case MessageKind::Plain:
        return QStringLiteral("message");
    case MessageKind::Information:
        return QStringLiteral("information");
    case MessageKind::Warning:
        return QStringLiteral("warning");
    case MessageKind::Error:
        return QStringLiteral("error");
    case MessageKind::Confirmation:
        return QStringLiteral("confirmation");
    }
    return {};
}

// Tells whether a box has the button a script asks for. Yes/No/Cancel takes everything except Ok,
// so answer(Answer::Ok) does not fit it.
bool offers(Buttons buttons, Answer answer)
{
    switch (buttons) {
    case Buttons::Ok:
        return answer == Answer::Ok;
    case Buttons::OkCancel:
        return answer == Answer::Ok || answer == Answer::Cancel;
    case Buttons::YesNo:
        return answer == Answer::Yes || answer == Answer::No;
    case Buttons::YesNoCancel:
        return answer != Answer::Ok;
    }
    return false;
}

// What a box answers when it is closed without a choice.
Answer escapeAnswer(Buttons buttons)
{
    switch (buttons) {
    case Buttons::Ok:
        return Answer::Ok;
    // There is no Cancel button here, so No is the answer that declines.
    case Buttons::YesNo:
        return Answer::No;
    case Buttons::OkCancel:
    case Buttons::YesNoCancel:
        return Answer::Cancel;
    }
    return Answer::Cancel;
}

// Only the two standard results get words; a form that ends with done(5) is recorded as "5".
QString resultName(int result)
{
    if (result == QDialog::Accepted)
        return QStringLiteral("accepted");
    if (result == QDialog::Rejected)
        return QStringLiteral("rejected");
    return QString::number(result);
}

} // namespace

QString Shown::line() const
{
    // For text, file and folder questions an empty answer is printed as Cancel. A form has no such
    // fallback, and the message and launch cases below use the raw answer, where empty means there
    // is nothing to add after the text.
    const QString chosen = answer.isEmpty() && what != What::Form ? QStringLiteral("Cancel") : answer;
    switch (what) {
    case What::Message:
        return kindName(kind) + QStringLiteral(": ") + text +
               (answer.isEmpty() ? QString() : QStringLiteral(" -> ") + answer);
    case What::Text:
        return QStringLiteral("input ") + caption + QStringLiteral(": ") + text + QStringLiteral(" -> ") +
               chosen;
    case What::OpenFile:
        return QStringLiteral("open file ") + caption + QStringLiteral(" -> ") + chosen;
    case What::SaveFile:
        return QStringLiteral("save file ") + caption + QStringLiteral(" -> ") + chosen;
    case What::Folder:
        return QStringLiteral("folder ") + caption + QStringLiteral(" -> ") + chosen;
    case What::Form:
        return QStringLiteral("form ") + caption + QStringLiteral(" -> ") + answer;
    // A launch that succeeded has an empty answer and prints without an arrow; a failed one ends
    // in "-> failed".
    case What::StartProgram:
        return QStringLiteral("start ") + text +
               (answer.isEmpty() ? QString() : QStringLiteral(" -> ") + answer);
    case What::RunProgram:
        return QStringLiteral("run ") + text +
               (answer.isEmpty() ? QString() : QStringLiteral(" -> ") + answer);
    case What::OpenDocument:
        return QStringLiteral("open ") + text +
               (answer.isEmpty() ? QString() : QStringLiteral(" -> ") + answer);
    }
    return {};
}

// Nested so that it can write to the private transcript of the script that owns it. It starts
// nothing: a launch becomes a transcript entry and a scripted success or failure.
class ScriptedUi::RecordingLauncher final : public platform::core::Launcher
{
public:
    explicit RecordingLauncher(ScriptedUi &ui) : ui_(ui) {}

    bool startProgram(const QString &program, const QStringList &arguments, const QString &workingDir,
                      QString *error) override
    {
        return record(Shown::What::StartProgram, workingDir, QStringList{program} + arguments, error);
    }

    bool runProgram(const QString &program, const QStringList &arguments, const QString &workingDir, int,
                    QString *error) override
    {
        const QStringList words = QStringList{program} + arguments;
        // The hook runs before the entry is recorded, so anything it shows comes earlier in the
        // transcript than the "run" line. It is called even when failLaunches() has set an error.
        if (ui_.runHook_)
            ui_.runHook_(words);
        return record(Shown::What::RunProgram, workingDir, words, error);
    }

    bool openDocument(const QString &pathOrUrl, QString *error) override
    {
        return record(Shown::What::OpenDocument, {}, QStringList{pathOrUrl}, error);
    }

private:
    bool record(Shown::What what, const QString &folder, const QStringList &words, QString *error)
    {
        // The error text doubles as the switch: launches succeed while it is empty and fail once
        // it is set.
        const bool ok = ui_.launchError_.isEmpty();
        // The working folder is kept as the caption, which line() does not print for launches; a
        // test that cares about it reads shown(). The words are joined with plain spaces and no
        // quoting.
        ui_.shown_ << Shown{what, MessageKind::Plain, folder, words.join(QLatin1Char(' ')),
                            ok ? QString() : QStringLiteral("failed")};
        // Callers may pass no error pointer, so it is checked before the text is stored.
        if (!ok && error)
            *error = ui_.launchError_;
        return ok;
    }

    ScriptedUi &ui_;
};

// The language is read before the test can change it. The launcher only stores the reference it is
// given, so it may be created while this object is still being built.
ScriptedUi::ScriptedUi() : savedEnglish_(english()), launcher_(std::make_unique<RecordingLauncher>(*this))
{
    setBackend(this);
    platform::core::setLauncher(launcher_.get());
    installedScript = this;
}

// The body runs before the members are destroyed, so the core has let go of the launcher before
// launcher_ deletes it.
ScriptedUi::~ScriptedUi()
{
    setBackend(nullptr);
    platform::core::setLauncher(nullptr);
    installedScript = nullptr;
    setEnglish(savedEnglish_);
}

ScriptedUi *ScriptedUi::current()
{
    return installedScript;
}

// Appends to the same queue as the text and path calls, so the order of the calls is the order in
// which the questions must come. Returns the object for chaining.
ScriptedUi &ScriptedUi::answer(Answer answer)
{
    script_ << Scripted{Scripted::Kind::Answer, answer, std::nullopt};
    return *this;
}

ScriptedUi &ScriptedUi::answerText(const QString &text)
{
    script_ << Scripted{Scripted::Kind::Text, Answer::Ok, text};
    return *this;
}

// A cancel is an entry without a value, which keeps it apart from answerText(""), an empty text
// that was entered.
ScriptedUi &ScriptedUi::cancelText()
{
    script_ << Scripted{Scripted::Kind::Text, Answer::Cancel, std::nullopt};
    return *this;
}

ScriptedUi &ScriptedUi::choosePath(const QString &path)
{
    script_ << Scripted{Scripted::Kind::Path, Answer::Ok, path};
    return *this;
}

ScriptedUi &ScriptedUi::cancelPath()
{
    script_ << Scripted{Scripted::Kind::Path, Answer::Cancel, std::nullopt};
    return *this;
}

// A second hook for the same name replaces the first. Hooks are not used up as queued answers are;
// they act each time the form is shown.
void ScriptedUi::onForm(const QString &name, FormHook hook)
{
    hooks_[name] = std::move(hook);
}

QStringList ScriptedUi::lines() const
{
    QStringList result;
    for (const Shown &entry : shown_)
        result << entry.line();
    return result;
}

// Adds whatever is still queued to the recorded problems and changes nothing. Call it when the
// test is finished, because halfway through it also lists answers whose questions are yet to come.
QStringList ScriptedUi::problems() const
{
    QStringList result = problems_;
    for (const Scripted &left : script_) {
        switch (left.kind) {
        case Scripted::Kind::Answer:
            result << QStringLiteral("unused answer ") + answerName(left.answer);
            break;
        case Scripted::Kind::Text:
            result << QStringLiteral("unused text ") + left.value.value_or(QStringLiteral("(cancel)"));
            break;
        case Scripted::Kind::Path:
            result << QStringLiteral("unused path ") + left.value.value_or(QStringLiteral("(cancel)"));
            break;
        }
    }
    return result;
}

// Only the front of the queue is considered, and an entry of another kind stays there. With a text
// "12" queued, a Yes/No box records a problem and gets nothing, and the next text question still
// receives "12".
std::optional<ScriptedUi::Scripted> ScriptedUi::take(Scripted::Kind kind, const QString &question)
{
    if (script_.isEmpty() || script_.constFirst().kind != kind) {
        problems_ << QStringLiteral("no scripted answer for ") + question;
        return std::nullopt;
    }
    return script_.takeFirst();
}

// A box with OK alone does not touch the queue. Any other box starts from its escape answer, which
// stands unless the script supplies one that the box offers.
Answer ScriptedUi::message(const Message &m)
{
    Shown entry{Shown::What::Message, m.kind, m.caption, m.text, {}};
    Answer result = Answer::Ok;
    if (m.buttons != Buttons::Ok) {
        result = escapeAnswer(m.buttons);
        // Filled in before take() so that the problem text is a complete line, such as
        // "confirmation: Delete ? -> No" for a Yes/No box.
        entry.answer = answerName(result);
        const std::optional<Scripted> given = take(Scripted::Kind::Answer, entry.line());
        if (given) {
            // An answer the box does not offer has already left the queue. It is reported, and the
            // escape answer is returned: Cancel given to a Yes/No box results in No.
            if (offers(m.buttons, given->answer))
                result = given->answer;
            else
                problems_ << QStringLiteral("answer ") + answerName(given->answer) +
                                 QStringLiteral(" not offered by ") + entry.line();
        }
        entry.answer = answerName(result);
    }
    shown_ << entry;
    return result;
}

// A cancelled question and one without a scripted answer both return nullopt; only the second adds
// a problem.
std::optional<QString> ScriptedUi::askText(const TextQuestion &q)
{
    Shown entry{Shown::What::Text, MessageKind::Plain, q.caption, q.prompt, {}};
    std::optional<QString> result;
    if (const std::optional<Scripted> given = take(Scripted::Kind::Text, entry.line()))
        result = given->value;
    // The caller gets the real text, while the transcript shows only asterisks for a masked field.
    if (result)
        entry.answer = q.masked ? QStringLiteral("***") : *result;
    shown_ << entry;
    return result;
}

// Shared by the open, save and folder dialogs. The scripted path is returned as it stands, without
// checking that it exists.
std::optional<QString> ScriptedUi::path(Shown::What what, const QString &title)
{
    Shown entry{what, MessageKind::Plain, title, {}, {}};
    std::optional<QString> result;
    if (const std::optional<Scripted> given = take(Scripted::Kind::Path, entry.line()))
        result = given->value;
    entry.answer = result.value_or(QString());
    shown_ << entry;
    return result;
}

std::optional<QString> ScriptedUi::openFileName(const FileQuestion &q)
{
    // The transcript entry keeps only the title, so the whole question is stored for tests that
    // check the filter or the folder.
    fileQuestions_ << q;
    return path(Shown::What::OpenFile, q.title);
}

std::optional<QString> ScriptedUi::saveFileName(const FileQuestion &q)
{
    fileQuestions_ << q;
    return path(Shown::What::SaveFile, q.title);
}

std::optional<QString> ScriptedUi::folderName(const QString &title, const QString &)
{
    return path(Shown::What::Folder, title);
}

// Runs the form's real exec() and lets a timer act as the user inside it. The transcript entry is
// added first and receives its result after the form ends.
int ScriptedUi::showModal(QDialog &form)
{
    const QString className = QString::fromLatin1(form.metaObject()->className());
    FormHook hook;
    // The class name is tried before the object name. If neither has a hook, the form is simply
    // rejected by the timer.
    if (auto it = hooks_.find(className); it != hooks_.end())
        hook = it->second;
    else if (auto named = hooks_.find(form.objectName()); named != hooks_.end())
        hook = named->second;

    // An index and not a reference, because messages shown by the form or the hook append to
    // shown_ and may move its storage. It also puts the form ahead of everything shown from within
    // it.
    const qsizetype index = shown_.size();
    shown_ << Shown{Shown::What::Form, MessageKind::Plain, className, form.objectName(), {}};

    // The hook runs inside the form's own modal loop, as a user would act on it: not while the
    // form's show handlers let pending messages through, before that loop runs.
    QPointer<QDialog> guard(&form);
    QTimer act;
    act.setSingleShot(true);
    // exec() adds one level to the loops already running. Outside any loop this is 0 and the
    // form's loop is 1; for a form opened from another form's hook they are 1 and 2.
    const int outerLoops = QThread::currentThread()->loopLevel();
    QObject::connect(&act, &QTimer::timeout, [&] {
        if (QThread::currentThread()->loopLevel() <= outerLoops) {
            // The form's own loop is not running yet, so try again on the next pass through the
            // events.
            act.start(0);
            return;
        }
        // The guard becomes null if the form is deleted, which the hook itself may cause, so it is
        // tested again after the hook.
        if (hook && guard)
            hook(*guard);
        // A hook that leaves the form open, or no hook at all, would keep exec() waiting forever.
        if (guard && guard->isVisible())
            guard->reject();
    });
    act.start(0);
    const int result = form.exec();
    // If the form ended before the timer fired, its hook must not run any more.
    act.stop();
    shown_[index].answer = resultName(result);
    return result;
}

bool click(QWidget &form, const QString &name)
{
    QObject *found = form.findChild<QObject *>(name);
    if (auto *button = qobject_cast<QAbstractButton *>(found)) {
        // click() does nothing on a disabled button, so the refusal is reported here. Visibility
        // is judged relative to the form: a button on a hidden page is refused, yet the form
        // itself need not be shown.
        if (!button->isEnabled() || !button->isVisibleTo(&form)) {
            if (ScriptedUi::current())
                ScriptedUi::current()->reportProblem(name + QStringLiteral(" cannot be clicked"));
            return false;
        }
        // Runs the connected slots before returning, including any modal form they open.
        button->click();
        return true;
    }
    if (auto *action = qobject_cast<QAction *>(found)) {
        if (!action->isEnabled()) {
            if (ScriptedUi::current())
                ScriptedUi::current()->reportProblem(name + QStringLiteral(" cannot be clicked"));
            return false;
        }
        action->trigger();
        return true;
    }
    if (ScriptedUi::current())
        ScriptedUi::current()->reportProblem(form.objectName() + QStringLiteral(" has no button ") + name);
    return false;
}

bool setText(QWidget &form, const QString &name, const QString &text)
{
    QObject *found = form.findChild<QObject *>(name);
    if (auto *edit = qobject_cast<QLineEdit *>(found)) {
        // As typed: textEdited fires, then the edit is left.
        edit->setFocus();
        // With everything selected, the insert replaces the old text and still passes through the
        // edit's validator and length limit.
        edit->selectAll();
        edit->insert(text);
        // Makes sure an empty text really empties the field.
        if (text.isEmpty() && !edit->text().isEmpty())
            edit->clear();
        // Focus stays in the edit, so the signal that leaving it would send is emitted by hand.
        Q_EMIT edit->editingFinished();
        return true;
    }
    if (auto *memo = qobject_cast<QPlainTextEdit *>(found)) {
        memo->setPlainText(text);
        return true;
    }
    if (auto *rich = qobject_cast<QTextEdit *>(found)) {
        rich->setPlainText(text);
        return true;
    }
    if (auto *combo = qobject_cast<QComboBox *>(found)) {
        // The match is exact and case-sensitive.
        const int index = combo->findText(text);
        if (index >= 0) {
            combo->setCurrentIndex(index);
            // Qt sends activated only for a choice made by the user, so setting the index alone
            // would not reach slots connected to it.
            Q_EMIT combo->activated(index);
            return true;
        }
        // Text that is not in the list is accepted only by an editable box; otherwise control
        // falls through to the report below.
        if (combo->isEditable()) {
            combo->setEditText(text);
            return true;
        }
    }
    if (ScriptedUi::current())
        ScriptedUi::current()->reportProblem(form.objectName() + QStringLiteral(" has no text field ") +
                                             name);
    return false;
}

bool setChecked(QWidget &form, const QString &name, bool checked)
{
    auto *button = qobject_cast<QAbstractButton *>(form.findChild<QObject *>(name));
    if (!button || !button->isCheckable()) {
        if (ScriptedUi::current())
            ScriptedUi::current()->reportProblem(form.objectName() + QStringLiteral(" has no check box ") +
                                                 name);
        return false;
    }
    // Clicks instead of setting the state, so that slots on clicked run as well. If the button
    // already has the wanted state, nothing fires and the result is still true.
    if (button->isChecked() != checked)
        button->click();
    return true;
}

bool closeFromTitleBar(QWidget &window)
{
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    QApplication::instance()->notify(&window, &event); // sendEvent would clear "spontaneous"
    if (!event.isAccepted())
        return false;
    // Only the event was delivered, not a call to close(), so hiding the window is left to this
    // function.
    window.hide();
    return true;
}

} // namespace platform::ui
