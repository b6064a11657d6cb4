/*
 * Drives a receiver's DSP controls through a clsNRD545 driver on the shared port. There are three
 * mode rows (NR/BC, noise blanker, notch) with level bars, two option groups sent as user
 * definitions 27 and 32, and an Exit button. Form_Load creates the driver, resets the widgets,
 * takes the receiver hold and sets or reads each section in one read run; Form_Unload gives back
 * the hold and drops the driver. Every send checks the driver's answer: a bar or option the
 * receiver did not take goes back through putBackTaken or putBack, and a label changes only when
 * the send succeeds.
 */
#include "panels/jrc/frmAdvancedDSP.h"
#include "core/setupdata.h"

#include "core/comm.h"
#include "core/numtext.h"
#include "drivers/clsNRD545.h"
#include "drivers/receiver.h"
#include "panels/nrd545text.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QScopeGuard>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace tav {

namespace {

// Names are indexed by the mode number sent for each section, and index 0 is Off in all three
// lists.
const QStringList &nrbcNames()
{
    static const QStringList n = {QStringLiteral("Off"), QStringLiteral("NR"), QStringLiteral("BC")};
    return n;
}
const QStringList &nbNames()
{
    static const QStringList n = {QStringLiteral("Off"), QStringLiteral("NB1"), QStringLiteral("NB2")};
    return n;
}
const QStringList &ntNames()
{
    static const QStringList n = {QStringLiteral("Off"), QStringLiteral("N"), QStringLiteral("NT")};
    return n;
}

// Setting values are rounded half to even and clamped to 0 to 255, so 2.5 gives 2, 300 gives 255
// and -4 gives 0.
int clampLevel(float v)
{
    const int64_t r = roundHalfEven(double(v));
    return int(r < 0 ? 0 : (r > 255 ? 255 : r));
}

} // namespace

