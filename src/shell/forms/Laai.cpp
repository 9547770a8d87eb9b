/*
 * Builds a frameless splash window from two stacked panels, a title with a loading line above and
 * a progress gauge below. One constructor only supplies the running application's arguments; the
 * other creates the widgets and then calls FormCreate, which needs them in place because it cuts
 * the window to the panels' outlines and may replace the texts. After that, StepSplashProgress
 * moves the gauge on each time it is called.
 */
#include "shell/forms/Laai.h"

#include <QCoreApplication>
#include <QFont>
#include <QFontMetrics>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRegion>
#include <QScreen>
#include <QVBoxLayout>

#include "shell/logic/CommandLine.h"
#include "shell/logic/Release.h"

namespace {

constexpr int SplashWidth = 789;
constexpr int TopHeight = 117;
constexpr int BottomHeight = 30;
constexpr int StripHeight = 27;
constexpr int Bevel = 3;

} // namespace

TLaai::TLaai(QWidget *parent) : TLaai(QCoreApplication::arguments(), parent) {}

TLaai::TLaai(const QStringList &commandLine, QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Laai"));
    setFixedSize(SplashWidth, TopHeight + BottomHeight);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::black);
    setPalette(palette);

    P1 = new QFrame(this);
    P1->setObjectName(QStringLiteral("P1"));
    P1->setGeometry(0, 0, SplashWidth, TopHeight);
    P1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    P1->setLineWidth(Bevel);
    P1->setAutoFillBackground(true);
    QPalette tip = P1->palette();
    tip.setColor(QPalette::Window, tip.color(QPalette::ToolTipBase));
    tip.setColor(QPalette::WindowText, tip.color(QPalette::ToolTipText));
    P1->setPalette(tip);

    // The inner rectangle leaves out the bevel, so children do not paint over it: 789 by 117 with
    // a line width of 3 gives 783 by 111 at (3, 3). The title takes 84 pixels of that height and
    // the strip the last 27.
    const QRect inner = P1->contentsRect();
    Panel1 = new QLabel(shell::ApplicationTitle, P1);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setTextFormat(Qt::PlainText);
    Panel1->setAlignment(Qt::AlignCenter);
    Panel1->setGeometry(inner.x(), inner.y(), inner.width(), inner.height() - StripHeight);
    QFont titleFont(QStringLiteral("Arial"));
    titleFont.setPixelSize(47);
    titleFont.setBold(true);
    Panel1->setFont(titleFont);

    Label3 = new QLabel(QStringLiteral("Loading . . . Please Wait"), P1);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setTextFormat(Qt::PlainText);
    Label3->setAlignment(Qt::AlignCenter);
    // QRect::bottom() is the last row inside the rectangle, here 113, hence the + 1; the strip
    // starts at 87, just below the title.
    Label3->setGeometry(inner.x(), inner.bottom() + 1 - StripHeight, inner.width(), StripHeight);

    P2 = new QFrame(this);
    P2->setObjectName(QStringLiteral("P2"));
    P2->setGeometry(0, TopHeight, SplashWidth, BottomHeight);
    Panel3 = new QFrame(P2);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setGeometry(0, 0, SplashWidth, BottomHeight);
    auto *gaugeLayout = new QVBoxLayout(Panel3);
    gaugeLayout->setContentsMargins(0, 0, 0, 0);
    Progress = new QProgressBar(Panel3);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setOrientation(Qt::Horizontal);
    Progress->setTextVisible(false);
    Progress->setStyleSheet(QStringLiteral("QProgressBar { border: none; }"));
    gaugeLayout->addWidget(Progress);

    FormCreate(commandLine);

    // Without a primary screen the pointer is null and the window keeps its default position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
}

void TLaai::FormCreate(const QStringList &commandLine)
{
    // The window is exactly its two panels, without a frame.
    QRegion shape;
    shape += QRegion(P1->geometry());
    shape += QRegion(P2->geometry());
    setMask(shape);

    if (shell::englishRequested(commandLine)) {
        Label3->setText(QStringLiteral("Program loading . . . Please wait"));
        Panel1->setText(QStringLiteral("PROGRAM DISPLAYS BEST AT 1024 X 768 PIXELS"));
        // The title type is made smaller until the longer text fits the panel.
        QFont font = Panel1->font();
        // Reading pixelSize works because the constructor set the font in pixels; a font set in
        // points would report -1 and end the loop at once. From 47 it goes down to 12 at the
        // least, even if the text is still too wide then.
        while (font.pixelSize() > 12 &&
               QFontMetrics(font).horizontalAdvance(Panel1->text()) > Panel1->width() - 8)
            font.setPixelSize(font.pixelSize() - 1);
        Panel1->setFont(font);
    }
}

void TLaai::StepSplashProgress()
{
    for (int i = 0; i < 20; ++i) {
        // A new QProgressBar holds -1 in a range of 0 to 100, so the first call ends at 19 and the
        // fifth at 99. Values above 100 are ignored by setValue.
        Progress->setValue(Progress->value() + 1);
        // repaint draws immediately, whereas update would only queue a request.
        repaint();
    }
}
