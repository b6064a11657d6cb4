/*
 * Keeps frequencies marked by hand in a RecentList that outlives the window, and shows them in a
 * fixed grid with one numbered row per list slot. Mark adds the panel's frequency text, Cls
 * empties the list, and a click tunes to a row's entry. Scan starts a timer whose ticks each pick
 * the next in-range entry from m_index, tune to it and highlight its row. While the scan runs,
 * Mark, Cls and Exit are disabled, so the list cannot change under it. m_run, built with the
 * scanning flag and stopScan, must begin before a scan and guards each tick together with
 * m_ticking.
 */
#include "lists/frmMarkfreqs.h"
#include "drivers/receiver.h"

#include "core/tickguard.h"
#include "hub/hub.h"
#include "core/globals.h"
#include "core/numtext.h"
#include "core/ui.h"
#include "lists/listwindow.h"
#include "lists/scanpick.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QVBoxLayout>

namespace tav::lists {

namespace {
// The model has one row past the list's size. numberRows and showMarks fill only the first kSize
// rows, and the fixed height shows just those.
constexpr int kGridRows = RecentList::kSize + 1;

// Copies the entries into the QStringList form that the scan helpers take.
QStringList texts(const RecentList &l)
{
    QStringList t;
    for (const QString &e : l.entries())
        t << e;
    return t;
}
} // namespace

frmMarkfreqs::frmMarkfreqs() : TavForm(windowId)
{
    setWindowTitle(QStringLiteral("Marked Freqs"));
    auto *top = new QVBoxLayout(this);
    auto *titles = new TextGridModel(1, 2, this);
    titles->setRow(0, {QStringLiteral(" NR"), QStringLiteral(" FREQUENCY")});
    grdTitles = makeGridView(QStringLiteral("grdTitles"), titles, {400, 1200}, this);
    rows = new TextGridModel(kGridRows, 2, this);
    grdMarkfreqs = makeGridView(QStringLiteral("grdMarkfreqs"), rows, {400, 1200}, this);
    grdMarkfreqs->setSelectionMode(QAbstractItemView::ContiguousSelection);
    for (QTableView *v : {grdTitles, grdMarkfreqs}) {
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // With scroll bars off, the heights fit exactly one title row and kSize list rows plus the top
    // and bottom frames: 20 rows of 30 pixels with a 1-pixel frame give 602.
    const int rh = grdMarkfreqs->verticalHeader()->defaultSectionSize();
    grdTitles->setFixedHeight(rh + 2 * grdTitles->frameWidth());
    grdMarkfreqs->setFixedHeight(RecentList::kSize * rh + 2 * grdMarkfreqs->frameWidth());
    // Both views take the summed column widths, so the titles sit over their columns.
    const int w = grdMarkfreqs->columnWidth(0) + grdMarkfreqs->columnWidth(1) + 2 * grdMarkfreqs->frameWidth();
    grdTitles->setFixedWidth(w);
    grdMarkfreqs->setFixedWidth(w);
    // The title strip takes no focus, so the keyboard stays on the list.
    grdTitles->setFocusPolicy(Qt::NoFocus);
    top->addWidget(grdTitles);
    top->addWidget(grdMarkfreqs);
    auto *cmds = new QHBoxLayout;
    cmdMark = makeButton(QStringLiteral("cmdMark"), QStringLiteral("Mark"), this);
    cmdScan = makeButton(QStringLiteral("cmdScan"), QStringLiteral("Scan"), this);
    cmdCls = makeButton(QStringLiteral("cmdCls"), QStringLiteral("Cls"), this);
    cmdExit = makeButton(QStringLiteral("cmdExit"), QStringLiteral("Exit"), this);
    for (QPushButton *b : {cmdMark, cmdScan, cmdCls, cmdExit})
        cmds->addWidget(b);
    top->addLayout(cmds);

    tmrScan.setObjectName(QStringLiteral("tmrScan"));
    connect(&tmrScan, &QTimer::timeout, this, &frmMarkfreqs::tmrScan_Timer);
    connect(grdMarkfreqs, &QTableView::clicked, this,
            [this](const QModelIndex &i) { grdMarkfreqs_Click(i.row(), i.column()); });
    connect(cmdMark, &QPushButton::clicked, this, &frmMarkfreqs::cmdMark_Click);
    connect(cmdScan, &QPushButton::clicked, this, &frmMarkfreqs::cmdScan_Click);
    connect(cmdCls, &QPushButton::clicked, this, &frmMarkfreqs::cmdCls_Click);
    connect(cmdExit, &QPushButton::clicked, this, &frmMarkfreqs::cmdExit_Click);
}

void frmMarkfreqs::numberRows()
{
    // Blanks every cell, frequencies included, then writes each slot's number in column 0,
    // counting from 0.
    rows->clearAll();
    for (int r = 0; r < RecentList::kSize; ++r)
        rows->setText(r, 0, numSingle(r));
}

void frmMarkfreqs::Form_Load()
{
    // The marks outlive the window: shown again as it opens, so the rows its
    // scan tunes and highlights are the ones the listener sees.
    numberRows();
    showMarks();
}

void frmMarkfreqs::showMarks()
{
    for (int r = 0; r < RecentList::kSize; ++r)
        rows->setText(r, 1, m_marks.at(r));
}

void frmMarkfreqs::Form_Unload()
{
    // The scan ends with the window, which comes back ready to scan again.
    stopScan();
}

void frmMarkfreqs::cmdMark_Click()
{
    const QString text = hub().panelFrequencyText(true);
    // A refused text leaves the list as it was.
    if (!keepableFrequency(text, windowTitle()))
        return;
    m_marks.record(text);
    // Every row is redrawn after a record, not just one.
    showMarks();
}

void frmMarkfreqs::cmdCls_Click()
{
    m_marks.clear();
    // numberRows also blanks the frequency column, so no showMarks call is needed after the list
    // is emptied.
    numberRows();
}

void frmMarkfreqs::grdMarkfreqs_Click(int row, int)
{
    // The spare grid row past kSize, like any other row outside the list, does nothing.
    if (row < 0 || row >= RecentList::kSize)
        return;
    tuneToText(m_marks.at(row));
}

void frmMarkfreqs::cmdExit_Click() { unload(); }

void frmMarkfreqs::stopScan()
{
    // Runs from Stop, from unload and from m_run's stop callback, and always gives back the
    // buttons the scan disabled.
    tmrScan.stop();
    m_scanning = false;
    cmdScan->setText(QStringLiteral("Scan"));
    for (QPushButton *b : {cmdMark, cmdCls, cmdExit})
        b->setEnabled(true);
}

void frmMarkfreqs::cmdScan_Click()
{
    // The marks cannot change while the scan runs, so stopping needs no check.
    if (m_scanning) {
        stopScan();
        return;
    }
    // When m_run refuses to begin, nothing changes.
    if (!m_run.begin())
        return;
    // Fewer than two entries inside the model's kHz range leave nothing to step between.
    if (countInRange(texts(m_marks), goModel().freqMinKHz, goModel().freqMaxKHz) < 2) {
        msgBox(QStringList{QStringLiteral("Not enough valid    "), QStringLiteral("frequencies filled  "),
                           QStringLiteral("in for scanning     ")},
               MsgIcon::Exclamation, QStringLiteral("Error"));
        return;
    }
    m_scanning = true;
    cmdScan->setText(QStringLiteral("Stop"));
    for (QPushButton *b : {cmdMark, cmdCls, cmdExit})
        b->setEnabled(false);
    tmrScan.setInterval(kScanMs);
    tmrScan.start();
}

void frmMarkfreqs::tmrScan_Timer()
{
    // The tuning's wait (or the hub's message) runs the event loop: the next
    // tick does not start inside this one.
    const TickGuard tick(this, m_ticking, m_run);
    // A tick the guard refuses, or one that arrives after a stop, does nothing.
    if (!tick || !m_scanning)
        return;
    // The search starts at m_index, with m_last the frequency tuned last. No pick means this tick
    // tunes nothing.
    const std::optional<int> pick = nextScanIndex(texts(m_marks), m_index, m_last, goModel().freqMinKHz, goModel().freqMaxKHz);
    if (!pick)
        return;
    const double v = numericValue(m_marks.at(*pick));
    hub().Change2FreqA(v);
    // The tuning can run the event loop and the window may unload meanwhile; if so, the highlight
    // and the scan position are left alone.
    if (!isLoadedForm())
        return;
    grdMarkfreqs->selectionModel()->select(
        QItemSelection(rows->index(*pick, 0), rows->index(*pick, 1)), QItemSelectionModel::ClearAndSelect);
    // The next search starts after the pick and wraps around: with 20 slots, a pick of 19
    // continues at 0.
    m_index = (*pick + 1) % RecentList::kSize;
    m_last = v;
}

} // namespace tav::lists
