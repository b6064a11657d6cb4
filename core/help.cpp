#include "core/help.h"
#include "core/form.h"
#include "core/windowdecl.h"

#include <QApplication>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QTextBrowser>
#include <QTextDocument>
#include <QTextFrame>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>

// Resources of a static library are registered by hand, outside any namespace.
static void initHelpResources() { Q_INIT_RESOURCE(help); }

namespace tav {

namespace {

QPointer<HelpWindow> s_help;

// Narrower or shorter than this, a help window beside a dialog is not worth reading.
constexpr QSize kLeastBeside(400, 300);

const QString kBase = QStringLiteral("qrc:/help/");

} // namespace

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window)
{
    initHelpResources();
    setObjectName(QStringLiteral("frmHelp"));
    setWindowTitle(QStringLiteral("Tavorin help"));
    auto *lay = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    cmdBack = new QPushButton(QStringLiteral("Back"), this);
    cmdBack->setObjectName(QStringLiteral("cmdBack"));
    cmdContents = new QPushButton(QStringLiteral("Contents"), this);
    cmdContents->setObjectName(QStringLiteral("cmdContents"));
    cmdClose = new QPushButton(QStringLiteral("Close"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    row->addWidget(cmdBack);
    row->addWidget(cmdContents);
    row->addStretch();
    row->addWidget(cmdClose);
    lay->addLayout(row);
    txtHelp = new QTextBrowser(this);
    txtHelp->setObjectName(QStringLiteral("txtHelp"));
    txtHelp->setOpenLinks(true);
    // Pages of the program stay in the window; addresses outside it go to the desktop.
    txtHelp->setOpenExternalLinks(true);
    lay->addWidget(txtHelp);
    cmdBack->setEnabled(false);
    connect(txtHelp, &QTextBrowser::backwardAvailable, cmdBack, &QPushButton::setEnabled);
    connect(cmdBack, &QPushButton::clicked, txtHelp, &QTextBrowser::backward);
    // A link to another page's section gets its room too, then is scrolled to again.
    connect(txtHelp, &QTextBrowser::sourceChanged, this, [this](const QUrl &url) {
        roomBelowPage();
        if (!url.fragment().isEmpty())
            txtHelp->scrollToAnchor(url.fragment());
    });
    connect(cmdContents, &QPushButton::clicked, this, [this] { showPage(QStringLiteral("index.html")); });
    connect(cmdClose, &QPushButton::clicked, this, &QWidget::close);
    resize(760, 640);
}

HelpWindow *HelpWindow::instance()
{
    if (!s_help)
        s_help = new HelpWindow;
    return s_help;
}

HelpWindow *HelpWindow::existing() { return s_help; }

void HelpWindow::showPage(const QString &page)
{
    // Help asked for from a modal dialog (F1 in the Load dialog) is read
    // while the dialog waits for its answer.
    QWidget *dialog = QApplication::activeModalWidget();
    if (dialog == this)
        dialog = nullptr;
    serveDialog(dialog);
    // Placed and sized first: the room below the page follows the window's height.
    if (!m_placed) {
        m_placed = true;
        placeOnScreen();
    }
    if (dialog)
        placeBesideDialog(dialog);
    const QUrl url(kBase + page);
    if (txtHelp->source() != url)
        txtHelp->setSource(url);
    roomBelowPage();
    if (!url.fragment().isEmpty())
        txtHelp->scrollToAnchor(url.fragment());
    show();
    raise();
    activateWindow();
}

void HelpWindow::roomBelowPage()
{
    // A section near a page's end could not be scrolled to the top, and its
    // heading would stand low under the one before it: the page ends in
    // blank room as high as the window.
    QTextFrame *root = txtHelp->document()->rootFrame();
    QTextFrameFormat f = root->frameFormat();
    const int room = std::max(height(), txtHelp->viewport()->height());
    if (f.bottomMargin() != room) {
        f.setBottomMargin(room);
        root->setFrameFormat(f);
    }
}

void HelpWindow::placeOnScreen()
{
    // Beside the receiver panel, else beside the window that asks for help,
    // wholly on that window's screen (made smaller where the screen is).
    std::optional<QRect> anchor = shownPanelFrame();
    if (!anchor)
        if (QWidget *a = QApplication::activeWindow(); a && a != this)
            anchor = qobject_cast<TavForm *>(a) ? static_cast<TavForm *>(a)->frameRect() : a->frameGeometry();
    QScreen *sc = anchor ? QGuiApplication::screenAt(anchor->center()) : nullptr;
    if (!sc)
        sc = QGuiApplication::primaryScreen();
    if (!sc)
        return;
    const QRect area = sc->availableGeometry();
    const QMargins m = frameMarginsOf(this);
    resize(size().boundedTo(area.size().shrunkBy(m)).expandedTo(minimumSize()));
    placeFrameAt(this, placeBeside(area, anchor, size().grownBy(m), shownToolFrames(this)));
}

void HelpWindow::serveDialog(QWidget *dialog)
{
    // A window standing for a modal dialog takes input while the dialog
    // blocks every other window, and the window system keeps it above the
    // dialog rather than under it. Whom it stands for is read when the
    // window is shown, so a shown window is shown anew.
    winId();
    QWindow *h = windowHandle();
    QWindow *want = dialog ? dialog->windowHandle() : nullptr;
    if (!h || h->transientParent() == want)
        return;
    if (m_dialog)
        m_dialog->removeEventFilter(this);
    m_dialog = dialog;
    if (dialog)
        dialog->installEventFilter(this);
    const bool shown = isVisible();
    const QRect at = geometry();
    if (shown)
        hide();
    h->setTransientParent(want);
    if (shown) {
        setGeometry(at);
        show();
    }
}

bool HelpWindow::eventFilter(QObject *obj, QEvent *ev)
{
    // The dialog closed: the window stays, as help asked for anywhere else.
    if (obj == m_dialog && ev->type() == QEvent::Hide) {
        m_dialog->removeEventFilter(this);
        m_dialog = nullptr;
        if (QWindow *h = windowHandle())
            h->setTransientParent(nullptr);
    }
    return QWidget::eventFilter(obj, ev);
}

void HelpWindow::placeBesideDialog(const QWidget *dialog)
{
    // A dialog over the window would hide the section's heading and first
    // lines, and the Close button: the window goes beside the dialog, whole
    // where there is room, else narrower or shorter on the side with the
    // most room. Where no side leaves a readable window it stays where it
    // is, above the dialog.
    const auto *form = qobject_cast<const TavForm *>(dialog);
    const QRect d = form ? form->frameRect() : dialog->frameGeometry();
    const QMargins m = frameMarginsOf(this);
    const QRect mine(geometry().topLeft() - QPoint(m.left(), m.top()), size().grownBy(m));
    if (!mine.intersects(d))
        return;
    QScreen *sc = QGuiApplication::screenAt(d.center());
    if (!sc)
        sc = QGuiApplication::primaryScreen();
    if (!sc)
        return;
    const QRect area = sc->availableGeometry();
    QSize frame = mine.size().boundedTo(area.size());
    QPoint at = placeBeside(area, d, frame);
    if (QRect(at, frame).intersects(d)) {
        const QSize least = minimumSizeHint().expandedTo(minimumSize()).grownBy(m).expandedTo(kLeastBeside);
        const int right = area.right() - d.right(), left = d.left() - area.left();
        const int below = area.bottom() - d.bottom(), above = d.top() - area.top();
        auto fitY = [&](int y) { return std::clamp(y, area.top(), std::max(area.top(), area.bottom() + 1 - frame.height())); };
        auto fitX = [&](int x) { return std::clamp(x, area.left(), std::max(area.left(), area.right() + 1 - frame.width())); };
        if (std::max(right, left) >= least.width()) {
            frame.setWidth(std::max(right, left));
            at = QPoint(right >= left ? d.right() + 1 : area.left(), fitY(d.top()));
        } else if (std::max(below, above) >= least.height()) {
            frame.setHeight(std::max(below, above));
            at = QPoint(fitX(d.left()), below >= above ? d.bottom() + 1 : area.top());
        } else {
            return;
        }
    }
    resize(frame.shrunkBy(m));
    placeFrameAt(this, at);
}

QString HelpWindow::shownPage() const
{
    const QString s = txtHelp->source().toString();
    return s.startsWith(kBase) ? s.mid(kBase.size()) : s;
}

bool openHelp(const QString &page)
{
    initHelpResources();
    const QString file = page.section(QLatin1Char('#'), 0, 0);
    if (!QFile::exists(QStringLiteral(":/help/") + file)) {
        HelpWindow::instance()->showPage(QStringLiteral("index.html"));
        return false;
    }
    HelpWindow::instance()->showPage(page);
    return true;
}

QString helpSection(const QString &window)
{
    for (const WindowDecl &d : windowDecls)
        if (*d.helpSection && window == QLatin1String(d.name)) {
            const QLatin1String section(d.helpSection);
            return section.contains(QLatin1Char('#')) ? QString(section) : QStringLiteral("files.html#") + section;
        }
    return QString();
}

namespace {

class HelpKey : public QObject {
public:
    using QObject::QObject;
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() != QEvent::KeyPress || static_cast<QKeyEvent *>(ev)->key() != Qt::Key_F1 ||
            static_cast<QKeyEvent *>(ev)->modifiers() != Qt::NoModifier)
            return false;
        auto *w = qobject_cast<QWidget *>(obj);
        if (!w)
            return false;
        const QString section = helpSection(w->window()->objectName());
        if (section.isEmpty())
            return false;
        openHelp(section);
        return true;
    }
};

} // namespace

void installHelpKey()
{
    static QPointer<HelpKey> key;
    if (!key && qApp) {
        key = new HelpKey(qApp);
        qApp->installEventFilter(key);
    }
}

} // namespace tav