frmAdvancedDSP::frmAdvancedDSP() : TavForm(windowId)
{
    setWindowTitle(QStringLiteral("Advanced DSP"));
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);

    // NR/BC
    auto *fraNrbc = new QGroupBox(QStringLiteral("NR/BC"), this);
    fraNrbc->setObjectName(QStringLiteral("fraNrbc"));
    auto *g1 = new QGridLayout(fraNrbc);
    for (int i = 0; i < 3; ++i) {
        cmdNrbc[size_t(i)] = makeButton(QStringLiteral("cmdNrbc(%1)").arg(i), nrbcNames()[i], fraNrbc);
        g1->addWidget(cmdNrbc[size_t(i)], 0, i);
        connect(cmdNrbc[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdNrbc_Click(i); });
    }
    lblNrbc = makeValueLabel(QStringLiteral("lblNrbc"), fraNrbc);
    g1->addWidget(lblNrbc, 1, 0, 1, 3);
    // The level bars cover 0 to 255 and the notch bar covers -1023 to 1023, the same ranges
    // readNbLevel and readNotch accept from the receiver.
    vsbNR = makeBar(QStringLiteral("vsbNR"), 0, 255, 1, 5, fraNrbc);
    vsbBC = makeBar(QStringLiteral("vsbBC"), 255, 0, 1, 5, fraNrbc);
    g1->addWidget(vsbNR, 2, 0);
    g1->addWidget(vsbBC, 2, 2);
    lblNR = makeValueLabel(QStringLiteral("lblNR"), fraNrbc);
    lblBC = makeValueLabel(QStringLiteral("lblBC"), fraNrbc);
    g1->addWidget(lblNR, 3, 0);
    g1->addWidget(lblBC, 3, 2);
    cmdDefaultNRBC = makeButton(QStringLiteral("cmdDefaultNRBC"), QStringLiteral("Def"), fraNrbc);
    g1->addWidget(cmdDefaultNRBC, 3, 1);
    row->addWidget(fraNrbc);

    // NB
    auto *fraNB = new QGroupBox(QStringLiteral("NB"), this);
    fraNB->setObjectName(QStringLiteral("fraNB"));
    auto *g2 = new QGridLayout(fraNB);
    for (int i = 0; i < 3; ++i) {
        cmdNB[size_t(i)] = makeButton(QStringLiteral("cmdNB(%1)").arg(i), nbNames()[i], fraNB);
        g2->addWidget(cmdNB[size_t(i)], 0, i);
        connect(cmdNB[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdNB_Click(i); });
    }
    lblNB = makeValueLabel(QStringLiteral("lblNB"), fraNB);
    g2->addWidget(lblNB, 1, 0, 1, 3);
    vsbNB = makeBar(QStringLiteral("vsbNB"), 255, 0, 1, 5, fraNB);
    g2->addWidget(vsbNB, 2, 1);
    lblNB2 = makeValueLabel(QStringLiteral("lblNB2"), fraNB);
    g2->addWidget(lblNB2, 3, 1);
    row->addWidget(fraNB);

    // Notch
    auto *fraNT = new QGroupBox(QStringLiteral("Notch"), this);
    fraNT->setObjectName(QStringLiteral("fraNT"));
    auto *g3 = new QGridLayout(fraNT);
    for (int i = 0; i < 3; ++i) {
        cmdNT[size_t(i)] = makeButton(QStringLiteral("cmdNT(%1)").arg(i), ntNames()[i], fraNT);
        g3->addWidget(cmdNT[size_t(i)], 0, i);
        connect(cmdNT[size_t(i)], &QPushButton::clicked, this, [this, i] { cmdNT_Click(i); });
    }
    lblNT = makeValueLabel(QStringLiteral("lblNT"), fraNT);
    g3->addWidget(lblNT, 1, 0, 1, 3);
    vsbNT = makeBar(QStringLiteral("vsbNT"), 1023, -1023, 1, 16, fraNT);
    g3->addWidget(vsbNT, 2, 1);
    lblNT2 = makeValueLabel(QStringLiteral("lblNT2"), fraNT);
    g3->addWidget(lblNT2, 3, 1);
    row->addWidget(fraNT);

    auto *row2 = new QHBoxLayout;
    outer->addLayout(row2);
    auto *fraHold = new QGroupBox(QStringLiteral("Filter hold of NR"), this);
    fraHold->setObjectName(QStringLiteral("fraHoldofnr"));
    auto *h1 = new QHBoxLayout(fraHold);
    optHoldofnr = new OptionGroup(this);
    optHoldofnr->setObjectName(QStringLiteral("optHoldofnr"));
    h1->addWidget(optHoldofnr->add(0, QStringLiteral("optHoldofnr"), QStringLiteral("On"), fraHold));
    h1->addWidget(optHoldofnr->add(1, QStringLiteral("optHoldofnr"), QStringLiteral("Off"), fraHold));
    row2->addWidget(fraHold);
    auto *fraSlope = new QGroupBox(QStringLiteral("IF filter slope"), this);
    fraSlope->setObjectName(QStringLiteral("fraFilterslope"));
    auto *h2 = new QHBoxLayout(fraSlope);
    optFilterslope = new OptionGroup(this);
    optFilterslope->setObjectName(QStringLiteral("optFilterslope"));
    h2->addWidget(optFilterslope->add(0, QStringLiteral("optFilterslope"), QStringLiteral("Sharp"), fraSlope));
    h2->addWidget(optFilterslope->add(1, QStringLiteral("optFilterslope"), QStringLiteral("Loose"), fraSlope));
    row2->addWidget(fraSlope);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    row2->addWidget(cmdExit);

    connect(cmdDefaultNRBC, &QPushButton::clicked, this, &frmAdvancedDSP::cmdDefaultNRBC_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmAdvancedDSP::cmdExit_Click);
    connect(vsbNR, &QScrollBar::valueChanged, this, &frmAdvancedDSP::vsbNR_Change);
    connect(vsbBC, &QScrollBar::valueChanged, this, &frmAdvancedDSP::vsbBC_Change);
    connect(vsbNB, &QScrollBar::valueChanged, this, &frmAdvancedDSP::vsbNB_Change);
    connect(vsbNT, &QScrollBar::valueChanged, this, &frmAdvancedDSP::vsbNT_Change);
    // A choice the receiver did not take is not shown.
    connect(optHoldofnr, &OptionGroup::clicked, this, [this](int i) {
        // User definitions 27 and 32 go straight to setUserdefs; with no driver loaded, the click
        // stays shown.
        if (NRD545A && !NRD545A->setUserdefs(27, int16_t(i)))
            optHoldofnr->putBack();
    });
    connect(optFilterslope, &OptionGroup::clicked, this, [this](int i) {
        if (NRD545A && !NRD545A->setUserdefs(32, int16_t(i)))
            optFilterslope->putBack();
    });
}

frmAdvancedDSP::~frmAdvancedDSP() = default;

// Defaults come from setup and are clamped to the 0 to 255 bar range.
int frmAdvancedDSP::defaultNR() { return clampLevel(setting(Setting::Nrd545NrDefault)); }
int frmAdvancedDSP::defaultBC() { return clampLevel(setting(Setting::Nrd545BcDefault)); }

