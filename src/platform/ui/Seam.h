#pragma once

// The one way a form talks to the user, opens its modal children and lets messages through,
// so that a test can drive every form without a person in front of it.
//
// In a form:
//     using namespace platform::ui;
//     error(lang("Invalid password", "Ongeldige wagwoord"));           // kind, text [, caption]
//     if (!askYesNo(lang("Are you sure ?", "Is u seker ?"))) return;
//     Answer a = ask({.kind = MessageKind::Information, .text = t, .buttons = Buttons::YesNoCancel});
//     std::optional<QString> n = inputQuery("Input", "Enter number");  // nullopt on Cancel
//     QString h = inputBox("Hours worked", "Number of hours worked ?", "0"); // default on Cancel
//     std::optional<QString> f = openFileName({.title = "Kies...", .filter = "CSV Files|*.csv"});
//     runModal<TFeedbackForm>(this);                 // create, show modally, free
//     auto dlg = std::make_unique<TPasswordDlg>(this);
//     showModal(*dlg);                               // when the caller reads the form afterwards
//     processPendingMessages();                      // inside long loops, so progress repaints
// Documents, URLs and external programs go through platform::core::launcher(). Widgets bound to
// datasets: DataAware.h, DataControls.h, DbGrid.h, DbNavigator.h. Captions and texts in two
// languages: Language.h. Windows without a close box, the stepping progress bar: Window.h.
//
// In a test, platform::ui::ScriptedUi (platform/ui/testing/TestSeam.h, target
// platform_ui_testing) answers all of this from a script and keeps the transcript of everything
// shown.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <utility>

namespace platform::ui {

enum class MessageKind
{
    Plain, // no icon (ShowMessage)
    Information,
    Warning,
    Error,
    Confirmation,
};

enum class Buttons
{
    Ok,
    OkCancel,
    YesNo,
    YesNoCancel,
};

enum class Answer
{
    Ok,
    Cancel,
    Yes,
    No,
};

struct Message
{
    MessageKind kind = MessageKind::Plain;
    QString text{};    // always shown as plain text
    QString caption{}; // empty: the program's title
    Buttons buttons = Buttons::Ok;
    std::optional<Answer> defaultAnswer{}; // empty: the first button
};

struct TextQuestion
{
    QString caption{};
    QString prompt{};
    QString defaultText{};
    bool masked = false; // typed characters hidden (passwords); the transcript hides them too
};

struct FileQuestion
{
    QString title{};
    QString filter{};           // "Description|*.a;*.b|Other|*.*"; empty: every file
    QString defaultExtension{}; // without the dot, added when the name typed has none
    QString initialDir{};
    QString fileName{}; // proposed name
};

// The answers of one run of the program: the real one shows Qt dialogs, ScriptedUi answers
// from a test's script. Install one with setBackend(); nullptr restores the real one.
class Backend
{
public:
    virtual ~Backend();
    virtual Answer message(const Message &message) = 0;
    virtual std::optional<QString> askText(const TextQuestion &question) = 0;
    virtual std::optional<QString> openFileName(const FileQuestion &question) = 0;
    virtual std::optional<QString> saveFileName(const FileQuestion &question) = 0;
    virtual std::optional<QString> folderName(const QString &title, const QString &startDir) = 0;
    // Shows the form modally and returns its result once it is closed.
    virtual int showModal(QDialog &form) = 0;
};

Backend &backend();
void setBackend(Backend *backend);

// Messages.
Answer ask(const Message &message);
void showMessage(const QString &text); // plain box with OK, captioned with the program's title
void information(const QString &text, const QString &caption = {});
void warning(const QString &text, const QString &caption = {});
void error(const QString &text, const QString &caption = {});
// Confirmation with Yes and No (Yes the default); true on Yes.
bool askYesNo(const QString &text, const QString &caption = {});

// Text questions.
std::optional<QString> inputQuery(const QString &caption, const QString &prompt,
                                  const QString &defaultText = {});
QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText = {});
std::optional<QString> inputPassword(const QString &caption, const QString &prompt);

// File and folder choice; nullopt when cancelled.
std::optional<QString> openFileName(const FileQuestion &question);
std::optional<QString> saveFileName(const FileQuestion &question);
std::optional<QString> folderName(const QString &title, const QString &startDir = {});

// Modal forms.
int showModal(QDialog &form);

template <class Form, class... Args> int runModal(Args &&...args)
{
    auto form = std::make_unique<Form>(std::forward<Args>(args)...);
    return showModal(*form);
}

// Repaints and runs timers and other pending events, but takes no user input, so a long run
// cannot be re-entered from its own window.
void processPendingMessages();

// "Text|*.txt|All|*.*" -> {"Text (*.txt)", "All (*.*)"}; a description that already names its
// patterns in brackets is kept as it is.
QStringList nameFilters(const QString &filter);

} // namespace platform::ui
