/*
 * Puts the program's messages, questions, file dialogs and modal forms behind one replaceable
 * Backend. The free functions pack their arguments into a Message, TextQuestion or FileQuestion
 * and pass it to backend(), which picks the installed replacement or else the built-in QtBackend.
 * QtBackend runs a Qt dialog and turns its outcome into an Answer or an optional string, where
 * nullopt means the user backed out. processPendingMessages() and nameFilters() do not go through
 * the backend.
 */
#include "platform/ui/Seam.h"
#include "platform/ui/PasswordField.h"
#include "platform/ui/Window.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace platform::ui {

namespace {

// A modal form comes first, so that a dialog opened from it belongs to it. With no active window
// the result is null and the dialog has no parent.
QWidget *dialogParent()
{
    if (QWidget *modal = QApplication::activeModalWidget())
        return modal;
    return QApplication::activeWindow();
}

QString captionOr(const QString &caption)
{
    return caption.isEmpty() ? QApplication::applicationName() : caption;
}

QMessageBox::StandardButton standardButton(Answer answer)
{
    switch (answer) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    // Reached only by a value that is none of the four enumerators.
    return QMessageBox::Ok;
}

// Each method blocks until its dialog closes. The dialogs are local variables, so the child
// widgets made with new go with them on return; showModal() instead runs a form that the caller
// owns.
class QtBackend final : public Backend
{
public:
    Answer message(const Message &m) override
    {
        QMessageBox box(dialogParent());
        // Left to itself, QMessageBox guesses the format, and a text containing something like <b>
        // could be shown as markup.
        box.setTextFormat(Qt::PlainText);
        box.setWindowTitle(captionOr(m.caption));
        box.setText(m.text);
        switch (m.kind) {
        case MessageKind::Plain:
            box.setIcon(QMessageBox::NoIcon);
            break;
        case MessageKind::Information:
            box.setIcon(QMessageBox::Information);
            break;
        case MessageKind::Warning:
            box.setIcon(QMessageBox::Warning);
            break;
        case MessageKind::Error:
            box.setIcon(QMessageBox::Critical);
            break;
        case MessageKind::Confirmation:
            box.setIcon(QMessageBox::Question);
            break;
        }
        QMessageBox::StandardButtons buttons;
        // The button Enter presses when the message names no default: Ok where there is an Ok
        // button, Yes for the two yes/no sets.
        Answer first = Answer::Ok;
        switch (m.buttons) {
        case Buttons::Ok:
            buttons = QMessageBox::Ok;
            break;
        case Buttons::OkCancel:
            buttons = QMessageBox::Ok | QMessageBox::Cancel;
            break;
        case Buttons::YesNo:
            buttons = QMessageBox::Yes | QMessageBox::No;
            first = Answer::Yes;
            break;
        case Buttons::YesNoCancel:
            buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
            first = Answer::Yes;
            break;
        }
        box.setStandardButtons(buttons);
        box.setDefaultButton(standardButton(m.defaultAnswer.value_or(first)));
        // The box sizes itself to its text and buttons; a row as wide as the title bar needs
        // keeps its caption from being cut.
        if (auto *grid = qobject_cast<QGridLayout *>(box.layout())) {
            const QMargins margins = grid->contentsMargins();
            // The layout adds its margins around the row, so they come off first: a title bar of
            // 300 with margins of 11 on each side needs a spacer of 278. It goes in a new last row
            // across all columns, with no height of its own.
            const int wide = titleBarWidth(box.windowTitle()) - margins.left() - margins.right();
            grid->addItem(new QSpacerItem(wide, 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                          grid->rowCount(), 0, 1, grid->columnCount());
        }
        switch (box.exec()) {
        case QMessageBox::Ok:
            return Answer::Ok;
        case QMessageBox::Yes:
            return Answer::Yes;
        case QMessageBox::No:
            return Answer::No;
        case QMessageBox::Cancel:
            return Answer::Cancel;
        default:
            // Closed another way: the box's own escape answer.
            return m.buttons == Buttons::YesNo ? Answer::No
                   : m.buttons == Buttons::Ok  ? Answer::Ok
                                               : Answer::Cancel;
        }
    }

    std::optional<QString> askText(const TextQuestion &q) override
    {
        // A small dialog of our own: QInputDialog would read the prompt as rich text.
        QDialog dialog(dialogParent());
        dialog.setWindowTitle(captionOr(q.caption));
        auto *layout = new QVBoxLayout(&dialog);
        auto *prompt = new QLabel(q.prompt, &dialog);
        prompt->setTextFormat(Qt::PlainText);
        auto *edit = new QLineEdit(q.defaultText, &dialog);
        if (q.masked)
            hidePassword(*edit);
        // Typing then replaces the default text at once.
        edit->selectAll();
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        layout->addWidget(prompt);
        layout->addWidget(edit);
        layout->addWidget(buttons);
        // At least 300 pixels, more for a long caption: a title bar of 420 makes the minimum 420.
        dialog.setMinimumWidth(qMax(300, titleBarWidth(dialog.windowTitle())));
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        // Can be an empty string, which means OK was pressed on an empty field and is not the same
        // as nullopt.
        return edit->text();
    }

    std::optional<QString> openFileName(const FileQuestion &q) override
    {
        return runFileDialog(q, QFileDialog::AcceptOpen);
    }

    std::optional<QString> saveFileName(const FileQuestion &q) override
    {
        return runFileDialog(q, QFileDialog::AcceptSave);
    }

    std::optional<QString> folderName(const QString &title, const QString &startDir) override
    {
        QFileDialog dialog(dialogParent(), title, startDir);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }

    int showModal(QDialog &form) override { return form.exec(); }

private:
    static std::optional<QString> runFileDialog(const FileQuestion &q, QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(dialogParent(), q.title, q.initialDir);
        dialog.setAcceptMode(mode);
        // Opening insists on a file that exists; saving also takes a name that does not exist yet.
        dialog.setFileMode(mode == QFileDialog::AcceptOpen ? QFileDialog::ExistingFile
                                                           : QFileDialog::AnyFile);
        const QStringList filters = nameFilters(q.filter);
        if (!filters.isEmpty())
            dialog.setNameFilters(filters);
        // Qt appends this suffix to a typed name that has none.
        if (!q.defaultExtension.isEmpty())
            dialog.setDefaultSuffix(q.defaultExtension);
        if (!q.fileName.isEmpty())
            dialog.selectFile(q.fileName);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::nullopt;
        return dialog.selectedFiles().constFirst();
    }
};

// Not owned: nothing here deletes it, so whoever installs a backend must keep it alive until
// another one, or null, is set. Null brings back the built-in backend.
Backend *installed = nullptr;

} // namespace

Backend::~Backend() = default;

Backend &backend()
{
    static QtBackend real;
    return installed ? *installed : real;
}

void setBackend(Backend *b)
{
    installed = b;
}

Answer ask(const Message &message)
{
    return backend().message(message);
}

void showMessage(const QString &text)
{
    ask({.kind = MessageKind::Plain, .text = text});
}

void information(const QString &text, const QString &caption)
{
    ask({.kind = MessageKind::Information, .text = text, .caption = caption});
}

void warning(const QString &text, const QString &caption)
{
    ask({.kind = MessageKind::Warning, .text = text, .caption = caption});
}

void error(const QString &text, const QString &caption)
{
    ask({.kind = MessageKind::Error, .text = text, .caption = caption});
}

// Anything but Yes counts as no, including closing the box, which QtBackend reports as No for this
// pair of buttons.
bool askYesNo(const QString &text, const QString &caption)
{
    return ask({.kind = MessageKind::Confirmation,
                .text = text,
                .caption = caption,
                .buttons = Buttons::YesNo}) == Answer::Yes;
}

std::optional<QString> inputQuery(const QString &caption, const QString &prompt, const QString &defaultText)
{
    return backend().askText({.caption = caption, .prompt = prompt, .defaultText = defaultText});
}

// Cancelling returns the default text, so the caller cannot tell it from accepting the default;
// inputQuery() keeps the two apart. An emptied field that is accepted still returns the empty
// text.
QString inputBox(const QString &caption, const QString &prompt, const QString &defaultText)
{
    return inputQuery(caption, prompt, defaultText).value_or(defaultText);
}

std::optional<QString> inputPassword(const QString &caption, const QString &prompt)
{
    return backend().askText({.caption = caption, .prompt = prompt, .masked = true});
}

std::optional<QString> openFileName(const FileQuestion &question)
{
    return backend().openFileName(question);
}

std::optional<QString> saveFileName(const FileQuestion &question)
{
    return backend().saveFileName(question);
}

std::optional<QString> folderName(const QString &title, const QString &startDir)
{
    return backend().folderName(title, startDir);
}

int showModal(QDialog &form)
{
    return backend().showModal(form);
}

// Lets repaints, timers and queued calls run in the middle of a long operation. Clicks and keys
// stay queued for the normal event loop, so they cannot start another action inside the caller.
void processPendingMessages()
{
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// Turns pairs of description and patterns, separated by "|", into Qt's form: "Text|*.txt;*.log"
// becomes "Text (*.txt *.log)".
QStringList nameFilters(const QString &filter)
{
    QStringList result;
    const QStringList parts = filter.split(QLatin1Char('|'));
    // Takes two parts at a time, and a last description without patterns is dropped. An empty
    // filter splits into one empty part, so the result is an empty list and runFileDialog() sets
    // no filters.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString description = parts.at(i).trimmed();
        QStringList patterns = parts.at(i + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        const QString bracketed = QLatin1Char('(') + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
        // The description may already end in its patterns, joined by spaces or semicolons. That
        // bracket is cut off and rewritten, so "Text (*.txt;*.log)|*.txt;*.log" also gives "Text
        // (*.txt *.log)" and the patterns do not appear twice.
        if (description.endsWith(bracketed) ||
            description.endsWith(QLatin1Char('(') + patterns.join(QLatin1Char(';')) + QLatin1Char(')')))
            result << description.left(description.lastIndexOf(QLatin1Char('('))) + bracketed;
        else
            result << description + QLatin1Char(' ') + bracketed;
    }
    return result;
}

} // namespace platform::ui