void frmAdvancedDSP::Form_Load()
{
    Busy busy(this); // a close meanwhile waits for the opening to finish
    NRD545A = std::make_unique<clsNRD545>(rxPort());
    // Every opening starts from the window as built: no choice shown, the
    // bars at rest, so that what the dialog then sends is the same each time.
    for (VScroll *v : {vsbNR, vsbBC, vsbNB, vsbNT}) {
        // Signals are blocked so the reset sends nothing; keepTaken(0) makes 0 the value that
        // putBackTaken returns to.
        const QSignalBlocker block(v);
        v->setValue(0);
        v->setEnabled(false);
        v->keepTaken(0);
    }
    for (QLabel *l : {lblNrbc, lblNR, lblBC, lblNB, lblNB2, lblNT, lblNT2})
        l->setText(QString());
    for (OptionGroup *g : {optHoldofnr, optFilterslope})
        for (int i = 0; i < g->count(); ++i)
            g->button(i)->setChecked(false);

    m_nbKnown = m_ntKnown = false;
    m_opening = true;
    // The guard clears m_opening on every way out, including the early returns below.
    const auto opened = qScopeGuard([this] { m_opening = false; });

    // The panel's refresh under the hold and the reads below are one run:
    // a receiver that does not answer is told once.
    CommControl::ReadRun run(rxPort());
    Receiver::hold(this, true);

    // NR/BC always opens Off, and the default levels are then sent while both of its bars are
    // still disabled.
    cmdNrbc_Click(0);
    cmdDefaultNRBC_Click();

    // The blanker keeps what the receiver has. A mode or level that does not
    // fit (or no answer at all) is shown as unknown and nothing is sent back.
    const int16_t mode = NRD545A->nb(0);
    const bool modeOk = NRD545A->lastReadOk() && mode >= 0 && mode <= 2;
    lblNB->setText(modeOk ? nbNames()[mode] : QStringLiteral("?"));
    // The driver pointer is checked again after the read: if Form_Unload released it meanwhile,
    // loading stops. A read that merely failed lets loading go on.
    if (!readNbLevel() && !NRD545A)
        return;
    // The mode is sent back only when it is known; with m_opening set, cmdNB_Click does not read
    // the level a second time.
    if (modeOk)
        cmdNB_Click(mode);

    if (!readNotch() && !NRD545A)
        return;
    // The notch always opens Off, which leaves its bar disabled whatever position was read.
    cmdNT_Click(0);
}

bool frmAdvancedDSP::readNbLevel()
{
    if (!NRD545A)
        return false;
    const int16_t level = NRD545A->nb(1);
    // The pointer is checked again after the exchange. m_nbKnown decides whether cmdNB_Click may
    // enable the bar.
    m_nbKnown = NRD545A && NRD545A->lastReadOk() && level >= 0 && level <= 255;
    if (m_nbKnown) {
        vsbNB->setValue(level);
        lblNB2->setText(nrd545::dspLevelText(level));
    } else {
        lblNB2->setText(QStringLiteral("?"));
    }
    return m_nbKnown;
}

bool frmAdvancedDSP::readNotch()
{
    if (!NRD545A)
        return false;
    const int16_t notch = NRD545A->nt(1);
    m_ntKnown = NRD545A && NRD545A->lastReadOk() && notch >= -1023 && notch <= 1023;
    if (m_ntKnown) {
        vsbNT->setValue(notch);
        lblNT2->setText(nrd545::notchText(notch));
    } else {
        lblNT2->setText(QStringLiteral("?"));
    }
    return m_ntKnown;
}

void frmAdvancedDSP::Form_Unload()
{
    // A hold left behind would keep the receiver in remote for good; ending
    // a hold that was already given back does nothing.
    Receiver::hold(this, false);
    NRD545A.reset();
}

// The window never closes directly: cmdExit_Click may ask first and unloads the form itself, and
// its Cancel keeps the window open.
void frmAdvancedDSP::closeEvent(QCloseEvent *ev)
{
    ev->ignore();
    if (isLoadedForm())
        cmdExit_Click();
}

void frmAdvancedDSP::cmdNrbc_Click(int index)
{
    if (!NRD545A || index < 0 || index > 2)
        return;
    if (!NRD545A->setNrbc(0, int16_t(index)))
        return;
    lblNrbc->setText(nrbcNames()[index]);
    // At most one bar is enabled, NR for 1 and BC for 2; a refused mode returns earlier and leaves
    // everything as it was.
    vsbNR->setEnabled(index == 1);
    vsbBC->setEnabled(index == 2);
}

