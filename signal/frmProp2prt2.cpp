/*
 * Builds an on-screen printable page: a fixed-size canvas carrying a title, twelve caption and
 * text-field pairs, level labels beside a drawn axis, and lines of explanation. Form_Load fills
 * the listener's nine fields from prop2prt.ini and draws the axis. Loading a file draws it onto
 * the canvas through the shared page drawer, which also returns three header fields. Printing
 * renders the canvas and its child widgets into an image. The image then goes to the default
 * printer or, when there is none or alwaysPdf is set, to a PDF file.
 */
#include "signal/frmProp2prt2.h"

#include "hub/frmLoadfile.h"
#include "core/clock.h"
#include "core/pdfprintout.h"
#include "core/globals.h"
#include "core/textfile.h"
#include "core/ui.h"
#include "signal/proppage.h"

#include <QFileInfo>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <QPrinter>
#include <QPrinterInfo>

namespace tav {

namespace {

// The page in pixels: the canvas and pageImage use the same size, so render fills the image
// exactly.
constexpr int kPageWidth = 816, kPageHeight = 920;
const QColor kWhite(255, 255, 255);
const QColor kBlack(0, 0, 0);

QFont arial(double points, bool bold = false)
{
    QFont f(QStringLiteral("Arial"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

bool frmProp2prt2::alwaysPdf = false;

QString frmProp2prt2::printPdfPath() const
{
    return printoutPath(G.filedirs[FileKind::PropagationPrint], m_fileHeld, QStringLiteral("PAN_print_"));
}

frmProp2prt2::frmProp2prt2() : TavForm(windowId)
{
    setWindowTitle(QStringLiteral("Printing Propagation Impression"));
    // If this size holds, the window is 12 pixels shorter than the page, so resizeEvent shows the
    // scroll bar with a range of 0 to 12.
    resize(810, 908);
    Picture1 = new Canvas(QStringLiteral("Picture1"), kPageWidth, kPageHeight, kWhite, this);
    Picture1->move(0, 0);
    Picture1->picture().setFont(arial(9));

    lblTitle = makeLabel(QStringLiteral("lblTitle"), QStringLiteral("Propagation Impression"), Picture1);
    lblTitle->setFont(arial(18));
    lblTitle->setGeometry(56, 72, 281, 33);
    // Captions 0 to 5 are the reception header in 12 point, and 6 to 11 the sender's block in 10
    // point. Fields 0 to 2 are filled from a loaded file, 3 to 11 from the ini file.
    static const char *captions[] = {"Received station :", "Frequency (kHz) :", "Date / Start Time:",
                                     "Receiver              :", "Antenna               :",
                                     "Location              :", "Name       :", "Address   :", "City           :",
                                     "ZIP code  :", "Country    :", "E-mail      :"};
    for (int i = 0; i < 12; ++i) {
        const bool head = i < 6;
        // Rows are 24 pixels apart: i 2 sits at 192, i 7 at 784.
        const int top = head ? 144 + 24 * i : 760 + 24 * (i - 6);
        lbldat[size_t(i)] = makeLabel(QStringLiteral("lbldat(%1)").arg(i), QLatin1String(captions[i]), Picture1);
        lbldat[size_t(i)]->setFont(arial(head ? 12 : 10));
        lbldat[size_t(i)]->setGeometry(head ? 56 : 64, top, head ? 129 : 81, 19);
        auto *t = new QLineEdit(Picture1);
        t->setObjectName(QStringLiteral("txtdat(%1)").arg(i));
        t->setFont(arial(12));
        t->setFrame(false);
        t->setGeometry(head ? 192 : 152, top, head ? 497 : 553, 19);
        txtdat[size_t(i)] = t;
    }
    struct L {
        const char *name, *text;
        int top;
    };
    // Each label's top is 8 pixels above its line in drawFrame; those lines run from 360 to 520 in
    // steps of 32.
    const L levels[] = {{"lblP72", "+72", 352}, {"lblP48", "+48", 384}, {"lblP24", "+24", 416},
                        {"Label1", "S 9", 448},  {"lblS5", "S 5", 480},  {"lblS1", "S 1", 512}};
    for (const L &l : levels) {
        QLabel *q = makeLabel(QLatin1String(l.name), QLatin1String(l.text), Picture1);
        q->setFont(arial(9.75));
        q->setGeometry(72, l.top, 25, 17);
    }
    const L texts[] = {
        {"Label2", "Explanation : ", 584},
        {"Label3",
         "The strength of the received antenna signal (S-meter with correction for input attenuator) is measured each "
         "second.",
         600},
        {"Label4", "S9 means an antenna signal of 50 uV over 50 Ohm, S5 is ~3 uV and +48 or S9+48dB is 12.5 mV, etc.",
         616},
        {"Label5",
         "The vertical lines in the graph interconnect the highest and lowest received signals measured in each 15 "
         "sec period.",
         632},
        {"Label6", "Measured and printed with Tavorin.", 648}};
    for (const L &l : texts) {
        QLabel *q = makeLabel(QLatin1String(l.name), QLatin1String(l.text), Picture1);
        q->setFont(arial(8));
        q->setGeometry(72, l.top, 700, 16);
    }
    lblFrom = makeLabel(QStringLiteral("lblFrom"), QStringLiteral("From"), Picture1);
    lblFrom->setFont(arial(10));
    lblFrom->setGeometry(64, 736, 60, 17);

    struct B {
        QPushButton **b;
        const char *name, *caption;
        int left;
    };
    const B buttons[] = {{&cmdLoad, "cmdLoad", "Load File", 408},
                         {&cmdCls, "cmdCls", "Cls", 496},
                         {&cmdPrint, "cmdPrint", "Print Form", 584},
                         {&cmdExit, "cmdExit", "Exit", 672}};
    // Buttons sit on the window, not the page, so pageImage never includes them; raise keeps them
    // above the canvas.
    for (const B &b : buttons) {
        *b.b = makeButton(QLatin1String(b.name), QLatin1String(b.caption), this);
        QFont f = (*b.b)->font();
        f.setBold(true);
        (*b.b)->setFont(f);
        (*b.b)->setGeometry(b.left, 16, 73, 25);
        (*b.b)->raise();
    }
    vsbPage = new QScrollBar(Qt::Vertical, this);
    vsbPage->setObjectName(QStringLiteral("vsbPage"));
    vsbPage->setRange(0, 0);
    vsbPage->hide();
    // The page slides up by the bar's value, while the bar itself stays on the window.
    connect(vsbPage, &QScrollBar::valueChanged, this, [this](int v) { Picture1->move(0, -v); });
    connect(cmdLoad, &QPushButton::clicked, this, &frmProp2prt2::cmdLoad_Click);
    connect(cmdCls, &QPushButton::clicked, this, &frmProp2prt2::cmdCls_Click);
    connect(cmdPrint, &QPushButton::clicked, this, &frmProp2prt2::cmdPrint_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmProp2prt2::cmdExit_Click);
}

void frmProp2prt2::resizeEvent(QResizeEvent *ev)
{
    // On a screen shorter than the page the window is made shorter too; the
    // rest of the page is reached with the bar.
    TavForm::resizeEvent(ev);
    // In a window 900 tall, 20 pixels of the 920-pixel page are hidden, so the bar runs 0 to 20
    // and shows. In a window as tall as the page it hides.
    const int hidden = std::max(0, Picture1->height() - height());
    vsbPage->setRange(0, hidden);
    vsbPage->setPageStep(height());
    vsbPage->setSingleStep(20);
    const int w = vsbPage->sizeHint().width();
    vsbPage->setGeometry(width() - w, 0, w, height());
    vsbPage->setVisible(hidden > 0);
}

void frmProp2prt2::drawFrame()
{
    // The level axis (two pixels wide) and the six level lines.
    Picture &p = Picture1->picture();
    p.box(112, 352, 113, 528, kBlack);
    for (int y = 360; y <= 520; y += 32)
        p.line(104, y, 712, y, kBlack);
}

void frmProp2prt2::Form_Load()
{
    // The ini's nine entries go to fields 3 to 11, from the receiver line through the e-mail line.
    const std::array<QString, 9> ini = readProp2prtIni(G.datapath + QStringLiteral("prop2prt.ini"));
    for (int k = 0; k < 9; ++k)
        txtdat[size_t(k + 3)]->setText(ini[size_t(k)]);
    m_fileHeld.clear();
    Picture1->picture().clear();
    drawFrame();
    show();
}

void frmProp2prt2::cmdLoad_Click()
{
    Busy busy(this);
    frmLoadfile::showFor(FileKind::PropagationPrint);
}

void frmProp2prt2::cmdCls_Click()
{
    // Only the three header fields drawn from a file are cleared; the listener's details stay.
    for (int i = 0; i < 3; ++i)
        txtdat[size_t(i)]->clear();
    m_fileHeld.clear();
    clearPropPage(Picture1->picture());
    // The axis and level lines are not part of the graph: they stay.
    drawFrame();
}

void frmProp2prt2::cmdExit_Click() { unload(); }

FileResult frmProp2prt2::pan2prt2file2ram(const QString &path)
{
    QString why;
    // On a failed read the page and fields are left as they were, and the reason goes back to the
    // caller.
    const std::optional<QStringList> lines = readKindFile(path, filelimits::kPropagation, &why);
    if (!lines)
        return FileResult::failure(why);
    // The drawer returns three header texts, which fill fields 0 to 2.
    const std::array<QString, 3> head = drawPropPage(Picture1->picture(), *lines);
    for (int i = 0; i < 3; ++i)
        txtdat[size_t(i)]->setText(head[size_t(i)]);
    // The page is printed under the name of the file drawn last.
    m_fileHeld = G.filenames[FileKind::PropagationPrint];
    return FileResult::success();
}

QImage frmProp2prt2::pageImage() const
{
    // RGB32 is filled white first, so any part the canvas leaves unpainted comes out white. render
    // draws the canvas with its labels and text fields at the image's origin.
    QImage img(kPageWidth, kPageHeight, QImage::Format_RGB32);
    img.fill(kWhite);
    Picture1->render(&img);
    return img;
}

void frmProp2prt2::cmdPrint_Click()
{
    const QImage page = pageImage();
    const auto paint = [&page](QPainter &painter) {
        // The page at the printer's origin, as large as the paper allows.
        const QRect area = painter.viewport();
        // KeepAspectRatio fits the page inside the viewport: for a 4800x6000 viewport the width is
        // the limit, giving 4800x5411.
        const QSize size = page.size().scaled(area.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRect(QPoint(0, 0), size), page);
        // Returns whether ending the painter succeeded, so a page that could not be finished is
        // reported.
        return painter.end();
    };
    if (alwaysPdf || QPrinterInfo::defaultPrinter().isNull()) {
        const QString path = printPdfPath();
        PdfPrintout pdf(QStringLiteral("Propagation Impression"));
        QPainter painter;
        QString why;
        // The three steps run in order and stop at the first failure. A save that gives no reason
        // gets a message naming the path.
        if (!painter.begin(&pdf.device()) || !paint(painter) || !pdf.save(path, &why)) {
            msgBox(QStringList{QStringLiteral("The page could not be printed."),
                               why.isEmpty() ? QStringLiteral("The file ") + path + QStringLiteral(" could not be written.") : why},
                   MsgIcon::Exclamation, QStringLiteral("Error"));
            return;
        }
        msgBox(QStringList{QStringLiteral("No printer is set up: the page is now"), QStringLiteral("saved to the file ") + path},
               MsgIcon::Information, QStringLiteral("Print"));
        return;
    }
    // The viewport is in device pixels at the printer's high resolution, so the page is scaled up
    // to fill it.
    QPrinter printer(QPrinter::HighResolution);
    QPainter painter;
    if (!painter.begin(&printer)) {
        msgBox(QStringList{QStringLiteral("The page could not be printed."), QStringLiteral("The printer did not accept it.")},
               MsgIcon::Exclamation, QStringLiteral("Error"));
        return;
    }
    // painter.begin has already succeeded here, so a failure now comes from finishing the page.
    if (!paint(painter))
        msgBox(QStringLiteral("The page could not be printed."), MsgIcon::Exclamation, QStringLiteral("Error"));
}

} // namespace tav
