/*
 * Lets the user locate the aero list text file, check that it opens, and convert it into a station
 * file that holds either full details or network data only. Form_Load resets the choices and
 * leaves connecting and converting disabled. Locating a file enables the connect options, and a
 * connect that succeeds enables Convert. cmdConvert_Click runs convertAero with hooks that write
 * progress into the two labels and read m_stop, so Stop and the close box can end a run. A
 * finished conversion reports its count and closes the window.
 */
#include "stations/frmConvertAero.h"

#include "core/numtext.h"
#include "core/textfile.h"
#include "stations/conversion.h"
#include "stations/convertwindow.h"
#include "stations/stationstate.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGridLayout>
#include <QVBoxLayout>

namespace tav {

// Builds the frames from top to bottom. Widgets are only created and connected here; Form_Load
// sets which of them are enabled.
frmConvertAero::frmConvertAero() : TavForm(windowId)
{
    setWindowTitle(QStringLiteral("www.aerolist.info"));
    auto *top = new QVBoxLayout(this);
    auto *fraTitle = makeFrame(QStringLiteral("fraTitle"), QString(), this);
    auto *tl = new QVBoxLayout(fraTitle);
    lblTitle = makeLabel(QStringLiteral("lblTitle"), QStringLiteral("Aero Database Conversion"), fraTitle);
    tl->addWidget(lblTitle);
    top->addWidget(fraTitle);

    auto *row = new QGridLayout;
    top->addLayout(row);
    fraLocate = makeFrame(QStringLiteral("fraLocate"), QString(), this);
    auto *ll = new QVBoxLayout(fraLocate);
    cmdLocate = makeButton(QStringLiteral("cmdLocate"), QStringLiteral("Locate aero *.txt file"), fraLocate);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit conversion"), fraLocate);
    ll->addWidget(cmdLocate);
    ll->addWidget(cmdExit);
    row->addWidget(fraLocate, 0, 0);

    fraConnect = makeFrame(QStringLiteral("fraConnect"), QString(), this);
    auto *cl = new QVBoxLayout(fraConnect);
    optDbconnect = new OptionGroup(this);
    cl->addWidget(optDbconnect->add(0, QStringLiteral("optDbconnect"), QStringLiteral("No db connected"), fraConnect));
    cl->addWidget(optDbconnect->add(1, QStringLiteral("optDbconnect"), QStringLiteral("Connect to Aero db"), fraConnect));
    row->addWidget(fraConnect, 0, 1);

    fraCount = makeFrame(QStringLiteral("fraCount"), QString(), this);
    auto *kl = new QVBoxLayout(fraCount);
    optDbtype = new OptionGroup(this);
    kl->addWidget(optDbtype->add(0, QStringLiteral("optDbtype"), QStringLiteral("Include full details"), fraCount));
    kl->addWidget(optDbtype->add(1, QStringLiteral("optDbtype"), QStringLiteral("Network data only"), fraCount));
    row->addWidget(fraCount, 1, 0);

    fraConvert = makeFrame(QStringLiteral("fraConvert"), QString(), this);
    auto *vl = new QGridLayout(fraConvert);
    cmdConvert = makeButton(QStringLiteral("cmdConvert"), QStringLiteral("Convert"), fraConvert);
    cmdStop = makeButton(QStringLiteral("cmdStop"), QStringLiteral("Stop"), fraConvert);
    lblreccounr = makeLabel(QStringLiteral("lblreccounr"), QStringLiteral("Converted records :"), fraConvert);
    lblCount = makeLabel(QStringLiteral("lblCount"), QString(), fraConvert);
    lblCount->setMinimumWidth(60);
    vl->addWidget(cmdConvert, 0, 0);
    vl->addWidget(cmdStop, 0, 1);
    vl->addWidget(lblreccounr, 1, 0);
    vl->addWidget(lblCount, 1, 1);
    row->addWidget(fraConvert, 1, 1);

    fraRecord = makeFrame(QStringLiteral("fraRecord"), QString(), this);
    auto *rl = new QVBoxLayout(fraRecord);
    lblShowrecord = makeLabel(QStringLiteral("lblShowrecord"), QString(), fraRecord);
    lblShowrecord->setTextFormat(Qt::PlainText);
    QFont mono(QStringLiteral("Courier New"));
    mono.setStyleHint(QFont::Monospace);
    // The record label stays at least as wide as 78 'W's in a monospaced font, so showing a record
    // line does not resize the window.
    lblShowrecord->setMinimumWidth(QFontMetrics(mono).horizontalAdvance(QString(78, QLatin1Char('W'))));
    rl->addWidget(lblShowrecord);
    top->addWidget(fraRecord);

    connect(cmdLocate, &QPushButton::clicked, this, &frmConvertAero::cmdLocate_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmConvertAero::cmdExit_Click);
    connect(cmdConvert, &QPushButton::clicked, this, &frmConvertAero::cmdConvert_Click);
    connect(cmdStop, &QPushButton::clicked, this, &frmConvertAero::cmdStop_Click);
    connect(optDbconnect, &OptionGroup::clicked, this, &frmConvertAero::optDbconnect_Click);
}

void frmConvertAero::Form_Load()
{
    stationState().dbfcaller = 2;
    m_stop = false;
    // Brings the connect choice back to option 0. When option 0 is already selected, its handler
    // is called directly; otherwise option 0 is selected.
    if (optDbconnect->selected() == 0)
        optDbconnect_Click(0);
    else
        optDbconnect->select(0);
    optDbtype->select(0);
    // Connecting waits for a located file (databaseLocated), and converting waits for a connect
    // that succeeds.
    fraConnect->setEnabled(false);
    cmdConvert->setEnabled(false);
}

void frmConvertAero::closeEvent(QCloseEvent *ev)
{
    // The base close runs only when stopInsteadOfClose returns false. It is given the converting
    // flag and the stop flag.
    if (!stopInsteadOfClose(ev, m_converting, m_stop))
        TavForm::closeEvent(ev);
}

QString frmConvertAero::sourcePath() const
{
    // The stored directory may lack its trailing slash, so one is added before resolveNoCase looks
    // up the file name. For example, "/data" and "aerolist.txt" are looked up as "/data/" plus
    // that name.
    QString dir = G.filedirs[FileKind::SourceDb];
    if (!dir.endsWith(QLatin1Char('/')))
        dir += QLatin1Char('/');
    return resolveNoCase(dir, G.filenames[FileKind::SourceDb]);
}

void frmConvertAero::databaseLocated(const QString &fileName)
{
    fraConnect->setEnabled(true);
    // Only the expected file name selects Connect at once, in any case (e.g. "AEROLIST.TXT").
    // Selecting it runs the open check in optDbconnect_Click.
    if (fileName.toLower() == QLatin1String("aerolist.txt"))
        optDbconnect->select(1);
}

void frmConvertAero::cmdLocate_Click() { locateConversionSource(optDbconnect); }

void frmConvertAero::optDbconnect_Click(int index)
{
    // Option 0 leaves nothing to convert: Convert is disabled and both labels are cleared.
    if (index == 0) {
        cmdConvert->setEnabled(false);
        lblCount->clear();
        lblShowrecord->clear();
        return;
    }
    // The source is tried at once, so a wrong choice shows here and not as
    // an empty conversion.
    QFile f(sourcePath());
    // Three cases fail the same way: an empty file name, a path that is not a regular file, or a
    // file that cannot be opened for reading. Each shows the error and puts the choice back on
    // option 0.
    if (G.filenames[FileKind::SourceDb].isEmpty() || !QFileInfo(f).isFile() || !f.open(QIODevice::ReadOnly)) {
        msgBox(QStringList{QStringLiteral("Could not connect to database"), QStringLiteral("Check path and/or filename")},
               MsgIcon::Critical, QStringLiteral("Error"));
        optDbconnect->select(0);
        return;
    }
    cmdConvert->setEnabled(true);
    lblShowrecord->setText(QStringLiteral("Aerolist db connected, conversion can be started"));
}

void frmConvertAero::setBusy(bool busy)
{
    for (QWidget *w : std::initializer_list<QWidget *>{cmdConvert, cmdLocate, cmdExit, fraConnect, fraCount})
        w->setEnabled(!busy);
    // Stop stays enabled whether busy is true or false, so a running conversion can always be
    // asked to end.
    cmdStop->setEnabled(true);
}

void frmConvertAero::cmdConvert_Click()
{
    // A click while a conversion runs is ignored. m_converting is set before convertAero and
    // cleared as soon as it returns.
    if (m_converting)
        return;
    Busy busy(this);
    setBusy(true);
    // A Stop pressed while no conversion ran must not end this one at once.
    m_stop = false;
    m_converting = true;
    // Option 1 writes aero2.ftl with network data only; option 0 writes aero.ftl with full
    // details. Both go into the station directory.
    const bool networkOnly = optDbtype->selected() == 1;
    const QString out = resolveNoCase(stationDirectory(true),
                                      networkOnly ? QStringLiteral("aero2.ftl") : QStringLiteral("aero.ftl"));
    const ConversionHooks hooks = conversionWindowHooks(lblCount, lblShowrecord, m_stop);
    const ConversionResult r = convertAero(sourcePath(), networkOnly, out, hooks);
    m_converting = false;
    // On a write failure the window stays open and its controls are enabled again, so the user can
    // try once more.
    if (!r.ok) {
        reportConversionWriteFailure(out, r.error);
        setBusy(false);
        return;
    }
    showConversionCount(lblCount, lblShowrecord, r.count);
    QStringList msg{QStringLiteral("Conversion ready")};
    // After a Stop the lines left are those past the Stop, not past the limit.
    if (r.stopped)
        msg << QStringLiteral("Stopped after ") + counted(r.count, "line") +
                   QStringLiteral(" of the aero list; the station file holds what was converted from them.");
    else if (r.sourceLinesLeftOut >= 0)
        msg << QStringLiteral("The aero list has more lines than can be converted; only its first %1 were read.")
                   .arg(r.sourceLinesLeftOut);
    msgBox(msg, MsgIcon::Information, QStringLiteral("Aerolist database"));
    // A finished or stopped conversion closes the window, so its controls are not enabled again.
    unload();
}

} // namespace tav