void frmAdvancedDSP::cmdNB_Click(int index)
{
    if (!NRD545A || index < 0 || index > 2)
        return;
    if (!NRD545A->setNb(0, int16_t(index)))
        return;
    lblNB->setText(nbNames()[index]);
    // A level never reported is read before its bar can step from it.
    if (index != 0 && !m_nbKnown && !m_opening) {
        CommControl::ReadRun run(rxPort());
        readNbLevel();
    }
    // The bar stays disabled while the level is unknown, so a failed read leaves nothing to step
    // from.
    vsbNB->setEnabled(index != 0 && m_nbKnown);
}

void frmAdvancedDSP::cmdNT_Click(int index)
{
    if (!NRD545A || index < 0 || index > 2)
        return;
    if (!NRD545A->setNt(0, int16_t(index)))
        return;
    lblNT->setText(ntNames()[index]);
    // Only mode 1 (N) has a notch bar; mode 2 (NT) leaves it disabled.
    if (index == 1 && !m_ntKnown && !m_opening) {
        CommControl::ReadRun run(rxPort());
        readNotch();
    }
    vsbNT->setEnabled(index == 1 && m_ntKnown);
}

void frmAdvancedDSP::cmdDefaultNRBC_Click()
{
    if (!NRD545A)
        return;
    // Both levels go out first; a bar then moved to its level sends it again,
    // as any change of the bar does.
    const int nr = defaultNR(), bc = defaultBC();
    const bool nrTaken = NRD545A->setNrbc(1, int16_t(nr));
    // BC is sent even when NR was refused; the pointer test covers a driver released during the
    // first send.
    const bool bcTaken = NRD545A && NRD545A->setNrbc(2, int16_t(bc));
    if (nrTaken && NRD545A) {
        // setValue fires vsbNR_Change, which sends the level a second time and records it as
        // taken.
        vsbNR->setValue(nr);
        lblNR->setText(nrd545::dspLevelText(nr));
    }
    if (bcTaken && NRD545A) {
        vsbBC->setValue(bc);
        lblBC->setText(nrd545::dspLevelText(bc));
    }
}

// On success, v becomes the bar's taken value; on failure, the bar goes back to the last taken
// value. The result is passed through.
bool frmAdvancedDSP::barTaken(VScroll *bar, int v, bool taken)
{
    if (taken)
        bar->keepTaken(v);
    else
        bar->putBackTaken();
    return taken;
}

void frmAdvancedDSP::vsbNR_Change(int v)
{
    if (!NRD545A)
        return;
    if (barTaken(vsbNR, v, NRD545A->setNrbc(1, int16_t(v))))
        lblNR->setText(nrd545::dspLevelText(v));
}

void frmAdvancedDSP::vsbBC_Change(int v)
{
    if (!NRD545A)
        return;
    if (barTaken(vsbBC, v, NRD545A->setNrbc(2, int16_t(v))))
        lblBC->setText(nrd545::dspLevelText(v));
}

void frmAdvancedDSP::vsbNB_Change(int v)
{
    if (!NRD545A)
        return;
    if (barTaken(vsbNB, v, NRD545A->setNb(1, int16_t(v))))
        lblNB2->setText(nrd545::dspLevelText(v));
}

void frmAdvancedDSP::vsbNT_Change(int v)
{
    if (!NRD545A)
        return;
    if (barTaken(vsbNT, v, NRD545A->setNt(1, int16_t(v))))
        lblNT2->setText(nrd545::notchText(v));
}

void frmAdvancedDSP::cmdExit_Click()
{
    if (!isLoadedForm())
        return;
    const int nr = defaultNR(), bc = defaultBC();
    // The question is asked only when a bar differs from its default, for example an NR bar at 40
    // against a default of 32. Yes sends the defaults without moving the bars, No keeps the
    // current levels, and Cancel keeps the dialog open.
    if (vsbNR->value() != nr || vsbBC->value() != bc) {
        const int answer = msgBox(QStringList{QStringLiteral("    Do you want to bring the "),
                                              QStringLiteral("Noise reduction and Beat canceler"),
                                              QStringLiteral("   level back to its defaults")},
                                  MsgIcon::Question, QStringLiteral("Defaults"), MsgButtons::YesNoCancel);
        if (answer == vbCancel)
            return;
        if (answer == vbYes && NRD545A) {
            NRD545A->setNrbc(1, int16_t(nr));
            NRD545A->setNrbc(2, int16_t(bc));
        }
    }
    // The hold is given back before unload; the repeat call in Form_Unload then does nothing.
    Receiver::hold(this, false);
    unload();
}

} // namespace tav
