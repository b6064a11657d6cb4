// The line at the receiver's pace and a receiver that misbehaves: paced writes
// take their wire time, stepping never outruns the line, and every fault the
// emulators can play (silence, garbage, another channel's reply, a hang-up)
// ends a read at once or within its bound, with one message.
#include "hub/app.h"
#include "core/comm.h"
#include "core/delay.h"
#include "core/exchange.h"
#include "hub/frmWelcome.h"
#include "core/globals.h"
#include "core/numtext.h"
#include "drivers/clsAR7030.h"
#include "drivers/clsNRD535.h"
#include "drivers/clsNRD545.h"
#include "drivers/clsRX320.h"
#include "panels/frmAR7030.h"
#include "sim/ar7030.h"
#include "sim/jrcsim.h"
#include "sim/pty.h"
#include "sim/rx320.h"
#include "support/filedialogs.h"
#include "support/hubline.h"
#include "support/testenv.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QTimer>
#include <gtest/gtest.h>
#include <cmath>
#include <sys/resource.h>

using namespace tav;

namespace {

// The reply waits that ran out on their bound so far: a read that met
// silence is one, however long the machine took over it.
qint64 runOut() { return waitCounts().runOut; }

// Process CPU time in milliseconds.
double cpuMs()
{
    rusage u{};
    ::getrusage(RUSAGE_SELF, &u);
    // User and system times come as seconds plus microseconds. For example, 1 s 200000 µs of user
    // time and 0 s 300000 µs of system time give 1000 + 500 = 1500 ms.
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1000.0 + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1000.0;
}

// A port opened on a fresh pty with its own emulator, for tests that drive a driver directly
// rather than through the hub. lost gathers the text of every lineLost signal, so a test can count
// how often a loss was told and read what it said.
template <class Emu>
struct Line {
    tavtest::ScratchDir dir;
    // emu must stay declared before pty, because members are built in declaration order and pty is
    // built from emu.
    Emu emu;
    sim::PtyHarness pty{emu};
    CommControl port;
    QStringList lost;
    explicit Line(const QString &settings)
    {
        // G.datapath and the comports.ini written into it are what tie COM 1 to this Line's pty
        // before open is called.
        G.datapath = dir.path();
        dir.write(QStringLiteral("comports.ini"), pty.slavePath().toLatin1() + "\r\n");
        port.CommPort = 1;
        port.Settings = settings;
        // If open fails, the port's own error text is printed.
        EXPECT_TRUE(port.open()) << port.lastError().toStdString();
        QObject::connect(&port, &CommControl::lineLost, [this](const QString &m) { lost << m; });
    }
};

// Builds a memory record in the layout the drivers write and read back: the channel zero-padded to
// three digits, the frequency to eight, then mode 2, bandwidth 01, attenuator 0, and AGC 3 for the
// 545 or 1 otherwise. For example, record(5, 9650000, false) gives "MEM005 09650000 2 01 0 1 @@@
// @@@ @ ".
QString record(int ch, qint64 hz, bool nrd545)
{
    // Channel, frequency, mode, bandwidth, attenuator, AGC in the memory record layout.
    return QStringLiteral("MEM%1 %2 %3 0%4 %5 %6 @@@ @@@ @ ")
        .arg(ch, 3, 10, QLatin1Char('0'))
        .arg(hz, 8, 10, QLatin1Char('0'))
        .arg(2)
        .arg(1)
        .arg(0)
        .arg(nrd545 ? 3 : 1);
}

} // namespace

// With 8N1 each byte is 10 bits, so 24 bytes at 1200 baud are 240 bits, or 200 ms. The 190 ms
// floor allows for timer granularity, and the 5000 ms ceiling shows that Output does not wait far
// beyond the wire time.
TEST(LinePace, PacedWritesTakeTheirWireTimeAndRepliesComeAtLineSpeed)
{
    Line<sim::Nrd545Emulator> line(QStringLiteral("1200,N,8,1"));
    line.port.setPaced(true);
    EXPECT_EQ(line.port.bitsPerByte(), 10);
    QElapsedTimer t;
    t.start();
    line.port.Output(QByteArray(24, 'A')); // 24 bytes at 1200 baud: 200 ms on the wire
    EXPECT_GE(t.elapsed(), 190);
    EXPECT_EQ(line.port.wireTimeNs(24), 200000000) << "no more than the wire time is modelled";
    EXPECT_LT(t.elapsed(), 5000);
    // Two writes in a row queue behind each other on the line.
    t.restart();
    // Two writes of 12 bytes make 24 bytes in all, so the second write queues behind the first's
    // 100 ms and the pair again takes about 200 ms.
    line.port.Output(QByteArray(12, 'B'));
    line.port.Output(QByteArray(12, 'B'));
    EXPECT_GE(t.elapsed(), 190);

    // A paced receiver answers a status read no sooner than the bytes can cross.
    Line<sim::Nrd535Emulator> jrc(QStringLiteral("4800,N,8,1"));
    // Both ends are paced: the emulator answers at the model's line speed, and the port waits out
    // the wire time of its own writes.
    jrc.pty.setPacedAtModelSpeed();
    jrc.port.setPaced(true);
    clsNRD535 rx(jrc.port);
    const qint64 runOut0 = runOut();
    t.restart();
    rx.Smeter(); // "M" CR out, then the four characters the read waits for: 12.5 ms
    EXPECT_TRUE(rx.lastReadOk());
    // The 12 ms floor is the 60 bits of the six bytes at 4800 baud, less rounding.
    EXPECT_GE(t.elapsed(), 12);
    EXPECT_EQ(runOut(), runOut0) << "the reply ended the wait, not its bound";
}

// Sends 100000 bytes cycling a to z, with nobody reading. The port may keep no more than
// kIdleInputLimit of them, and must keep some.
TEST(LinePace, InputNobodyReadsIsBoundedToTheNewest)
{
    Line<sim::Nrd535Emulator> line(QStringLiteral("4800,N,8,1"));
    QByteArray flood;
    for (int i = 0; i < 100000; ++i)
        flood += char('a' + i % 26);
    line.pty.sendToProgram(flood);
    tavtest::pump(300);
    const int n = line.port.InBufferCount();
    EXPECT_LE(n, CommControl::kIdleInputLimit);
    EXPECT_GT(n, 0);
    // Input hands back what was kept. Since the flood ends with those bytes, the oldest bytes were
    // the ones dropped.
    EXPECT_TRUE(flood.endsWith(line.port.Input())) << "the newest bytes are kept";
}

// Each fault a JRC receiver can play fails the read it meets, within the
// bound, and writes nothing back: the panel shows "?".
TEST(LineFaults, JrcReadsFailOnEveryFaultWithoutHanging)
{
    // The same checks run once for each driver. Both emulators are built on every pass, and the
    // port of the one not under test is closed, so only one port is open.
    for (bool nrd545 : {false, true}) {
        SCOPED_TRACE(nrd545 ? "NRD-545" : "NRD-535");
        Line<sim::Nrd535Emulator> l535(QStringLiteral("4800,N,8,1"));
        Line<sim::Nrd545Emulator> l545(QStringLiteral("4800,N,8,1"));
        if (nrd545)
            l535.port.close();
        else
            l545.port.close();
        CommControl &port = nrd545 ? l545.port : l535.port;
        sim::PtyHarness &pty = nrd545 ? l545.pty : l535.pty;
        // The driver is held as JrcDriver for lastReadOk. The lambdas below cast it to the
        // concrete class for the reads and writes each driver offers.
        std::unique_ptr<JrcDriver> drv = nrd545 ? std::unique_ptr<JrcDriver>(new clsNRD545(port))
                                                : std::unique_ptr<JrcDriver>(new clsNRD535(port));
        auto memory = [&](int ch) {
            return nrd545 ? static_cast<clsNRD545 *>(drv.get())->Memory(int16_t(ch))
                          : static_cast<clsNRD535 *>(drv.get())->Memory(int16_t(ch));
        };
        auto status = [&] {
            return nrd545 ? static_cast<clsNRD545 *>(drv.get())->RxStatus()
                          : static_cast<clsNRD535 *>(drv.get())->RxStatus();
        };
        auto smeter = [&] {
            return nrd545 ? static_cast<clsNRD545 *>(drv.get())->Smeter()
                          : static_cast<clsNRD535 *>(drv.get())->Smeter();
        };
        // Writes a record built by record() into channel ch; only the 545 variant carries AGC 3.
        auto write = [&](int ch, qint64 hz) {
            if (nrd545)
                static_cast<clsNRD545 *>(drv.get())->setMemory(int16_t(ch), record(ch, hz, true));
            else
                static_cast<clsNRD535 *>(drv.get())->setMemory(int16_t(ch), record(ch, hz, false));
        };
        // Channels 4 and 5 are written while the line is normal. The wait makes sure the emulator
        // has stored channel 5 before it is read back.
        write(4, 7100000);
        write(5, 9650000);
        ASSERT_TRUE(tavtest::waitFor([&] {
            return nrd545 ? l545.emu.memory[5].used : l535.emu.memory[5].used;
        }));
        // The read-back must contain the eight-digit frequency field that record() wrote.
        EXPECT_TRUE(memory(5).contains(QStringLiteral("09650000")));
        EXPECT_TRUE(drv->lastReadOk());

        struct Case {
            sim::Fault fault;
            const char *name;
        };
        for (const Case &c : {Case{sim::Fault::WrongChannel, "wrong channel"}, Case{sim::Fault::Garbage, "garbage"},
                              Case{sim::Fault::Silent, "silent"}}) {
            SCOPED_TRACE(c.name);
            pty.setFault(c.fault);
            const qint64 runOut0 = runOut();
            QElapsedTimer t;
            t.start();
            EXPECT_TRUE(memory(5).isEmpty()) << "another channel's or a malformed reply is no record";
            EXPECT_FALSE(drv->lastReadOk());
            // Status and S-meter reads name no channel, so WrongChannel is tried on the memory
            // read only. Under garbage or silence, all three reads must fail.
            if (c.fault != sim::Fault::WrongChannel) {
                EXPECT_TRUE(status().isEmpty());
                EXPECT_FALSE(drv->lastReadOk());
                EXPECT_TRUE(G.rxstatustext.isEmpty());
                // A failed S-meter read returns 0.0, and lastReadOk is what tells it apart from a
                // real zero reading.
                EXPECT_EQ(smeter(), 0.0f);
                EXPECT_FALSE(drv->lastReadOk());
            }
            // Each read may wait out its bound at most once: at most three for the three reads,
            // and at most one for the memory read alone.
            EXPECT_LE(runOut() - runOut0, c.fault != sim::Fault::WrongChannel ? 3 : 1) << "one bound per read at most";
            EXPECT_LT(t.elapsed(), 60000);
            pty.setFault(sim::Fault::None);
            tavtest::pump(50);
            // Bytes the fault left in the input are dropped, so the next case's reads cannot take
            // them as replies.
            port.clearInput();
        }
        EXPECT_TRUE(memory(5).contains(QStringLiteral("09650000")));
        EXPECT_TRUE(drv->lastReadOk()) << "a receiver back to normal reads again";
    }
}

// A line that hangs up in the middle of a command ends the exchange at once,
// says so once, does not spin, and every later operation fails at once.
TEST(LineFaults, HangUpMidCommandEndsTheExchangeAtOnceWithOneMessage)
{
    // The hang-up is timed to land while setAttenuator's exchange is under way, 20 ms into a
    // bracket whose waits are 200 ms.
    Line<sim::Nrd545Emulator> line(QStringLiteral("4800,N,8,1"));
    clsNRD545 rx(line.port);
    G.jrclock = 0;
    // The bracket's waits are 200 ms; the line goes 20 ms into it.
    QTimer::singleShot(20, [&] { line.pty.dropLine(); });
    // runOut0 lets the test see afterwards whether any wait ran all the way to its bound.
    const qint64 runOut0 = runOut();
    QElapsedTimer t;
    t.start();
    rx.setAttenuator(1);
    // The status read after the hang-up must also end at once rather than wait.
    rx.RxStatus();
    EXPECT_FALSE(rx.lastReadOk());
    EXPECT_EQ(runOut(), runOut0) << "no wait on a dead line runs to its bound";
    EXPECT_LT(t.elapsed(), 10000);
    // The loss message is waited for, because it may arrive after the failing calls have returned.
    ASSERT_TRUE(tavtest::waitFor([&] { return !line.lost.isEmpty(); }));
    EXPECT_TRUE(line.port.lost());
    EXPECT_FALSE(line.port.isOpen());
    EXPECT_TRUE(line.lost.first().contains(line.port.deviceName())) << line.lost.first().toStdString();

    // Nothing runs while nobody asks: no retry loop.
    const double cpu0 = cpuMs();
    // Half a second with no requests must cost under 250 ms of CPU, so nothing polls or retries
    // the dead line.
    tavtest::idle(500);
    EXPECT_LT(cpuMs() - cpu0, 250);

    // Counters of slept waits and begun bracket pauses are taken before twenty tunings and twenty
    // memory reads on the dead line. Neither counter may move, every read must give an empty
    // record, and no second loss message may come.
    const WaitCounts waits0 = waitCounts();
    const long long delays0 = delaysBegun();
    for (int i = 0; i < 20; ++i) {
        rx.setFrequencyA(7000 + i);
        EXPECT_TRUE(rx.Memory(int16_t(i)).isEmpty());
    }
    EXPECT_EQ(waitCounts().slept, waits0.slept) << "no waits on a dead line";
    EXPECT_EQ(delaysBegun(), delays0) << "no bracket pauses on a dead line either";
    EXPECT_EQ(line.lost.size(), 1) << "told once";

    // Opened again, the port works once more.
    sim::Nrd545Emulator emu2;
    sim::PtyHarness pty2(emu2);
    line.dir.write(QStringLiteral("comports.ini"), pty2.slavePath().toLatin1() + "\r\n");
    ASSERT_TRUE(line.port.open());
    EXPECT_FALSE(line.port.lost());
    rx.Smeter();
    EXPECT_TRUE(rx.lastReadOk());
}

TEST(LineFaults, Ar7030AndRx320MeetSilenceAndGarbageWithinTheBound)
{
    {
        // Each block builds and tears down its own Line, so the Rx320Emulator part starts on a
        // fresh port and pty.
        Line<sim::AR7030Emulator> line(QStringLiteral("1200,N,8,1"));
        clsAR7030 rx(line.port);
        line.pty.setFault(sim::Fault::Silent);
        qint64 runOut0 = runOut();
        QElapsedTimer t;
        t.start();
        bool answered = true;
        // readbyte sets answered to false when no byte came. Against silence this costs exactly
        // one bound.
        rx.readbyte(&answered);
        EXPECT_FALSE(answered);
        EXPECT_EQ(runOut() - runOut0, 1);
        EXPECT_LT(t.elapsed(), 10000);
        // After the hang-up, the tuning and the read fail without any wait reaching its bound, and
        // the loss is told exactly once.
        line.pty.dropLine();
        runOut0 = runOut();
        t.restart();
        rx.setFrequencyA(7000);
        rx.readbyte(&answered);
        EXPECT_FALSE(answered);
        EXPECT_EQ(runOut(), runOut0) << "a dead line ends the read before its bound";
        EXPECT_LT(t.elapsed(), 5000);
        EXPECT_TRUE(tavtest::waitFor([&] { return line.lost.size() == 1; }));
    }
    {
        Line<sim::Rx320Emulator> line(QStringLiteral("1200,N,8,1"));
        clsRX320 rx(line.port);
        // An S-meter value of 1000 set in the emulator must come out of the driver's conversion as
        // about 9.67.
        line.emu.setSmeterReading(1000);
        bool answered = false;
        EXPECT_NEAR(rx.Smeter(&answered), 9.67, 0.01);
        EXPECT_TRUE(answered);
        line.pty.setFault(sim::Fault::Garbage);
        // Garbage returns 0 and marks the read unanswered, so the caller can tell it apart from a
        // real low reading.
        EXPECT_EQ(rx.Smeter(&answered), 0.0f);
        EXPECT_FALSE(answered) << "\"????\" is no S-meter reply";
        // Silence costs one bound for the single S-meter read.
        line.pty.setFault(sim::Fault::Silent);
        const qint64 runOut0 = runOut();
        QElapsedTimer t;
        t.start();
        rx.Smeter(&answered);
        EXPECT_FALSE(answered);
        EXPECT_EQ(runOut() - runOut0, 1);
        EXPECT_LT(t.elapsed(), 10000);
    }
}

// ---- the panels ----

namespace {

// A welcome window with the frmAR7030 panel's emulator on COM 1. ScriptedDialogs puts every
// message box into DialogScript::shown, which the tests search and count.
struct PanelOnLine : ::testing::Test {
    tavtest::ScratchDir dir;
    tavtest::ScriptedDialogs dialogs;
    sim::AR7030Emulator emu;
    sim::PtyHarness pty{emu};

    void SetUp() override
    {
        // ASSERT_TRUE in SetUp skips the test body when the pty could not be made.
        ASSERT_TRUE(pty.ok());
        tavtest::openHub(dir, pty, 1);
        // Set-up entries are pinned to fixed values, so each test starts from the same
        // configuration.
        G.setupdata[1] = 1;
        G.setupdata[8] = 0;
        G.setupdata[14] = 1, G.setupdata[15] = 2, G.setupdata[16] = 3, G.setupdata[17] = 4;
        // Boxes shown by earlier tests must not count here.
        DialogScript::shown.clear();
        // The receiver starts at 7100000 Hz, which the panel shows as 7100.00 once it answers.
        emu.dial(7100000);
    }
    void TearDown() override
    {
        tavtest::closeHub(tav::WindowId::frmAR7030);
    }
    // Presses Go on the welcome window and returns the frmAR7030 panel if one exists, or null.
    frmAR7030 *go()
    {
        frmWelcome::instance()->imgGo_Click();
        return Windows::existing<frmAR7030>();
    }
    // Returns the text of every recorded box that contains part, in the order the boxes were
    // shown.
    QStringList messages(const QString &part) const
    {
        QStringList out;
        for (const ShownBox &b : DialogScript::shown)
            if (b.text.contains(part))
                out << b.text;
        return out;
    }
    void update(frmAR7030 *p)
    {
        // Finds the Update menu action by object name. If it is missing, ASSERT_TRUE leaves only
        // this helper.
        QAction *a = p->findChild<QAction *>(QStringLiteral("mnuUpdate"));
        ASSERT_TRUE(a);
        a->trigger();
    }
};

} // namespace

// The line is silent from the start, so every read in the panel's load meets no answer.
TEST_F(PanelOnLine, SilentReceiverEndsEachLoadAndUpdateAfterItsFirstUnansweredReadAndSaysSoOnce)
{
    pty.setOff(true);
    qint64 runOut0 = runOut();
    QElapsedTimer t;
    t.start();
    frmAR7030 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    // The load gives up after its first unanswered read, so exactly one wait runs to its bound,
    // however many reads the load holds.
    EXPECT_EQ(runOut() - runOut0, 1) << "one read's bound, not one per read";
    EXPECT_LT(t.elapsed(), 30000);
    ASSERT_TRUE(tavtest::waitFor([&] { return !messages(QStringLiteral("does not answer")).isEmpty(); }));
    const QStringList told = messages(QStringLiteral("does not answer"));
    ASSERT_EQ(told.size(), 1);
    // The message names the port both as COM 1 and by the pty's device path.
    EXPECT_TRUE(told.first().contains(QStringLiteral("COM 1"))) << told.first().toStdString();
    EXPECT_TRUE(told.first().contains(pty.slavePath())) << told.first().toStdString();
    // A value that could not be read is shown as a question mark.
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("?"));

    runOut0 = runOut();
    t.restart();
    update(p);
    // Update also stops at its first unanswered read, which costs exactly one more bound.
    EXPECT_EQ(runOut() - runOut0, 1);
    EXPECT_LT(t.elapsed(), 20000);
    tavtest::pump(50);
    // A second silence in a row is not told again.
    EXPECT_EQ(messages(QStringLiteral("does not answer")).size(), 1) << "said once while it stays silent";

    // Back on the air, then silent again: said again.
    pty.setOff(false);
    // An answered Update in between ends the silent spell, so the next silence is told again. This
    // panel shows two decimals.
    update(p);
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("7100.00"));
    pty.setOff(true);
    update(p);
    EXPECT_TRUE(tavtest::waitFor([&] { return messages(QStringLiteral("does not answer")).size() == 2; }));
}

// The line drops while the panel is open; the boxes from Go were cleared first.
TEST_F(PanelOnLine, LostLineIsToldOnceAndThePanelClosesAtOnce)
{
    frmAR7030 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    DialogScript::shown.clear();
    pty.dropLine();
    qint64 runOut0 = runOut();
    QElapsedTimer t;
    t.start();
    // Two Updates on the dropped line must neither wait nor raise a second message.
    update(p);
    update(p);
    EXPECT_EQ(runOut(), runOut0) << "no read on a lost line waits its bound";
    EXPECT_LT(t.elapsed(), 10000);
    ASSERT_TRUE(tavtest::waitFor([&] { return !messages(QStringLiteral("was lost")).isEmpty(); }));
    tavtest::pump(100);
    // The loss message is the only box; the failed reads are not also told as silence.
    EXPECT_EQ(DialogScript::shown.size(), 1) << "one message, and no silence message besides";
    const double cpu0 = cpuMs();
    tavtest::idle(300);
    // 300 ms of idle time must cost under 150 ms of CPU.
    EXPECT_LT(cpuMs() - cpu0, 150) << "a lost line does not spin";
    runOut0 = runOut();
    const long long delays0 = delaysBegun();
    t.restart();
    // Closing on the lost line must neither wait for a reply nor begin a pause, as the two
    // counters show.
    p->cmdClose->click();
    EXPECT_FALSE(p->isLoadedForm());
    EXPECT_EQ(runOut(), runOut0);
    EXPECT_EQ(delaysBegun(), delays0) << "closing on a lost line pauses for nothing";
    EXPECT_LT(t.elapsed(), 10000);
}

// Both the emulator and the port are paced, so the line rather than the panel's step timer limits
// how often stepping can tune.
TEST_F(PanelOnLine, SteppingNeverOutrunsThePacedLineAndStopsWithinOneStep)
{
    pty.setPacedAtModelSpeed();
    frmAR7030 *p = go();
    ASSERT_TRUE(p && p->isLoadedForm());
    frmWelcome::instance()->Comm1.setPaced(true);
    // A step of 1, entered in the step box.
    p->cmbFreqstep->setEditText(QStringLiteral("1"));
    tavtest::pump(300);
    // Bytes sent while the panel opened are cleared, so the count below covers only the stepping.
    pty.clearReceived();

    QElapsedTimer t;
    t.start();
    // The first click starts continuous stepping. The same click 1.5 s later, sent while the line
    // is busy, acts as Stop.
    p->cmdMovefreq_Click();
    // The Stop button, pressed while the line is busy.
    QTimer::singleShot(1500, p, [p] { p->cmdMovefreq_Click(); });
    ASSERT_TRUE(tavtest::waitFor([&] { return p->movefreqon == 0; }, 5000));
    const double seconds = t.elapsed() / 1000.0;
    // A tuning is 11 bytes: 91.7 ms at 1200 baud.
    const int tunings = int(pty.received().count(char(0x21)));
    // 1200 baud divided by 10 bits per byte and 11 bytes per tuning gives about 10.9 tunings a
    // second at most.
    const double lineLimit = 1200.0 / 10 / 11;
    EXPECT_GE(tunings, 3);
    // For example, over 1.6 s, ceil(1.6 × 10.9) = 18, and one more as slack gives 19 tunings
    // allowed.
    EXPECT_LE(tunings, int(std::ceil(seconds * lineLimit)) + 1) << tunings << " in " << seconds << " s";

    // Whatever was under way when Stop came has reached the receiver, and
    // nothing more follows.
    tavtest::pump(400);
    const double panel = numericValue(p->txtFrequencyA->text());
    // After 400 ms for whatever was under way, the receiver's frequency in kHz must lie within one
    // step of 1, plus 0.01 for rounding, of what the panel shows.
    EXPECT_NEAR(emu.tunedFrequencyHz() / 1000, panel, 1.0 + 0.01);
    const QByteArray before = pty.received();
    tavtest::pump(300);
    // Another 300 ms must add no byte, so no step was left queued behind Stop.
    EXPECT_EQ(pty.received(), before) << "the receiver stops tuning at once";
}

#ifdef RXSIM_PATH
// Only built when the simulator's path is given. Runs the simulator program with --help and checks
// that the text names each global option, each fault word, each model and some commands of each
// model.
TEST(Rxsim, HelpListsEveryModelsCommandsAndTheFaults)
{
    QProcess p;
    p.start(QStringLiteral(RXSIM_PATH), {QStringLiteral("--help")});
    ASSERT_TRUE(p.waitForFinished(10000));
    const QString help = QString::fromLocal8Bit(p.readAllStandardOutput());
    for (const char *part : {"--fast", "silent", "garbage", "wrongchannel", "hangup", "ar7030:", "clock SECONDS",
                             "nrd535:", "nrd545:", "rtty TEXT", "rttyburst TEXT", "rx320:", "cwpitch HZ", "firmware TEXT"})
        EXPECT_TRUE(help.contains(QLatin1String(part))) << part << "\n" << help.toStdString();
    // --help must also end the program with exit code 0.
    EXPECT_EQ(p.exitCode(), 0);
}
#endif

// control accepts the simulator's fault words and sets the emulator's fault to match; "normal"
// clears it again.
TEST(Rxsim, FaultCommandsOnStandardInputReachTheReceiver)
{
    sim::Nrd545Emulator emu;
    sim::PtyHarness pty(emu);
    const QList<QPair<QString, sim::Fault>> cases{{"silent", sim::Fault::Silent},
                                                  {"garbage", sim::Fault::Garbage},
                                                  {"wrongchannel", sim::Fault::WrongChannel},
                                                  {"normal", sim::Fault::None}};
    for (const auto &c : cases) {
        EXPECT_TRUE(pty.control(c.first)) << c.first.toStdString();
        EXPECT_EQ(emu.fault, c.second) << c.first.toStdString();
    }
    // A model's own command such as dial is not accepted here: control returns false for it.
    EXPECT_FALSE(pty.control(QStringLiteral("dial 7000000"))) << "the model's own commands are the model's";
    // hangup is accepted and drops the pty's line.
    EXPECT_TRUE(pty.control(QStringLiteral("hangup")));
    EXPECT_TRUE(pty.lineDropped());
}

// The NRD-545 panel against a receiver that answers garbage or nothing: every
// field it cannot read shows "?", and nothing read is written back.
#include "support/nrd545rig.h"

using tavtest::Nrd545Rig;

// The rig's go() opens the nrd545 panel. cmdLock(1) is pressed, so the full updates below run with
// the lock on.
TEST_F(Nrd545Rig, GarbageOrSilenceShowsUnknownValuesAndWritesNothingBack)
{
    tav::frmNRD545 *p = go();
    ASSERT_TRUE(p);
    p->findChild<QPushButton *>(QStringLiteral("cmdLock(1)"))->click();
    for (sim::Fault f : {sim::Fault::Garbage, sim::Fault::Silent}) {
        SCOPED_TRACE(f == sim::Fault::Garbage ? "garbage" : "silent");
        pty->setFault(f);
        // clearSent starts a new record of what went to the receiver, so the check below covers
        // this update alone.
        clearSent();
        p->RxUpdatefull();
        EXPECT_EQ(p->lblMode->text(), QStringLiteral("?"));
        EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("?"));
        EXPECT_EQ(p->lblVolume->text(), QStringLiteral("?"));
        EXPECT_EQ(p->lblIfgain->text(), QStringLiteral("?"));
        // The volume slider stays at 100 rather than moving to a value that was never read.
        EXPECT_EQ(p->vsbVolume->value(), 100);
        const QString out = sent();
        // None of these setting commands may appear: a value from a failed read is never written
        // back.
        for (const char *write : {"JJ0", "HH0", "LL0", "KK0", "W0", "P+", "P-", "NN0"})
            EXPECT_FALSE(out.contains(QLatin1String(write))) << write << " in " << out.toStdString();
        pty->setFault(sim::Fault::None);
        // With the fault cleared, the same full update reads the mode again.
        p->RxUpdatefull();
        EXPECT_EQ(p->lblMode->text(), QStringLiteral("USB"));
    }
}

// ---- every receiver panel when its line fails ----

#include "core/settings.h"
#include "memories/frmMemman.h"
#include "panels/frmPanel.h"
#include "support/memrig.h"
#include "hub/hub.h"
#include "lists/frmLast20.h"
#include "lists/frmOwn.h"
#include "lists/frmMarkfreqs.h"
#include "lists/frmScratchpad.h"
#include "timers/frmRxTimer.h"

#include <QAbstractSlider>
#include <QApplication>
#include <QMouseEvent>
#include <QWheelEvent>

#include <QAction>
#include <QRegularExpression>
#include <QTest>

namespace {

// One test instance per model number. The casts in these tests pair 1 with frmAR7030, 2 with
// clsNRD535, 3 with Rx320Emulator and 4 with clsNRD545. Each instance gets its own emulator, pty,
// scratch folder and scripted dialogs.
struct PanelLine : ::testing::TestWithParam<int> {
    tavtest::ScratchDir dir;
    tavtest::ScriptedDialogs dialogs;
    std::unique_ptr<sim::Emulator> emu;
    std::unique_ptr<sim::PtyHarness> pty;

    void SetUp() override
    {
        // The emulator is made by name and tuned to 9650000 Hz before the pty opens, so the
        // panel's first reads find that frequency.
        emu = sim::createEmulator(QLatin1String(tavtest::emulatorName(GetParam())));
        ASSERT_TRUE(emu);
        emu->control(QStringLiteral("dial 9650000"));
        pty = std::make_unique<sim::PtyHarness>(*emu);
        ASSERT_TRUE(pty->ok());
        tavtest::openHub(dir, *pty, GetParam(), true);
        // Set-up entries 1 to 31 go back to their defaults, and then 1 and 8 are pinned, so no
        // earlier test's values carry over.
        for (int k = 1; k <= 31; ++k)
            G.setupdata[size_t(k)] = setupDefault(k);
        G.setupdata[1] = 1;
        G.setupdata[8] = 0;
    }
    void TearDown() override { tavtest::closeHub(*panelWindow(GetParam()), true); }
    // Presses Go and returns the model's panel only if it loaded, else null. Boxes raised while it
    // opened are dropped, so each test counts only its own.
    frmPanel *go()
    {
        frmWelcome::instance()->imgGo_Click();
        auto *p = Windows::existing<frmPanel>(*panelWindow(GetParam()));
        tavtest::pump(50);
        DialogScript::shown.clear();
        return p && p->isLoadedForm() ? p : nullptr;
    }
    static QStringList messages(const QString &part)
    {
        QStringList out;
        for (const ShownBox &b : DialogScript::shown)
            if (b.text.contains(part))
                out << b.text;
        return out;
    }
    // The one message of a loss, and what tools say afterwards.
    QString lostText() const
    {
        // The exact wording of the loss message, with the pty's device path filled in; tests
        // compare it whole.
        return QStringLiteral("The line to the receiver on COM 1 (%1) was lost.\n"
                              "To connect again, close the panel and press Go.")
            .arg(pty->slavePath());
    }
    QString closedText() const
    {
        // What any later action that needs the line says; only its first sentence differs from
        // lostText.
        return QStringLiteral("The line to the receiver on COM 1 (%1) is closed since it was lost.\n"
                              "To connect again, close the panel and press Go.")
            .arg(pty->slavePath());
    }
};

// Empty subclasses let the same fixture be instantiated with other model lists: 2 and 4 for
// JrcPanelLine, and 1 and 4 for MemoryPanelLine.
struct JrcPanelLine : PanelLine {};
struct MemoryPanelLine : PanelLine {};

// Names each test instance after its emulator rather than its index.
std::string modelName(const ::testing::TestParamInfo<int> &info) { return tavtest::emulatorName(info.param); }

} // namespace

// Continuous stepping on a line that hangs up ends with the one message
// about the loss, which says how to connect again; the box stays where the
// last step left it and nothing spins.
TEST_P(PanelLine, HangUpEndsContinuousSteppingWithOneMessage)
{
    // Continuous stepping by 1. The wait for a changed box makes sure stepping is running before
    // the line drops.
    frmPanel *p = go();
    ASSERT_TRUE(p);
    p->cmbFreqstep->setEditText(QStringLiteral("1"));
    const QString start = p->txtFrequencyA->text();
    p->cmdMovefreq->click();
    ASSERT_TRUE(tavtest::waitFor([&] { return p->txtFrequencyA->text() != start; }));
    pty->dropLine();
    ASSERT_TRUE(tavtest::waitFor([&] { return !messages(QStringLiteral("was lost")).isEmpty(); }));
    // Stepping ends by itself: within a second the button is back to GO and movefreqon is 0.
    EXPECT_TRUE(tavtest::waitFor([&] { return p->cmdMovefreq->text() == QLatin1String("GO"); }, 1000));
    EXPECT_EQ(p->movefreqon, 0);
    const QString stopped = p->txtFrequencyA->text();
    const double cpu0 = cpuMs();
    tavtest::idle(300);
    EXPECT_EQ(p->txtFrequencyA->text(), stopped) << "no steps after the loss";
    // 300 ms of idle time costs under 150 ms of CPU, so nothing keeps trying the lost line.
    EXPECT_LT(cpuMs() - cpu0, 150);
    ASSERT_EQ(DialogScript::shown.size(), 1);
    // The only box is the loss message, word for word.
    EXPECT_EQ(DialogScript::shown.first().text, lostText());
}

namespace {

// Everything a panel shows: texts, values, colours and which controls are on.
QStringList shownOn(QWidget *w)
{
    // A snapshot of a window. For each label, line edit, button and slider it records the object
    // name, the text or value, whether a button is checked, the button and text colours, and "
    // off" when the widget is disabled. Other widget kinds are skipped, so two snapshots of the
    // same window compare entry by entry in findChildren order.
    QStringList out;
    for (QWidget *c : w->findChildren<QWidget *>()) {
        QString v;
        if (auto *l = qobject_cast<QLabel *>(c))
            v = l->text();
        else if (auto *e = qobject_cast<QLineEdit *>(c))
            v = e->text();
        else if (auto *b = qobject_cast<QAbstractButton *>(c))
            v = b->text() + (b->isChecked() ? QStringLiteral(" checked") : QString());
        else if (auto *s = qobject_cast<QAbstractSlider *>(c))
            v = QString::number(s->value());
        else
            continue;
        out << c->objectName() + QLatin1Char('=') + v + QLatin1Char(' ') + c->palette().color(QPalette::Button).name() +
                   c->palette().color(QPalette::WindowText).name() +
                   (c->isEnabled() ? QString() : QStringLiteral(" off"));
    }
    return out;
}

// Clicks the centre of a cell's rectangle on the view's viewport, because visualRect gives
// viewport coordinates.
void clickRow(QTableView *v, int row, int column)
{
    const QRect r = v->visualRect(v->model()->index(row, column));
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, r.center());
}

} // namespace

// After the line is lost nothing that would send changes what is shown, as
// if the receiver had taken it: the panel's controls, its keys and wheel, a
// marked frequency's row, a last-20 row. The first says once that the line
// is closed; nothing reaches the line.
TEST_P(PanelLine, AfterALossNoControlChangesWhatIsShownAndTheClosedLineIsToldOnce)
{
    // A factory for the last-20 window; the assert below expects that window to be loaded once the
    // panel is open.
    Windows::registerFactory(WindowId::frmLast20, [] { return new lists::frmLast20; });
    frmPanel *p = go();
    ASSERT_TRUE(p);
    auto *l20 = Windows::existing<lists::frmLast20>();
    ASSERT_TRUE(l20 && l20->isLoadedForm());
    auto *marks = Windows::get<lists::frmMarkfreqs>(WindowId::frmMarkfreqs);
    auto *pad = Windows::get<lists::frmScratchpad>(WindowId::frmScratchpad);
    marks->showModeless();
    pad->showModeless();
    // Two tunings, each marked. They fill the marks grid and the last-20 list, so the row clicks
    // below have rows to hit; row 1 of the last-20 list holds the 6070 tuning.
    for (double f : {6070.0, 7200.0}) {
        hub().Change2FreqA(f);
        marks->cmdMark->click();
    }
    ASSERT_TRUE(l20->shown(1).startsWith(QLatin1String("6070")));
    l20->showModeless();
    // After the drop and its message, the boxes are cleared and the bytes received so far are
    // kept. From here on, nothing may reach the line and only one box may appear.
    pty->dropLine();
    ASSERT_TRUE(tavtest::waitFor([&] { return !messages(QStringLiteral("was lost")).isEmpty(); }));
    tavtest::pump(50);
    DialogScript::shown.clear();
    const QByteArray sent = pty->received();

    using Use = std::function<void()>;
    // Makes an action that clicks a panel button by object name. A missing button fails that
    // action alone.
    auto press = [p](const QString &name) -> Use {
        return [p, name] {
            auto *b = p->findChild<QAbstractButton *>(name);
            ASSERT_TRUE(b) << name.toStdString();
            QTest::mouseClick(b, Qt::LeftButton);
        };
    };
    auto key = [p](Qt::Key k, Qt::KeyboardModifiers m = {}) -> Use {
        // To the panel: a key its map does not take types nothing there.
        return [p, k, m] { QTest::keyClick(p, k, m); };
    };
    // Every way a listener could ask for a change, each named for the trace: step buttons, the
    // step spinner, keypad and typed frequencies, the interval label, keys, scroll bars, the
    // wheel, Mute, and rows in the marks and last-20 lists.
    QList<QPair<QString, Use>> controls{
        {"<", press("cmdfreqstep(0)")},
        {">", press("cmdfreqstep(1)")},
        {"spin up", [p] { QTest::mouseClick(p->spnFreqstep->upButton(), Qt::LeftButton); }},
        {"spin down", [p] { QTest::mouseClick(p->spnFreqstep->downButton(), Qt::LeftButton); }},
        {"keypad Enter", [=] { for (const char *b : {"cmd0to9(9)", "cmd0to9(5)", "cmd0to9(6)", "cmd0to9(0)", "cmdEnterfreq"}) press(b)(); }},
        {"typed Enter", [p] {
             // Types 9000 into the frequency box after a double click, then enters it with Return.
             QTest::mouseDClick(p->txtFrequencyA, Qt::LeftButton);
             QTest::keyClicks(p->txtFrequencyA, QStringLiteral("9000"));
             QTest::keyClick(p->txtFrequencyA, Qt::Key_Return);
         }},
        {"i 5", [p] { QTest::mouseClick(p->lblInt5, Qt::LeftButton); }},
        {"Up", key(Qt::Key_Up)},
        {"Ctrl+Down", key(Qt::Key_Down, Qt::ControlModifier)},
        {"Shift+A", key(Qt::Key_A, Qt::ShiftModifier)},
        {"Shift+C", key(Qt::Key_C, Qt::ShiftModifier)},
        {"Shift+F1", key(Qt::Key_F1, Qt::ShiftModifier)},
        {"Shift+=", key(Qt::Key_Equal, Qt::ShiftModifier)},
        {"Alt+-", key(Qt::Key_Minus, Qt::AltModifier)},
        {"bars", [p] {
             // Pages every enabled scroll bar in the model's area up once.
             for (QScrollBar *bar : p->modelArea()->findChildren<QScrollBar *>())
                 if (bar->isEnabled())
                     bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
         }},
        {"wheel", [p] {
             // A mouse move over the frequency box arms the wheel, as wheelarmed confirms; the
             // wheel event then turns one notch of 120 units and goes to the panel.
             QMouseEvent move(QEvent::MouseMove, p->txtFrequencyA->rect().center(), p->txtFrequencyA->mapToGlobal(p->txtFrequencyA->rect().center()),
                              Qt::NoButton, Qt::NoButton, Qt::NoModifier);
             QApplication::sendEvent(p->txtFrequencyA, &move);
             ASSERT_TRUE(p->wheelarmed);
             QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                               Qt::NoScrollPhase, false);
             QApplication::sendEvent(p, &wheel);
         }},
        {"Mute", [p] {
             // Only panels that have a mute label offer this action.
             if (auto *mute = p->findChild<QLabel *>(QStringLiteral("lblMute")))
                 QTest::mouseClick(mute, Qt::LeftButton);
         }},
        {"marked frequency row", [=] { clickRow(marks->grdMarkfreqs, 1, 1); }},
        {"last-20 row", [=] { clickRow(l20->grdLast20, 1, 1); }},
    };
    // Every setting button of the model's panel.
    for (QAbstractButton *b : p->modelArea()->findChildren<QAbstractButton *>())
        for (const char *kind : {"cmdMode(", "cmdEcss(", "cmdBandwidth(", "cmdBwrange(", "cmdBwgroup(", "cmdAgcspeed(",
                                 "cmdAttenuator(", "cmdNoiseblanker(", "cmdPowerOnOff", "cmdLock("})
            if (b->objectName().startsWith(QLatin1String(kind)) && b->isEnabled())
                controls.append({b->objectName(), press(b->objectName())});
    // The model's dialogs opened after the loss, and every choice in them.
    auto dialog = [](WindowId id) -> Use {
        // Opens the dialog modelessly and takes a snapshot. It then clicks every enabled button
        // except those inside a SpinButton, Exit and OK, and pages every enabled scroll bar. The
        // snapshot must be unchanged before the dialog is unloaded.
        return [id] {
            TavForm *d = Windows::get(id);
            ASSERT_TRUE(d);
            d->showModeless();
            tavtest::pump(20);
            const QStringList opened = shownOn(d);
            for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
                if (b->isEnabled() && !qobject_cast<SpinButton *>(b->parentWidget()) &&
                    b->objectName() != QLatin1String("cmdExit") && b->objectName() != QLatin1String("cmdOK"))
                    QTest::mouseClick(b, Qt::LeftButton);
            for (QScrollBar *bar : d->findChildren<QScrollBar *>())
                if (bar->isEnabled())
                    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
            tavtest::pump(20);
            EXPECT_EQ(shownOn(d), opened);
            d->unload();
        };
    };
    // Model 4 adds its DSP and user-settings dialogs, and model 2 its user-settings dialog.
    if (GetParam() == 4) {
        controls.append({"DSP dialog", dialog(WindowId::frmAdvancedDSP)});
        controls.append({"user settings", dialog(WindowId::frmUserdefs545)});
    }
    if (GetParam() == 2)
        controls.append({"user settings", dialog(WindowId::frmUserdefs)});
    // At least 25 actions, so a list that lost its buttons cannot pass by testing little.
    EXPECT_GE(controls.size(), 25);

    // Everything the listener can see: the panel, the scratch pad's frequency and all twenty
    // last-20 rows.
    const auto shown = [&] {
        QStringList all = shownOn(p) << pad->txtFrequencyA->text();
        for (int r = 0; r < 20; ++r)
            all << l20->shown(r);
        return all;
    };
    const QStringList before = shown();
    // After each action and 20 ms of events, nothing shown may differ from the snapshot taken
    // after the loss.
    for (const auto &[name, use] : controls) {
        SCOPED_TRACE(name.toStdString());
        use();
        tavtest::pump(20);
        EXPECT_EQ(shown(), before);
    }
    // Not one byte reached the line after the loss.
    EXPECT_EQ(pty->received(), sent);
    ASSERT_EQ(DialogScript::shown.size(), 1) << "told once that the line is closed";
    EXPECT_EQ(DialogScript::shown.first().text, closedText());
}

INSTANTIATE_TEST_SUITE_P(EveryPanel, PanelLine, ::testing::Values(1, 2, 3, 4), modelName);

// A garbled reply is told as silence is, once while it lasts; from the "?"
// it leaves, no way of stepping tunes the receiver.
TEST_P(JrcPanelLine, GarbledReplyIsToldAsAWrongAnswerAndNoStepLeavesTheUnknownFrequency)
{
    // The panel starts at the emulator's 9650000 Hz, shown with three decimals.
    frmPanel *p = go();
    ASSERT_TRUE(p);
    ASSERT_EQ(p->txtFrequencyA->text(), QStringLiteral("9650.000"));
    QAction *update = p->findChild<QAction *>(QStringLiteral("mnuUpdate"));
    ASSERT_TRUE(update);
    pty->setFault(sim::Fault::Garbage);
    // A garbled status reply leaves the box at "?" and is told as a wrong answer, in the message
    // tested below.
    update->trigger();
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("?"));
    ASSERT_TRUE(tavtest::waitFor([&] { return !messages(QStringLiteral("answered wrongly")).isEmpty(); }));
    EXPECT_EQ(messages(QStringLiteral("answered wrongly")).first(),
              QStringLiteral("The receiver on COM 1 (%1) answered wrongly.").arg(pty->slavePath()));
    update->trigger();
    tavtest::pump(50);
    EXPECT_EQ(DialogScript::shown.size(), 1) << "said once while the replies stay garbled";

    // The receiver takes tunings still; the panel does not know where it is.
    pty->clearReceived();
    // Every way of stepping from "?": both step buttons, the step spinner, the Down key and
    // continuous stepping.
    p->cmdfreqstep[1]->click();
    p->cmdfreqstep[0]->click();
    p->spnFreqstep->upButton()->click();
    QTest::keyClick(p->txtFrequencyA, Qt::Key_Down);
    p->cmdMovefreq->click();
    EXPECT_TRUE(tavtest::waitFor([&] { return p->cmdMovefreq->text() == QLatin1String("GO"); }, 1000))
        << "continuous stepping from an unknown frequency ends at once";
    tavtest::pump(100);
    // The test reads an F in the sent bytes as a tuning, so none may appear, and the emulator
    // stays at 9650000 Hz.
    EXPECT_FALSE(QString::fromLatin1(pty->received()).contains(QLatin1Char('F'))) << "no tuning was sent";
    EXPECT_EQ(emu->tunedFrequencyHz(), 9650000.0);
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("?"));
    EXPECT_EQ(DialogScript::shown.size(), 1);

    // Answered again, the panel knows the frequency and steps from it.
    pty->setFault(sim::Fault::None);
    // An answered Update brings the frequency back. One step up then moves the receiver from
    // 9650000 Hz to 9655000 Hz.
    update->trigger();
    EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("9650.000"));
    p->cmdfreqstep[1]->click();
    EXPECT_TRUE(tavtest::waitFor([&] { return emu->tunedFrequencyHz() == 9655000.0; }));
}

INSTANTIATE_TEST_SUITE_P(Jrc, JrcPanelLine, ::testing::Values(2, 4), modelName);

// A fetch that loses the line midway gives the one message about the loss,
// its own, which says how far it came; a tool used afterwards says that the
// line is closed, not that the receiver did not answer.
TEST_P(MemoryPanelLine, AfterALostLineToolsSayTheLineIsClosed)
{
    // Models 1 and 4, whose panels open Memory Management from their menu.
    frmPanel *p = go();
    ASSERT_TRUE(p);
    QAction *memman = p->findChild<QAction *>(QStringLiteral("mnuMemman"));
    ASSERT_TRUE(memman);
    memman->trigger();
    auto *mm = Windows::existing<frmMemman>();
    ASSERT_TRUE(mm && mm->isLoadedForm());
    int commands = 0;
    // Counts the commands the emulator logs and drops the line at the thirtieth, midway through a
    // fetch of cells up to 80.
    emu->log = [&](const QString &) {
        if (++commands == 30)
            pty->dropLine();
    };
    mm->txtTo->setText(QStringLiteral("80"));
    // Yes to the question the Fetch asks before it starts.
    dialogs.answer(vbYes);
    mm->cmdFetch->click();
    ASSERT_TRUE(tavtest::waitFor([&] { return !messages(QStringLiteral("was lost")).isEmpty(); }));
    tavtest::pump(100);
    // Two boxes: that question, and the Fetch's own message about the loss. The panel's general
    // loss message is not added.
    ASSERT_EQ(DialogScript::shown.size(), 2) << "the question and the loss";
    EXPECT_EQ(DialogScript::shown.last().title, QStringLiteral("Fetch Rx error"));
    EXPECT_TRUE(DialogScript::shown.last().text.startsWith(QStringLiteral("The line was lost\nwhen memory cell ")));
    // section with index 1 is the second line alone, the advice on how to connect again, and the
    // Fetch's message must end with it.
    EXPECT_TRUE(DialogScript::shown.last().text.endsWith(lostText().section(QLatin1Char('\n'), 1)));
    // Only panels that have a lock label.
    if (auto *lock = p->findChild<QLabel *>(QStringLiteral("lblLock"))) {
        EXPECT_EQ(lock->text(), QStringLiteral("Off")) << "the Fetch's hold is gone; the user never locked";
    }

    DialogScript::shown.clear();
    // A second Fetch on the closed line asks the same question, then shows the closed-line text
    // under the Fetch's own title.
    dialogs.answer(vbYes);
    mm->cmdFetch->click();
    tavtest::pump(100);
    ASSERT_EQ(DialogScript::shown.size(), 2);
    EXPECT_EQ(DialogScript::shown.last().title, QStringLiteral("Fetch Rx error"));
    EXPECT_EQ(DialogScript::shown.last().text, closedText());
}

INSTANTIATE_TEST_SUITE_P(WithMemories, MemoryPanelLine, ::testing::Values(1, 4), modelName);

// ---- every scan and a timer program when the line is lost ----

#include "core/clock.h"
#include "core/filekinds.h"
#include "core/textfile.h"
#include "lists/frmMarkfreqs.h"
#include "lists/frmScratchpad.h"
#include "memories/memimage.h"
#include "scans/frmScanband.h"
#include "scans/frmScanlist.h"
#include "scans/frmScanpairs.h"
#include "stations/ftlrecord.h"
#include "stations/stationlist.h"
#include "timers/frmRxTimer.h"

namespace {
// Adds file(): it writes the lines into the folder for kind, makes that the current file name and
// runs the reader, so the window for that kind loads them.
struct ScanLine : PanelLine {
    void file(FileKind kind, const QString &name, const QStringList &lines, StationDb db = StationDb::None)
    {
        ensureDir(G.filedirs[kind]);
        ASSERT_TRUE(writeTextLines(G.filedirs[kind] + name, lines));
        G.filenames[kind] = name;
        ASSERT_TRUE(runReader(kind, db)) << name.toStdString();
    }
};
// A station list line for freq, with hours 0000-2400 and station "Station", built and passed
// through ftl::held.
QString ilgLine(const char *freq)
{
    ftl::Fields f;
    f.freq = QLatin1String(freq), f.utc = "0000-2400", f.station = "Station";
    return ftl::held(ftl::build(f));
}
} // namespace

// Each scan, running, and a timer program waiting for its start end at the
// loss of the line: a tick that comes while the panel's message about the
// loss is up ends its scan instead of tuning, that message is the only one,
// and Start (or Continue) afterwards says once that the line is closed and
// starts nothing.
TEST_P(ScanLine, EveryScanAndATimerProgramEndAtALossAndStartNoMore)
{
    frmPanel *p = go();
    ASSERT_TRUE(p);
    buildFileDirs();
    const auto click = [](QAbstractButton *b) { QTest::mouseClick(b, Qt::LeftButton); };
    auto *list = Windows::get<frmScanlist>();
    list->load();
    list->txtFreqlist[0]->setText("6000");
    list->txtFreqlist[1]->setText("7000");
    auto *pairs = Windows::get<frmScanpairs>();
    pairs->load();
    file(FileKind::ScanPairs, "SFP_T.TXT", {"5000,6000, 1,a", "5100,6100, 1,b"});
    auto *band = Windows::get<frmScanband>();
    band->load();
    for (int i = 0; i < 4; ++i)
        band->txtInput[size_t(i)]->setText(QStringList{"7000", "7100", "1", "60"}[i]);
    auto *ilg = Windows::get<frmIlg2rx>();
    ilg->showModeless();
    file(FileKind::StationList, "ILGSDATA.ftl", {ilgLine("05990.00"), ilgLine("09420.00")}, StationDb::Ilg);
    auto *aero = Windows::get<frmAero2rx>();
    aero->showModeless();
    file(FileKind::StationList, "aero.ftl", {"08000.00 USB      A", "06000.00 USB      B"}, StationDb::Aero);
    auto *pad = Windows::get<lists::frmScratchpad>();
    pad->showModeless();
    // A scratch pad row carrying 9560 and 6070.
    file(FileKind::Scratchpad, "FSP_ROW.TXT", {"a,9560,6070,,,,,,,"});
    auto *marks = Windows::get<lists::frmMarkfreqs>();
    marks->showModeless();
    // Two marks, each taken from the panel's frequency box.
    for (const char *f : {"9560.000", "6070.000"}) {
        p->txtFrequencyA->setText(QLatin1String(f));
        click(marks->cmdMark);
    }
    // The clock is fixed at 12:50, so a timer program at hour 23 is still waiting for its start
    // when the line drops.
    Clock::set(QDateTime(QDate(2002, 8, 15), QTime(12, 50)));
    auto *timer = Windows::get<frmRxTimer>();
    timer->showModeless();
    timer->editor.hour = 23, timer->editor.duration = 10;
    timer->editor.setFrequencyKHz(6095);
    // Fixes the editor's program (hour 23, duration 10, 6095 kHz) into timer row 1.
    click(timer->rows[1].cmdFixClr[0]);

    // What each run needs: its Start button, the button that starts it again after a stop, whether
    // it is running, and its timer slot, which the test calls directly instead of waiting for the
    // timer.
    struct Run {
        const char *name;
        QAbstractButton *start, *again; // Start, and what starts the run after a stop
        std::function<bool()> running;
        std::function<void()> tick;
    };
    // The list and pair scans resume with Continue; every other run starts again with the same
    // button.
    std::vector<Run> runs{
        {"list", list->cmdStart, list->cmdContinue, [&] { return list->scanning(); }, [&] { list->tmrScanlist_Timer(); }},
        {"pairs", pairs->cmdStart, pairs->cmdContinue, [&] { return pairs->scanning(); }, [&] { pairs->tmrScanpairs_Timer(); }},
        {"band", band->cmdStart, band->cmdStart, [&] { return band->sweeping(); }, [&] { band->tmrScanband_Timer(); }},
        {"ILG", ilg->cmdScan, ilg->cmdScan, [&] { return ilg->scanning(); }, [&] { ilg->tmrScan_Timer(); }},
        {"aero", aero->cmdScan, aero->cmdScan, [&] { return aero->scanning(); }, [&] { aero->tmrScan_Timer(); }},
        {"scratch pad", pad->cmdScan[0], pad->cmdScan[0], [&] { return pad->scanning(); }, [&] { pad->tmrScan_Timer(); }},
        {"marks", marks->cmdScan, marks->cmdScan, [&] { return marks->scanning(); }, [&] { marks->tmrScan_Timer(); }},
        {"timer", timer->cmdTimerOnoff[1], timer->cmdTimerOnoff[1], [&] { return timer->armed(); },
         [&] { timer->tmrTestprog_Timer(); }},
    };
    // Only models that offer memory transfers get a memory scan, over cells 10 and 11 set to
    // 6000000 and 7000000 Hz.
    if (goModel().offersTransfers()) {
        auto *mm = Windows::get<frmMemman>();
        mm->showModeless();
        for (int k = 0; k < 2; ++k)
            memState().image.setRecord(10 + k, QStringLiteral("MEM%1 %2 2 01 0 1 @@@ @@@ @")
                                                   .arg(cellText(10 + k), memFrequencyField(6e6 + k * 1e6)));
        mm->memcmdenabler(true);
        mm->txtFrom->setText("10");
        mm->txtTo->setText("11");
        runs.push_back({"memories", mm->cmdScanrun, mm->cmdScanrun, [mm] { return mm->tmrScan.isActive(); },
                        [mm] { mm->tmrScan_Timer(); }});
    }
    // Each run is started and ticked once, and must be running before the line drops.
    for (const Run &r : runs) {
        click(r.start);
        r.tick();
        EXPECT_TRUE(r.running()) << r.name;
    }
    // The only box so far is the timer's "switched on" reminder, so every scan started without
    // complaint.
    ASSERT_TRUE(DialogScript::shown.size() == 1 && DialogScript::shown.first().text.contains("switched on"))
        << "only the timer's reminder: every scan ran";
    DialogScript::shown.clear();

    // The windows' timers fire under the panel's message, as under a real box.
    QStringList runningUnderTheBox;
    // Runs once while the panel's loss message is up. It clears itself first, so boxes raised by
    // the ticks do not run it again. Every run is ticked; a run still going, or a changed
    // frequency box, would mean a tick went on after the loss.
    DialogScript::whileShown = [&] {
        DialogScript::whileShown = {};
        const QString dial = p->txtFrequencyA->text();
        for (const Run &r : runs) {
            r.tick();
            if (r.running())
                runningUnderTheBox << QLatin1String(r.name);
        }
        EXPECT_EQ(p->txtFrequencyA->text(), dial) << "no tick tuned";
    };
    pty->dropLine();
    ASSERT_TRUE(tavtest::waitFor([&] { return !messages(QStringLiteral("was lost")).isEmpty(); }));
    tavtest::pump(100);
    // No run was still going after its tick under the box.
    EXPECT_EQ(runningUnderTheBox, QStringList());
    ASSERT_EQ(DialogScript::shown.size(), 1) << "the panel's message alone";
    EXPECT_EQ(DialogScript::shown.first().text, lostText());
    // After the loss each run has stopped, and its start button stays enabled. Pressing it must
    // start nothing and say once that the line is closed.
    for (const Run &r : runs) {
        SCOPED_TRACE(r.name);
        EXPECT_FALSE(r.running());
        DialogScript::shown.clear();
        ASSERT_TRUE(r.again->isEnabled());
        click(r.again);
        tavtest::pump(20);
        EXPECT_FALSE(r.running());
        ASSERT_EQ(DialogScript::shown.size(), 1);
        EXPECT_EQ(DialogScript::shown.first().text, closedText());
    }
    // The fixed clock is released for the tests that follow.
    Clock::clear();
}

// Models 1 and 3.
INSTANTIATE_TEST_SUITE_P(Ar7030AndRx320, ScanLine, ::testing::Values(1, 3), modelName);

// ---- reads without an answer, and read-backs, write nothing ----

namespace {

// Records what reached the receiver as a setting, so that each row can show a read without an
// answer wrote nothing back.
struct ReadBackLine : PanelLine {
    // The emulator's log lines since begin().
    QStringList log;
    // What reached the receiver as a setting since begin(): AR7030 memory
    // writes by address, JRC setting commands.
    QStringList writes() const
    {
        // Pending bytes get 50 ms to land first. JrcEmulator keeps its own list of setting
        // commands. For other models, each logged line holding ":=" is cut to the part after
        // "write ", such as "page 0 0x01d := 0x05".
        tavtest::pump(50);
        if (auto *j = dynamic_cast<sim::JrcEmulator *>(emu.get()))
            return j->settingCommands;
        return log.filter(QLatin1String(":=")).replaceInStrings(QRegularExpression(QStringLiteral("^.*write ")), QString());
    }
    void begin()
    {
        // Starts a new record: after pending bytes land, the log, the JrcEmulator setting commands
        // and the boxes are all cleared.
        tavtest::pump(50);
        log.clear();
        emu->log = [this](const QString &l) { log << l; };
        if (auto *j = dynamic_cast<sim::JrcEmulator *>(emu.get()))
            j->settingCommands.clear();
        DialogScript::shown.clear();
    }
    static void trigger(frmPanel *p, const char *entry) { p->findChild<QAction *>(QLatin1String(entry))->trigger(); }
    static QString text(frmPanel *p, const char *label) { return p->findChild<QLabel *>(QLatin1String(label))->text(); }
    // Valid only where the emulator is the AR7030 one, that is for model 1.
    sim::AR7030Emulator &ar() const { return static_cast<sim::AR7030Emulator &>(*emu); }
    // The panel closed and opened again while the receiver is silent (or
    // garbles its answers); it answers again afterwards.
    frmAR7030 *silentGo(frmPanel *&p, sim::Fault fault = sim::Fault::Silent)
    {
        if (auto *mm = Windows::existing<frmMemman>()) // its fetched cells would ask first
            mm->unload();
        p->cmdClose->click();
        EXPECT_FALSE(p->isLoadedForm());
        // The fault holds only while go() loads the panel. Afterwards the receiver answers again,
        // and a new record begins.
        pty->setFault(fault);
        p = go();
        pty->setFault(sim::Fault::None);
        begin();
        return static_cast<frmAR7030 *>(p);
    }
    // The line output as the receiver holds it: the AR7030's left line byte,
    // the RX-320's line attenuation.
    int lineOut() const
    {
        tavtest::pump(50);
        if (auto *r = dynamic_cast<sim::Rx320Emulator *>(emu.get()))
            return r->lineLevel();
        return ar().byteAt(0, 0x23);
    }
    // The volume and line level bytes as the receiver holds them.
    QList<int> levels() const
    {
        tavtest::pump(50);
        return {ar().byteAt(0, 0x1e), ar().byteAt(0, 0x23), ar().byteAt(0, 0x24)};
    }
    // Mute silences what the receiver plays and the unmute puts its bytes back.
    QStringList muteAndBack(frmPanel *p)
    {
        auto *a = static_cast<frmAR7030 *>(p);
        // Known values are put into all three bytes first, so the unmute can be checked against
        // them.
        for (auto [at, b] : {std::pair{0x1e, 40}, {0x23, 45}, {0x24, 50}})
            ar().setByte(0, at, uint8_t(b));
        const QList<int> held = levels();
        QTest::mouseClick(a->lblMute, Qt::LeftButton);
        // Mute writes 0x0f and 0x1b twice; unmuting must put back the bytes held before.
        EXPECT_EQ(levels(), (QList<int>{0x0f, 0x1b, 0x1b})) << "volume and line levels 0";
        EXPECT_EQ(a->lblMute->palette().color(QPalette::WindowText), vbColor(kRed));
        QTest::mouseClick(a->lblMute, Qt::LeftButton);
        EXPECT_EQ(levels(), held);
        // The six writes this costs: three to mute and three to unmute.
        return {"page 0 0x01e", "page 0 0x023", "page 0 0x024", "page 0 0x01e", "page 0 0x023", "page 0 0x024"};
    }
};

// A recall of cell 3 (CW, shift byte 128, BFO byte 140: bar steps beyond the
// bars' ends) writes each of these once.
const QStringList kRecall = {"page 0 0x01a", "page 0 0x01b", "page 0 0x01c", "page 0 0x01d := 0x05",
                             "page 0 0x034 := 0x02", "page 0 0x035 := 0x80", "page 0 0x036 := 0x8c"};

} // namespace

// A read that got no answer shows "?" or leaves the panel as it was and is
// never written back; showing what the receiver holds sends nothing, so a
// memory recall and a memory scan tick send the recall and nothing more.
TEST_P(ReadBackLine, ReadsWithoutAnAnswerWriteNothing)
{
    using Act = std::function<QStringList(ReadBackLine &, frmPanel *&)>; // gives the writes allowed
    // One row: the models it runs on, its name, whether the receiver is silent during it, and its
    // action, which returns the writes it may cause. Rows run in order on one panel, so a row can
    // build on what an earlier row left, such as the Memory Management window.
    const struct Row {
        QList<int> models;
        const char *what;
        bool silent;
        Act act;
    } rows[] = {
        {{1}, "Go", true, [](ReadBackLine &t, frmPanel *&p) {
             // The firmware version is cleared before the silent Go; a later answered Update must
             // find 14.
             G.ar7030fw = 0;
             p = t.go();
             for (const char *l : {"lblIfgain", "lblSquelch", "lblPassbandshift", "lblMode"})
                 EXPECT_EQ(text(p, l), QStringLiteral("?")) << l;
             return QStringList{"page 0 0x023", "page 0 0x024"}; // the set-up's line levels
         }},
        {{2, 4}, "Lock On", true, [](ReadBackLine &t, frmPanel *&p) {
             // Off, then on. The lock's reads meet silence, which is told once, and the sliders
             // those reads would have set stay disabled.
             QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("cmdLock(0)")), Qt::LeftButton);
             QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("cmdLock(1)")), Qt::LeftButton);
             tavtest::pump(50);
             EXPECT_EQ(messages(QStringLiteral("does not answer")).size(), 1);
             for (VScroll *bar : p->findChildren<VScroll *>())
                 EXPECT_FALSE(bar->isEnabled()) << bar->objectName().toStdString() << " was never read";
             return t.GetParam() == 2 ? QStringList{"J1199"} : QStringList{"MM21", "J1999", "MM21"};
         }},
        {{2, 4}, "slider keys and arrows, answered again", false, [](ReadBackLine &t, frmPanel *&p) {
             // What the receiver holds; the sliders are still where they were built.
             if (auto *j = dynamic_cast<sim::Nrd545Emulator *>(t.emu.get()))
                 j->volume = 45, j->passbandShift = 20, j->bandwidthControl = 10;
             // The emulator now holds new values while the sliders keep their built positions. The
             // slider keys must act on what the receiver holds and must not type into the box.
             const QString box = p->txtFrequencyA->text();
             if (t.GetParam() == 4) // volume: the NRD-535 has no Alt keys
                 QTest::keyClick(p->txtFrequencyA, Qt::Key_Plus, Qt::AltModifier);
             QTest::keyClick(p->txtFrequencyA, Qt::Key_Plus, Qt::ShiftModifier);
             QTest::keyClick(p->txtFrequencyA, Qt::Key_ParenRight, Qt::ShiftModifier);
             QTest::keyClick(p->txtFrequencyA, Qt::Key_F3, Qt::ControlModifier);
             EXPECT_EQ(p->txtFrequencyA->text(), box) << "a slider key types nothing";
             auto *squelch = p->findChild<VScroll *>(QStringLiteral("vsbSquelch"));
             if (squelch) // never read: it cannot be moved
                 QTest::mouseClick(squelch, Qt::LeftButton, {}, QPoint(squelch->width() / 2, 4));
             // The NRD-535 cannot be asked: its keys wait for a refresh that
             // sets the sliders. The NRD-545's read first and step from it.
             return t.GetParam() == 2 ? QStringList{}
                                      : QStringList{"JJ060", "JJ060", "P+030", "P+030", "P+000", "P+000", "W020", "W020"};
         }},
        {{1, 2, 4}, "Update", true, [](ReadBackLine &t, frmPanel *&p) {
             trigger(p, "mnuUpdate");
             EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("?"));
             auto *l20 = Windows::existing<lists::frmLast20>();
             EXPECT_TRUE(l20 && l20->isLoadedForm());
             for (int r = 0; l20 && r < 20; ++r)
                 EXPECT_NE(l20->shown(r), QStringLiteral("?")) << "an unknown frequency is no tuning to keep";
             EXPECT_EQ(text(p, "lblMode"), QStringLiteral("?"));
             // The JRC status read's own commands: the state into the working channel.
             return t.GetParam() == 2 ? QStringList{"J1199"}
                  : t.GetParam() == 4 ? QStringList{"MM21", "J1999", "MM21"} : QStringList{};
         }},
        {{1, 2, 4}, "Mark and To Scratchpad from the unread panel", true, [](ReadBackLine &, frmPanel *&p) {
             EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("?"));
             auto *marks = Windows::get<lists::frmMarkfreqs>(WindowId::frmMarkfreqs);
             auto *pad = Windows::get<lists::frmScratchpad>(WindowId::frmScratchpad);
             marks->showModeless();
             pad->showModeless();
             // Mark and To Scratchpad pressed while the box shows "?": each refuses with its own
             // message and stores nothing.
             QTest::mouseClick(marks->cmdMark, Qt::LeftButton);
             QTest::mouseClick(pad->cmdRx2sp, Qt::LeftButton);
             EXPECT_EQ(marks->grdMarkfreqs->model()->index(0, 1).data().toString(), QString()) << "no mark of \"?\"";
             EXPECT_EQ(pad->cell(0, 0), QString());
             EXPECT_EQ(messages(QStringLiteral("The panel shows no frequency (\"?\").")).size(), 2) << "each says why";
             marks->unload();
             pad->unload();
             return QStringList{};
         }},
        {{1}, "a line level, then Update once it answers", false, [](ReadBackLine &t, frmPanel *&p) {
             auto *a = static_cast<frmAR7030 *>(p);
             QTest::mouseClick(a->vsbLineR, Qt::LeftButton, {}, QPoint(a->vsbLineR->width() / 2, 4)); // its upper arrow
             const auto &ar = static_cast<sim::AR7030Emulator &>(*t.emu);
             tavtest::pump(50);
             // The byte the listener just set, which the following Update must leave as it is.
             const uint8_t set = ar.byteAt(0, 0x24);
             trigger(p, "mnuUpdate"); // fills in what the silent load could not read
             EXPECT_EQ(a->cmdBandwidth[0]->isEnabled() ? a->cmdBandwidth[0]->text() : QString(), QStringLiteral("2.4"));
             EXPECT_EQ(a->cmdPowerOnOff->palette().color(QPalette::Window), vbColor(0xFF00));
             // The answered Update also learns the firmware version that the silent Go left at 0.
             EXPECT_EQ(G.ar7030fw, 14);
             EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("9650.00"));
             // ... and sends the set-up's line levels the silent load could not,
             // but not over the one the listener set since: that one counts as sent.
             for (const char *at : {"page 0 0x023", "page 0 0x024"})
                 EXPECT_EQ(t.writes().filter(QLatin1String(at)).size(), 1) << at;
             EXPECT_EQ(ar.byteAt(0, 0x24), set);
             return QStringList{"page 0 0x023", "page 0 0x024"};
         }},
        {{1}, "Mute", true, [](ReadBackLine &, frmPanel *&p) {
             auto *a = static_cast<frmAR7030 *>(p);
             // Mute under silence leaves the volume and the label as they were, and the silence is
             // told once.
             const int volume = a->vsbVolume->value();
             QTest::mouseClick(a->lblMute, Qt::LeftButton);
             EXPECT_EQ(a->vsbVolume->value(), volume) << "a volume the receiver did not take";
             EXPECT_EQ(a->lblMute->palette().color(QPalette::WindowText), vbColor(kGreen)) << "nothing was muted";
             tavtest::pump(50);
             EXPECT_EQ(messages(QStringLiteral("does not answer")).size(), 1);
             return QStringList{};
         }},
        {{1}, "a level bar", true, [](ReadBackLine &, frmPanel *&p) {
             // The level's byte shares its upper bits with other settings:
             // unread, they are not guessed into a write.
             p->findChild<QScrollBar *>(QStringLiteral("vsbVolume"))->triggerAction(QAbstractSlider::SliderPageStepAdd);
             return QStringList{};
         }},
        {{1, 3}, "Firmware version", true, [](ReadBackLine &, frmPanel *&p) {
             // Asked of a silent receiver, the firmware menu gives exactly one box with this text.
             trigger(p, "mnuFirmware");
             EXPECT_EQ(DialogScript::shown.size(), 1);
             EXPECT_EQ(DialogScript::shown.value(0).text, QStringLiteral("The receiver does not answer."));
             return QStringList{};
         }},
        {{1}, "Set R2M", false, [](ReadBackLine &t, frmPanel *&p) {
             trigger(p, "mnuMemman");
             auto *mm = Windows::existing<frmMemman>();
             // Channel 3 is stored with shift byte 128 and BFO byte 140, the values kRecall
             // describes.
             static_cast<sim::AR7030Emulator &>(*t.emu).storeChannel(3, 3634530, 5, 2, true, 128, 140);
             mm->txtTo->setText(QStringLiteral("3"));
             t.dialogs.answer(vbYes);
             QTest::mouseClick(mm->cmdFetch, Qt::LeftButton);
             // Row 3 of the fetched grid is selected; begin() then starts a fresh record, so only
             // the recall's writes are counted.
             clickRow(mm->grdMemman, 3, 1);
             t.begin();
             QTest::mouseClick(mm->cmdSetrx2mem, Qt::LeftButton);
             EXPECT_EQ(text(p, "lblPassbandshift"), QStringLiteral("-4.2k"));
             return kRecall;
         }},
        {{1}, "memory scan tick", false, [](ReadBackLine &t, frmPanel *&p) {
             for (const char *l : {"lblPassbandshift", "lblBeatfreqosc"}) // both bars to 0 first
                 QTest::mouseClick(p->findChild<QLabel *>(QLatin1String(l)), Qt::LeftButton);
             auto *mm = Windows::existing<frmMemman>();
             mm->txtFrom->setText(QStringLiteral("3"));
             QTest::mouseClick(mm->cmdScanrun, Qt::LeftButton);
             // The scan's own timer is stopped, so the single tick below is the only one.
             mm->tmrScan.stop();
             t.begin();
             mm->tmrScan_Timer();
             QTest::mouseClick(mm->cmdScanstop, Qt::LeftButton);
             // A scan tick on cell 3 must cost exactly the same seven writes as the recall in the
             // row before.
             return kRecall;
         }},
        {{1}, "level bars and Pwr", true, [](ReadBackLine &, frmPanel *&p) {
             // The first unanswered read since the scan's answers: each bar
             // goes back to what its label says, and the silence is told once.
             auto *a = static_cast<frmAR7030 *>(p);
             // Each bar's upper arrow is clicked under silence; the bar must go back to the value
             // its label shows.
             for (auto [bar, label] : {std::pair{a->vsbVolume, a->lblVolume}, {a->vsbBass, a->lblBass}, {a->vsbLineL, a->lblLineL}}) {
                 QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 4)); // its upper arrow
                 EXPECT_EQ(bar->value(), int(numericValue(label->text()))) << bar->objectName().toStdString();
             }
             // The power switch toggles what it read: unread, it sends no guess.
             const QColor power = a->cmdPowerOnOff->palette().color(QPalette::Window);
             QTest::mouseClick(a->cmdPowerOnOff, Qt::LeftButton);
             EXPECT_EQ(a->cmdPowerOnOff->palette().color(QPalette::Window), power);
             tavtest::pump(50);
             EXPECT_EQ(messages(QStringLiteral("does not answer")).size(), 1);
             return QStringList{};
         }},
        {{1}, "timer line output", true, [](ReadBackLine &, frmPanel *&p) {
             const QString level = text(p, "lblLineL");
             setting(Setting::Ar7030LineLevelL) = 40; // what the line output goes on at
             auto *timer = Windows::get<frmRxTimer>();
             timer->load(); // switches the line output off
             // Switching the line output on under silence neither changes the level label nor
             // swaps the timer's buttons.
             QTest::mouseClick(timer->cmdLineoutOnoff[1], Qt::LeftButton);
             EXPECT_EQ(text(p, "lblLineL"), level) << "the panel shows only a level the receiver took";
             EXPECT_FALSE(timer->cmdLineoutOnoff[1]->isHidden()) << "nor does the timer's button swap";
             EXPECT_TRUE(timer->cmdLineoutOnoff[0]->isHidden());
             timer->unload();
             tavtest::pump(50);
             EXPECT_EQ(DialogScript::shown.size(), 1) << "the timer's own words, once";
             return QStringList{};
         }},
        {{1}, "Mute after an unanswered update", true, [](ReadBackLine &t, frmPanel *&p) {
             // An unanswered Update leaves the line level at "?". The receiver then answers again
             // for the mute and unmute.
             trigger(p, "mnuUpdate");
             EXPECT_EQ(text(p, "lblLineL"), QStringLiteral("?"));
             t.pty->setFault(sim::Fault::None);
             return t.muteAndBack(p);
         }},
        {{1}, "Mute after a silent load", true, [](ReadBackLine &t, frmPanel *&p) {
             t.silentGo(p);
             return t.muteAndBack(p);
         }},
        {{1}, "steps and a label click after a silent load", true, [](ReadBackLine &t, frmPanel *&p) {
             // After the silent load, eight bytes are given values the panel never read. Five
             // bars, two keys and the treble label then each act once from those values.
             auto *a = t.silentGo(p);
             for (auto [at, b] : {std::pair{0x18, 37}, {0x33, 30}, {0x35, 30}, {0x36, 30}, {0x23, 45}, {0x1e, 40},
                                  {0x21, 18}, {0x22, 9}})
                 t.ar().setByte(0, at, uint8_t(b));
             for (QScrollBar *bar : {a->vsbIfgain, a->vsbSquelch, a->vsbBeatfreqosc, a->vsbLineL, a->vsbBass})
                 QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() / 2, 4)); // its upper arrow
             QTest::keyClick(a, Qt::Key_Equal, Qt::ShiftModifier);
             QTest::keyClick(a, Qt::Key_Equal, Qt::AltModifier);
             QTest::mouseClick(a->lblTreble, Qt::LeftButton);
             // Each one step up from what the receiver holds.
             for (auto [label, shown] : {std::pair{"lblIfgain", "74"}, {"lblSquelch", "22"}, {"lblBeatfreqosc", "+1.1k"},
                                         {"lblLineL", "52"}, {"lblBass", " 4"}, {"lblPassbandshift", "+1.1k"},
                                         {"lblVolume", "56"}, {"lblTreble", " 0"}})
                 EXPECT_EQ(text(p, label), QLatin1String(shown)) << label;
             tavtest::pump(50);
             EXPECT_EQ(t.ar().byteAt(0, 0x22), 6) << "treble 0, though the bar stood there";
             return QStringList{"page 0 0x018", "page 0 0x033", "page 0 0x017", "page 0 0x036", "page 0 0x023",
                                "page 0 0x021", "page 0 0x035", "page 0 0x035", "page 0 0x01e", "page 0 0x01e",
                                "page 0 0x022"};
         }},
        {{1}, "a filter not fitted after a silent load", true, [](ReadBackLine &t, frmPanel *&p) {
             auto *a = t.silentGo(p);
             // A click on bandwidth button 5 and Shift+F6, then an Update, after which button 5 is
             // disabled; Shift+F6 is pressed once more after it.
             QTest::mouseClick(a->cmdBandwidth[5], Qt::LeftButton);
             QTest::keyClick(a, Qt::Key_F6, Qt::ShiftModifier);
             trigger(p, "mnuUpdate");
             EXPECT_FALSE(a->cmdBandwidth[5]->isEnabled());
             QTest::keyClick(a, Qt::Key_F6, Qt::ShiftModifier);
             return QStringList{"page 0 0x023", "page 0 0x024"}; // the set-up's line levels the load owed
         }},
        {{1}, "timer line output after a silent load", true, [](ReadBackLine &t, frmPanel *&p) {
             t.silentGo(p);
             setting(Setting::Ar7030LineLevelL) = 40;
             auto *timer = Windows::get<frmRxTimer>();
             timer->load(); // switches the line output off
             trigger(p, "mnuUpdate");
             EXPECT_EQ(t.levels().value(1), 0x1b) << "the line output stays off";
             EXPECT_FALSE(timer->cmdLineoutOnoff[1]->isHidden()) << "as the timer's button says";
             timer->unload(); // on again for listening
             return QStringList{"page 0 0x023", "page 0 0x024", "page 0 0x023"};
         }},
        {{1}, "Mute after a silent load, then Update", true, [](ReadBackLine &t, frmPanel *&p) {
             setting(Setting::Ar7030LineLevelL) = 40;
             setting(Setting::Ar7030LineLevelR) = 60;
             t.silentGo(p);
             const QStringList muted = t.muteAndBack(p);
             trigger(p, "mnuUpdate");
             // The set-up's line levels the silent load owed go out as they
             // do without the Mute.
             EXPECT_EQ(t.levels().mid(1), (QList<int>{0x2a, 0x31}));
             return muted + QStringList{"page 0 0x023", "page 0 0x024"};
         }},
        {{1}, "steps after a garbled load", false, [](ReadBackLine &t, frmPanel *&p) {
             // The load meets garbled replies. The bytes set after it are what each step must
             // start from.
             auto *a = t.silentGo(p, sim::Fault::Garbage);
             for (auto [at, b] : {std::pair{0x1e, 0x28}, {0x18, 0}}) // volume 51, IF gain 99
                 t.ar().setByte(0, at, uint8_t(b));
             QTest::keyClick(a, Qt::Key_Minus, Qt::AltModifier);
             QTest::mouseClick(a->vsbIfgain, Qt::LeftButton, {}, QPoint(a->vsbIfgain->width() / 2, a->vsbIfgain->height() - 4));
             // One step down each from what the receiver holds, not from the garbled byte.
             EXPECT_EQ(text(p, "lblVolume"), QStringLiteral("45"));
             EXPECT_EQ(text(p, "lblIfgain"), QStringLiteral("97"));
             tavtest::pump(50);
             EXPECT_EQ(t.ar().byteAt(0, 0x1e), 0x25);
             EXPECT_EQ(t.ar().byteAt(0, 0x18), 3);
             return QStringList{"page 0 0x01e", "page 0 0x01e", "page 0 0x018"};
         }},
        {{1}, "an own-list click after a silent load", true, [](ReadBackLine &t, frmPanel *&p) {
             auto *a = t.silentGo(p);
             ensureDir(G.filedirs[FileKind::Own]);
             // An own-list row: the name padded to 43 characters, "a" padded to 7, then the
             // frequency 6000.
             const QString row = QStringLiteral("Radio Org").leftJustified(43) + QStringLiteral("a").leftJustified(7) +
                                 QStringLiteral("6000");
             EXPECT_TRUE(writeTextLines(G.filedirs[FileKind::Own] + QStringLiteral("OWN_LF.TXT"), {row}));
             G.filenames[FileKind::Own] = QStringLiteral("OWN_LF.TXT");
             EXPECT_TRUE(runReader(FileKind::Own));
             auto *own = Windows::existing<lists::frmOwn>();
             EXPECT_TRUE(own && own->isLoadedForm());
             if (!own)
                 return QStringList{};
             t.pty->setFault(sim::Fault::Silent);
             // A click on the first tuning column under silence leaves the slot's width unknown
             // and its button disabled. Answered again, the same click shows 2.4.
             clickRow(own->grdOwn, 1, lists::OwnList::kFirstTuning);
             EXPECT_EQ(a->lblBandwidth->text(), QStringLiteral("?")) << "the slot's width is not known";
             EXPECT_FALSE(a->cmdBandwidth[0]->isEnabled());
             t.pty->setFault(sim::Fault::None);
             clickRow(own->grdOwn, 1, lists::OwnList::kFirstTuning);
             EXPECT_EQ(a->lblBandwidth->text(), QStringLiteral("2.4")) << "slot 1, the set-up's AM filter";
             EXPECT_TRUE(a->cmdBandwidth[0]->isEnabled());
             own->unload();
             // Two clicks, each allowed the same six writes.
             QStringList sent;
             for (int i = 0; i < 2; ++i)
                 sent << "page 0 0x01a" << "page 0 0x01b" << "page 0 0x01c" << "page 0 0x01d" << "page 0 0x034"
                      << "page 0 0x032";
             return sent;
         }},
        {{1, 3}, "the timer's line output switched on and off while muted", false, [](ReadBackLine &t, frmPanel *&p) {
             setting(Setting::Ar7030LineLevelL) = 40;
             setting(Setting::Rx320LineLevel) = 60;
             auto *mute = p->findChild<QLabel *>(QStringLiteral("lblMute"));
             auto *timer = Windows::get<frmRxTimer>();
             timer->load(); // switches the line output off
             // The line level with the timer's line output off, kept for comparison.
             const int off = t.lineOut();
             QTest::mouseClick(mute, Qt::LeftButton); // the speaker alone: the line is off already
             QTest::mouseClick(timer->cmdLineoutOnoff[1], Qt::LeftButton);
             const int on = t.lineOut();
             EXPECT_NE(on, off);
             QTest::mouseClick(mute, Qt::LeftButton);
             EXPECT_EQ(t.lineOut(), on) << "the unmute leaves the line output the timer switched on";
             EXPECT_FALSE(timer->cmdLineoutOnoff[0]->isHidden()) << "as the timer's Line Out Off says";
             // Muted with the line on; the timer switches it off meanwhile.
             QTest::mouseClick(mute, Qt::LeftButton);
             EXPECT_EQ(t.lineOut(), off);
             QTest::mouseClick(timer->cmdLineoutOnoff[0], Qt::LeftButton);
             QTest::mouseClick(mute, Qt::LeftButton);
             EXPECT_EQ(t.lineOut(), off) << "the unmute leaves the line output the timer switched off";
             EXPECT_FALSE(timer->cmdLineoutOnoff[1]->isHidden()) << "as the timer's Line Out On says";
             timer->unload(); // on again for listening
             // The timer's five, the speaker and the right line each muted and back twice.
             return QStringList(5, QStringLiteral("page 0 0x023")) + QStringList(4, QStringLiteral("page 0 0x01e")) +
                    QStringList(4, QStringLiteral("page 0 0x024"));
         }},
        {{1, 2, 3, 4}, "a memory scan tick cut by a hang-up (the last row)", false, [](ReadBackLine &t, frmPanel *&p) {
             trigger(p, "mnuMemman");
             auto *mm = Windows::existing<frmMemman>();
             // k - 14 gives 6 and 7, so the frequency fields read 06070000 and 07070000 for cells
             // 20 and 21.
             for (int k : {20, 21}) // 6070 and 7070 kHz
                 memState().image.setRecord(k, QStringLiteral("MEM0%1 0%2070000 1 01 0 2 000 000 1").arg(k).arg(k - 14));
             if (auto *unlock = p->findChild<QPushButton *>(QStringLiteral("cmdLock(0)")))
                 QTest::mouseClick(unlock, Qt::LeftButton); // the JRC recall is bracketed: H1 first
             mm->memcmdenabler(true);
             mm->txtFrom->setText(QStringLiteral("20"));
             mm->txtTo->setText(QStringLiteral("21"));
             QTest::mouseClick(mm->cmdScanrun, Qt::LeftButton);
             mm->tmrScan.stop();
             mm->tmrScan_Timer(); // cell 20 on the panel
             // At the receiver's pace the line goes between two of cell 21's commands.
             t.pty->setPacedAtModelSpeed();
             frmWelcome::instance()->Comm1.setPaced(true);
             // The line drops at the first logged command that matches the pattern; the
             // lineDropped check keeps it to a single drop.
             t.emu->log = [&t](const QString &l) {
                 t.log << l;
                 if (l.contains(QRegularExpression(QStringLiteral("0x034 :=|^H1|^N "))) && !t.pty->lineDropped())
                     t.pty->dropLine();
             };
             mm->tmrScan_Timer();
             EXPECT_EQ(p->txtFrequencyA->text(), QStringLiteral("?")) << "not cell 20's";
             // Page-0 writes, two S and J1199 cover every model's recall of cell 20 and the cut
             // recall of 21. Because allowed entries match as prefixes, "page 0 0x0" covers any
             // page-0 address from 0x000 to 0x0ff.
             return QStringList(14, QStringLiteral("page 0 0x0")) << "S" << "S" << "J1199";
         }},
    };
    Windows::registerFactory(WindowId::frmLast20, [] { return new lists::frmLast20; });
    frmPanel *p = nullptr;
    for (const Row &row : rows) {
        if (!row.models.contains(GetParam()))
            continue;
        SCOPED_TRACE(row.what);
        // The first row other than Go opens the panel; the Go row opens it itself, under silence.
        if (!p && QLatin1String(row.what) != QLatin1String("Go")) {
            ASSERT_TRUE(p = go());
            if (GetParam() % 2 == 0) // the JRC sliders are read under the lock
                QTest::mouseClick(p->findChild<QPushButton *>(QStringLiteral("cmdLock(1)")), Qt::LeftButton);
        }
        // Each row runs silent or answered as it asks, on a fresh record.
        pty->setFault(row.silent ? sim::Fault::Silent : sim::Fault::None);
        begin();
        const QStringList allowed = row.act(*this, p);
        // No action may close the panel.
        ASSERT_TRUE(p && p->isLoadedForm());
        QStringList left = writes();
        // Each allowed entry removes one matching write. The pattern is the escaped entry plus .*,
        // and QStringList::indexOf needs a whole match, so the entry acts as a prefix: "page 0
        // 0x01d" removes "page 0 0x01d := 0x05".
        for (const QString &a : allowed)
            if (const qsizetype i = left.indexOf(QRegularExpression(QRegularExpression::escape(a) + QStringLiteral(".*"))); i >= 0)
                left.removeAt(i);
        // Allowed writes that never came are no failure; only writes left over fail.
        EXPECT_TRUE(left.isEmpty()) << left.join(QLatin1String(" | ")).toStdString();
        // For the recall rows the count must match exactly, so each of the seven writes came once.
        if (allowed == kRecall) {
            EXPECT_EQ(writes().size(), kRecall.size()) << writes().join(QLatin1String(" | ")).toStdString();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(EveryPanel, ReadBackLine, ::testing::Values(1, 2, 3, 4), modelName);

// ---- two users of the line ----

#include "hub/frmLoadfile.h"
#include "panels/jrc/frmRtty.h"
#include "signal/frmProphisto.h"
#include "signal/frmSmeter.h"
#include "drivers/memrecord.h"
#include "memories/memimage.h"
#include "stations/frmTracking.h"
#include "timers/frmRxClock.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>

namespace {

// Real message boxes, answered with Escape sent to the box's window as the
// window system delivers a key. A box the key does not close within two
// seconds is closed by force and counted as one no listener could answer.
struct BoxKeys {
    // One box as it was met: its title and text, whether a line exchange was under way when it
    // came up, and whether it had to be closed by force.
    struct Seen {
        QString title, text;
        bool inExchange = false;
        bool forced = false;
    };
    QList<Seen> seen;
    QTimer timer;
    QPointer<QMessageBox> current;
    int tries = 0;

    // Scripted boxes are turned off, so real message boxes come up; the timer looks for one every
    // 40 ms.
    BoxKeys()
    {
        DialogScript::enabled = false;
        timer.setInterval(40);
        QObject::connect(&timer, &QTimer::timeout, [this] { look(); });
        timer.start();
    }
    // Scripted boxes are turned back on for later tests.
    ~BoxKeys() { DialogScript::enabled = true; }
    void look()
    {
        // Only a visible modal message box that has a native window can take the key.
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || !box->windowHandle())
            return;
        // A new box resets tries. current is a QPointer, so a box already deleted reads as null
        // and the next box counts as new.
        if (box != current) {
            current = box;
            tries = 0;
            seen.append({box->windowTitle(), box->text(), Exchange::active()});
        }
        // 50 tries of 40 ms are two seconds. A box still up then is closed with Cancel and marked
        // forced.
        if (++tries > 50) {
            seen.last().forced = true;
            box->done(QMessageBox::Cancel);
            return;
        }
        // Escape goes to the box's window, as the window system would deliver a key.
        QTest::keyClick(box->windowHandle(), Qt::Key_Escape);
    }
    int titled(const QString &title) const
    {
        return int(std::count_if(seen.begin(), seen.end(), [&](const Seen &s) { return s.title == title; }));
    }
};

// The panel at Go against the emulator (PanelLine), with the Load dialog
// pressed as a listener does.
struct UsersLine : PanelLine {
    // Opens the Load dialog for `kind` (or clicks `opener`) and presses
    // Return on it, as a key from the window system; `whileOk` runs once
    // inside OK's exchange.
    static void loadWithReturn(FileKind kind, const std::function<void(frmLoadfile *)> &whileOk = {},
                               bool byMouse = false, QAbstractButton *opener = nullptr)
    {
        // The driver timer presses Return, or clicks OK, once the dialog is visible, has a native
        // window and is active. The during timer runs whileOk once, only after that press and
        // while an exchange is under way, so whileOk acts inside OK's work.
        auto *load = Windows::get<frmLoadfile>();
        bool pressed = false, again = false;
        // Two timers: the one whose press runs OK does not fire again inside it.
        QTimer driver, during;
        driver.setInterval(10);
        during.setInterval(10);
        QObject::connect(&driver, &QTimer::timeout, [&] {
            if (!pressed && load->isVisible() && load->windowHandle() && load->isActiveWindow()) {
                pressed = true;
                if (byMouse)
                    QTest::mouseClick(load->cmdOK, Qt::LeftButton);
                else
                    QTest::keyClick(load->windowHandle(), Qt::Key_Return);
            }
        });
        QObject::connect(&during, &QTimer::timeout, [&] {
            if (pressed && !again && whileOk && Exchange::active()) {
                again = true;
                whileOk(load);
            }
        });
        driver.start();
        during.start();
        // Opened by the given button or for the kind. Both timers keep firing while this call
        // runs, and they drive the dialog.
        opener ? QTest::mouseClick(opener, Qt::LeftButton) : frmLoadfile::showFor(kind);
        EXPECT_TRUE(pressed);
        // A whileOk that never ran means OK never waited on the receiver.
        EXPECT_TRUE(!whileOk || again) << "OK waited on the receiver";
    }
};

} // namespace

// Two users of the one line: a tick, a second key press, the RTTY text or
// the dial following meet another user's exchange. Neither takes the other's
// bytes or turn, every box can be answered by a key, and what is shown is
// what the receiver holds.
TEST_P(UsersLine, TwoUsersOfTheLineTakeTurnsAndEveryBoxAnswersItsKey)
{
    struct Row {
        const char *name;
        int model;
        std::function<void(UsersLine &, BoxKeys &)> run;
    };
    // The panel is opened after the rows are built; the row actions capture it by reference.
    frmPanel *panel = nullptr;
    // A measurement with two misses behind it; the clock read then waits on
    // the silent receiver while the measurement's timer fires.
    auto clockAgainst = [](UsersLine &rig, const std::function<void()> &tick) {
        // Two ticks under silence make two misses. A third tick is fired 100 ms into the clock
        // read, from inside the click, and records whether an exchange was active at that moment.
        auto *clock = Windows::get<frmRxClock>();
        clock->load();
        rig.pty->setFault(sim::Fault::Silent);
        tick();
        tick();
        bool inside = false;
        QTimer::singleShot(100, [&] {
            inside = Exchange::active();
            tick();
        });
        QTest::mouseClick(clock->cmdGetRXclock, Qt::LeftButton);
        EXPECT_TRUE(inside) << "the tick fell inside the clock read";
        tavtest::pump(200);
    };
    // The RTTY window started with a capture into `name`, its reading running
    // (at the speed of the button `baud`, where one is given).
    auto captureRtty = [](const QString &name, int baud = -1) {
        // Loads the RTTY window, presses the given speed button if there is one, names the capture
        // file through the save dialog, starts the capture and then the reception.
        auto *rtty = Windows::get<frmRtty>();
        rtty->load();
        tavtest::pump(30);
        if (baud >= 0)
            QTest::mouseClick(rtty->cmdBaud[size_t(baud)], Qt::LeftButton);
        tavtest::answerSaveDialog(name);
        rtty->cmdSave[1]->click();
        EXPECT_TRUE(rtty->capturing());
        rtty->cmdStart->click();
        return rtty;
    };
    // Once the receiver has sent everything: the text between the capture's
    // start and stop lines, without the line ends.
    auto captured = [this](frmRtty *rtty, const QString &name) {
        // Waits until the emulator has sent everything and reads the window three times, then
        // stops. It returns the text between the last header line and the last "Stop at", with CR
        // and LF removed, upper-cased as decoded and trimmed.
        EXPECT_TRUE(tavtest::waitFor([&] { return pty->pendingOut() == 0; }));
        for (int i = 0; i < 3; ++i) {
            tavtest::pump(20);
            rtty->tmrGetRTTY_Timer();
        }
        rtty->cmdStop->click();
        QFile f(G.filedirs[FileKind::Rtty] + name);
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name.toStdString();
        QByteArray all = f.readAll();
        const qsizetype from = all.lastIndexOf("Bd/shift/pol");
        const qsizetype to = all.lastIndexOf("Stop at");
        EXPECT_TRUE(from > 0 && to > from) << all.toStdString();
        QByteArray text = all.mid(from, to - from);
        // The header line itself is skipped.
        text = text.mid(text.indexOf('\n') + 1);
        text.replace("\r", "").replace("\n", "");
        return QString::fromLatin1(text.trimmed());
    };
    // Text that looks like replies is text when its CR is followed by LF;
    // the receiver's replies to the reads come behind more text than their
    // bound, and every byte of the text is kept, in order.
    auto rttyBurst = [&](UsersLine &rig, BoxKeys &boxes) {
        rig.pty->setFault(sim::Fault::None);
        auto *rtty = captureRtty(QStringLiteral("rty_burst.txt"));
        auto *sm = Windows::get<frmSmeter>();
        sm->load();
        sm->cmdStart->click();
        sm->tmrSmeter.stop();
        // The next S-meter reply reads 100 raw. The meter's own timer is stopped, so only the call
        // below reads it.
        rig.emu->control(QStringLiteral("smeter 100"));
        const bool nrd535 = GetParam() == 2;
        // A status reply of each model, sent here as text.
        const QString status = nrd535 ? QStringLiteral("L199004100000001") : QStringLiteral("L9990040010000000030");
        QString line;
        for (int i = 0; i < 25; ++i)
            line += QStringLiteral("ryry cq de dl%1xyz qrm140\\r\\nm140\\r\\n%2\\r\\n").arg(i % 10).arg(status);
        // Over 1,200 characters each time, 2.5 seconds and more at 4800 baud.
        const int chars = int(line.size()) - 25 * 3 * 2;
        ASSERT_GT(chars, 1200);
        rig.pty->setPacedAtModelSpeed();
        rig.emu->control(QStringLiteral("rttyburst ") + line);
        // The S-meter is read while the burst arrives; it must take its own reply, not the
        // status-shaped text.
        sm->tmrSmeter_Timer();
        const float want = nrd535 ? clsNRD535::smeterFromRaw(100) : clsNRD545::smeterFromRaw(100);
        EXPECT_FLOAT_EQ(sm->level(), want) << "the S-meter took its own reply";
        rig.emu->control(QStringLiteral("rttyburst ") + line);
        // Held in remote for the S-meter, the knob is locked: tuned behind the panel's back.
        dynamic_cast<sim::JrcEmulator &>(*rig.emu).cur.hz = 7100000;
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
        QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
        EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("7100.000")) << "the receiver answered";
        EXPECT_TRUE(boxes.seen.isEmpty());
        rig.emu->control(QStringLiteral("rttyburst \\n"));
        // Both bursts upper-cased as the window decodes them, with the escapes removed; after
        // toUpper the escapes read \\R and \\N.
        QString sent = (line + line).toUpper();
        sent.remove(QStringLiteral("\\R")).remove(QStringLiteral("\\N"));
        EXPECT_EQ(captured(rtty, QStringLiteral("rty_burst.txt")), sent);
        rig.pty->setLineSpeed(0);
        sm->cmdStop->click();
        sm->unload();
    };
    // Dial following on the NRD-535 with the user's lock as given, and the
    // panel used meanwhile and after: buttons, a mode's refresh, Update, the
    // shift key and the sliders. Nothing reaches the receiver in local, and
    // what the panel shows is what the receiver took.
    // A panel's Exit ends the program at once, yet gives the receiver's front
    // panel back: the reports stop, the demodulator goes off and the remote
    // hold ends, with no answer awaited.
    auto exitHandsBack = [&](bool follow) {
        // Lock on; when following, the tracking window's Dial choice; then RTTY reception with its
        // timer stopped. Before Exit the emulator must be in remote with the demodulator on, and
        // reporting exactly when following.
        return [&, follow](UsersLine &rig, BoxKeys &boxes) {
            rig.pty->setFault(sim::Fault::None);
            auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
            QTest::mouseClick(panel->findChild<QAbstractButton *>(QStringLiteral("cmdLock(1)")), Qt::LeftButton);
            if (follow) {
                auto *tr = Windows::get<frmTracking>();
                if (!tr->isLoadedForm())
                    tr->load();
                tr->optMousedial->select(1);
            }
            auto *rtty = Windows::get<frmRtty>();
            rtty->load();
            QTest::mouseClick(rtty->cmdStart, Qt::LeftButton);
            rtty->tmrGetRTTY.stop();
            tavtest::pump(50);
            ASSERT_TRUE(emu.remote && emu.rtty == 1 && emu.reporting == follow);
            int ended = 0;
            // endProgram is swapped for a counter, so Exit does not end the test process, and it
            // is restored right after.
            const auto end = std::exchange(frmWelcome::endProgram, [&](int) { ++ended; });
            panel->findChild<QAction *>(QStringLiteral("mnuExit"))->trigger();
            frmWelcome::endProgram = end;
            tavtest::pump(50);
            // Exit called endProgram once, and the receiver had already stopped reporting,
            // switched its demodulator off and left remote.
            EXPECT_EQ(ended, 1);
            EXPECT_FALSE(emu.reporting);
            EXPECT_EQ(emu.rtty, 0);
            EXPECT_FALSE(emu.remote) << "the front panel is the listener's";
            EXPECT_TRUE(boxes.seen.isEmpty());
        };
    };
    auto dialFollowing = [&](int lockChoice) {
        return [&, lockChoice](UsersLine &rig, BoxKeys &boxes) {
            auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
            G.setupdata[11] = 1; // the bandwidth control is fitted: its slider sends too
            auto button = [&](const QString &name) { return panel->findChild<QAbstractButton *>(name); };
            auto label = [&](const QString &name) { return panel->findChild<QLabel *>(name)->text(); };
            auto *tr = Windows::get<frmTracking>();
            if (!tr->isLoadedForm())
                tr->load();
            // Mouse first, so the lock button is pressed while the dial is not followed.
            tr->optMousedial->select(0);
            QTest::mouseClick(button(QStringLiteral("cmdLock(%1)").arg(lockChoice)), Qt::LeftButton);
            tavtest::pump(30);
            // Commands the emulator ignored are collected from here on.
            emu.ignored.clear();
            // Attenuator, a mode, Update, Shift+=, and one page down on every enabled bar.
            const auto use = [&] {
                QTest::mouseClick(button(QStringLiteral("cmdAttenuator(1)")), Qt::LeftButton);
                QTest::mouseClick(button(QStringLiteral("cmdMode(3)")), Qt::LeftButton);
                panel->activateWindow();
                ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
                QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
                QTest::keyClick(panel, Qt::Key_Equal, Qt::ShiftModifier);
                for (QScrollBar *bar : panel->modelArea()->findChildren<QScrollBar *>())
                    if (bar->isEnabled())
                        bar->triggerAction(QAbstractSlider::SliderPageStepSub);
                tavtest::pump(30);
            };
            // While the dial is followed, the lock reads Off whatever the user chose.
            tr->optMousedial->select(1);
            tavtest::pump(50);
            EXPECT_EQ(label(QStringLiteral("lblLock")), QStringLiteral("Off")) << "the dial is the listener's";
            use();
            tr->optMousedial->select(0);
            tavtest::pump(50);
            EXPECT_EQ(emu.remote, lockChoice == 1) << "held again exactly when the user's lock is on";
            EXPECT_EQ(label(QStringLiteral("lblLock")), lockChoice ? QStringLiteral("On") : QStringLiteral("Off"));
            use();
            EXPECT_EQ(emu.ignored, QStringList());
            EXPECT_EQ(label(QStringLiteral("lblAttenuator")), QStringLiteral("-20"));
            EXPECT_EQ(emu.cur.att, 1);
            // A label left empty is not shown on this panel; a label that is shown must equal what
            // the emulator holds.
            for (const auto &[name, held] : {std::pair{QStringLiteral("lblPassbandshift"), emu.passbandShift},
                                             std::pair{QStringLiteral("lblBandwidthcontrol"), emu.bandwidthControl}}) {
                if (!label(name).isEmpty()) {
                    EXPECT_EQ(numericValue(label(name)), held) << name.toStdString();
                }
            }
            EXPECT_TRUE(boxes.seen.isEmpty());
            QTest::mouseClick(button(QStringLiteral("cmdLock(0)")), Qt::LeftButton);
        };
    };
    auto label = [&](const QString &name) { return panel->findChild<QLabel *>(name)->text(); };
    // Dial following on the NRD-535, the lock off, through an S-meter run, a
    // list scan and a Load: the receiver is in local with its reports on
    // exactly while the tracking window shows "Dial".
    auto dialThroughTools = [&](UsersLine &rig, BoxKeys &boxes) {
        // Each tool run, a start and then a stop, must end in local with Dial still chosen.
        auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
        auto *tr = Windows::get<frmTracking>();
        auto *sm = Windows::get<frmSmeter>();
        auto *list = Windows::get<frmScanlist>();
        for (TavForm *w : std::initializer_list<TavForm *>{tr, sm, list})
            w->load();
        tr->optMousedial->select(1);
        list->txtFreqlist[0]->setText(QStringLiteral("6000"));
        // For the S-meter run and the list scan: starting holds the receiver in remote; stopping
        // sends H0 CR last and returns to local, with reports on and Dial still chosen.
        for (auto [start, stop] : {std::pair{sm->cmdStart, sm->cmdStop}, std::pair{list->cmdStart, list->cmdStop}}) {
            QTest::mouseClick(start, Qt::LeftButton);
            ASSERT_TRUE(tavtest::waitFor([&] { return emu.remote; }));
            rig.pty->clearReceived();
            QTest::mouseClick(stop, Qt::LeftButton);
            EXPECT_TRUE(tavtest::waitFor([&] { return rig.pty->received().endsWith("H0\r"); }));
            EXPECT_TRUE(!emu.remote && emu.reporting && tr->optMousedial->selected() == 1);
            EXPECT_EQ(label(QStringLiteral("lblLock")) + "|" + label(QStringLiteral("lblPassbandshift")), "Off|");
        }
        emu.dial(7205000);
        EXPECT_TRUE(tavtest::waitFor([&] { return G.rxfreqnow == 7205.0; })) << "the dial tunes";
        ensureDir(G.filedirs[FileKind::ScanList]);
        ASSERT_TRUE(writeTextLines(G.filedirs[FileKind::ScanList] + QStringLiteral("SFL_D.TXT"), {"9510"}));
        rig.pty->clearReceived();
        // The list's Load button, answered with Return.
        UsersLine::loadWithReturn(FileKind::ScanList, {}, false, list->cmdLoad);
        EXPECT_EQ(tr->optMousedial->selected(), 0) << "the Load ended the following as Mouse does";
        // I0 CR was sent and the receiver left remote, with its reports off.
        EXPECT_TRUE(tavtest::waitFor([&] { return rig.pty->received().contains("I0\r") && !emu.remote; }));
        EXPECT_TRUE(!emu.reporting && boxes.seen.isEmpty());
    };
    // RTTY reception and dial following at once: text shaped like a
    // report's digits is text, a report between two pieces of text is the
    // follower's, and every character of the text reaches the window.
    auto rttyWhileFollowing = [&](UsersLine &rig, BoxKeys &boxes) {
        rig.pty->setFault(sim::Fault::None);
        auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
        auto *tr = Windows::get<frmTracking>();
        if (!tr->isLoadedForm())
            tr->load();
        auto *rtty = captureRtty(QStringLiteral("rty_dial.txt"));
        rtty->tmrGetRTTY.stop();
        tr->optMousedial->select(1);
        tavtest::pump(50);
        const QString before = panel->txtFrequencyA->text();
        // Text holding runs of digits, one line ended by a bare CR; none of it may move the
        // frequency.
        rig.emu->control(QStringLiteral("rttyburst 0123456789\\r\\nryry 0712345678abc\\rxx 0987654321\\r\\ncq "));
        ASSERT_TRUE(tavtest::waitFor([&] { return rig.pty->pendingOut() == 0; }));
        tavtest::pump(50);
        rtty->tmrGetRTTY_Timer();
        EXPECT_EQ(panel->txtFrequencyA->text(), before) << "text moves no frequency";
        emu.dial(7205000);
        rig.emu->control(QStringLiteral("rttyburst de test\\r\\n"));
        EXPECT_TRUE(tavtest::waitFor([&] { return G.rxfreqnow == 7205.0; })) << "the dial is still followed";
        // Every character arrives, with CR and LF removed and letters upper-cased.
        EXPECT_EQ(captured(rtty, QStringLiteral("rty_dial.txt")),
                  QStringLiteral("0123456789RYRY 0712345678ABCXX 0987654321CQ DE TEST"));
        tr->optMousedial->select(0);
        tavtest::pump(50);
        EXPECT_TRUE(boxes.seen.isEmpty());
    };
    // The status reply lands between a line's CR LF and its second LF, and
    // before the bare LF that ends another line: both reads are answered,
    // and neither reply shows as text.
    auto repliesBesideLineEnds = [&](UsersLine &rig, BoxKeys &boxes) {
        rig.pty->setFault(sim::Fault::None);
        auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
        auto *rtty = captureRtty(QStringLiteral("rty_lf.txt"));
        rtty->tmrGetRTTY.stop();
        rig.emu->control(QStringLiteral("rttyburst ryry\\r\\n"));
        // The start of the status query each model sends.
        const QString query = GetParam() == 2 ? QStringLiteral("L199199") : QStringLiteral("L999999");
        // In the first case the reply falls between a line's CR LF and a following LF; in the
        // second, before a bare LF.
        for (const auto &[text, hz, shown] : {std::tuple{"\\ncq cq\\r\\nde ", 7100000, "7100.000"},
                                              std::tuple{"\\nxyz\\r\\n", 7110000, "7110.000"}}) {
            bool sent = false;
            const QString after = QString::fromLatin1(text);
            // When the first status query is logged, the text is queued for the next event-loop
            // turn, so it follows the reply the emulator is about to send.
            rig.emu->log = [&](const QString &line) {
                if (!sent && line.startsWith(query)) {
                    sent = true;
                    // Behind the reply the emulator is about to send.
                    QTimer::singleShot(0, [&rig, after] { rig.emu->control(QStringLiteral("rttyburst ") + after); });
                }
            };
            emu.cur.hz = hz;
            panel->activateWindow();
            ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
            QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
            rig.emu->log = nullptr;
            EXPECT_TRUE(sent);
            EXPECT_EQ(panel->txtFrequencyA->text(), QLatin1String(shown)) << "the read found its reply";
        }
        EXPECT_TRUE(boxes.seen.isEmpty());
        // "ryry", then "cq cq", "de " and "xyz" from the two cases, give RYRYCQ CQDE XYZ once CR
        // and LF are gone.
        EXPECT_EQ(captured(rtty, QStringLiteral("rty_lf.txt")), QStringLiteral("RYRYCQ CQDE XYZ"));
    };
    // Lines in a dial report's form, decoded a character at a time at each
    // speed in both orders of Start and Dial, and one sent at once beyond the
    // receiver's range: text, whole in the capture, moving no frequency,
    // while a turn of the dial is still followed.
    auto reportShapedText = [&](UsersLine &rig, BoxKeys &boxes) {
        rig.pty->setFault(sim::Fault::None);
        auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
        auto *tr = Windows::get<frmTracking>();
        if (!tr->isLoadedForm())
            tr->load();
        const bool nrd535 = GetParam() == 2;
        // A line shaped like each model's report with a frequency in range, and one beyond the
        // range.
        const QString held = nrd535 ? QStringLiteral("I004012345670") : QStringLiteral("I0000015555000001");
        const QString beyond = nrd535 ? QStringLiteral("I004999999990") : QStringLiteral("I0000099999999001");
        // For each way: the baud button, whether Dial comes before Start, how the emulator sends
        // (rtty one character at a time, rttyburst all at once), and the line to send.
        const struct {
            int baud;
            bool dialFirst;
            const char *how;
            QString line;
        } ways[] = {{2, true, "rtty", held}, {2, false, "rtty", held}, {1, true, "rtty", held},
                    {0, false, "rtty", held}, {2, true, "rttyburst", beyond}};
        int n = 0;
        for (const auto &w : ways) {
            SCOPED_TRACE(n);
            // n is incremented here before its use below, so the first way dials 7206000 Hz.
            const QString name = QStringLiteral("rty_form%1.txt").arg(n++);
            const auto follow = [&] {
                tr->optMousedial->select(1);
                tavtest::pump(50);
            };
            if (w.dialFirst)
                follow();
            auto *rtty = captureRtty(name, w.baud);
            if (!w.dialFirst)
                follow();
            tavtest::pump(50);
            EXPECT_EQ(emu.rtty, 1);
            const QString shown = panel->txtFrequencyA->text(), tracked = tr->txtFrequencyA->text();
            rig.emu->control(QLatin1String(w.how) + QStringLiteral(" de ") + w.line + QStringLiteral("\\r\\nk"));
            // Waits until the emulator has decoded and sent all of it.
            ASSERT_TRUE(tavtest::waitFor([&] { return emu.rttyWaiting() == 0 && rig.pty->pendingOut() == 0; }));
            tavtest::pump(300);
            EXPECT_EQ(panel->txtFrequencyA->text(), shown) << "text moves no frequency";
            EXPECT_EQ(tr->txtFrequencyA->text(), tracked);
            const qint64 hz = 7205000 + 1000 * n;
            emu.dial(hz);
            EXPECT_TRUE(tavtest::waitFor([&] { return G.rxfreqnow == hz / 1000.0; })) << "the dial is still followed";
            tr->optMousedial->select(0);
            tavtest::pump(50);
            // The capture holds " de ", the line and "k", upper-cased and trimmed.
            EXPECT_EQ(captured(rtty, name), QStringLiteral("DE ") + w.line + QStringLiteral("K"));
        }
        EXPECT_TRUE(boxes.seen.isEmpty());
    };
    // A line of text that ends in an S-meter reply's form, decoded beside
    // S-meter reads whose reply comes late, never comes, or is still owed:
    // a read takes the receiver's own reply or fails, and the text is whole.
    auto replyShapedText = [&](UsersLine &rig, BoxKeys &) {
        rig.pty->setFault(sim::Fault::None);
        auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
        auto *rtty = captureRtty(QStringLiteral("rty_m123.txt"), 2);
        Receiver *rx = frmWelcome::instance()->hub().hubReceiver();
        ASSERT_TRUE(rx);
        rig.emu->control(QStringLiteral("smeter 113"));
        const float want = GetParam() == 2 ? clsNRD535::smeterFromRaw(113) : clsNRD545::smeterFromRaw(113);
        const auto line = [&] { rig.emu->control(QStringLiteral("rtty temp m123\\r\\n")); };
        // Late: the receiver takes the read's command only once the line has
        // been decoded, while more text comes.
        rig.pty->setStalled(true);
        // Stalled, the receiver takes the read's command only after the text line and four ryry
        // groups. It is freed 2.7 s later.
        rig.emu->control(QStringLiteral("rtty temp m123\\r\\nryry ryry ryry ryry\\r\\n"));
        QTimer::singleShot(2700, [&] { rig.pty->setStalled(false); });
        // The read must return the late S-meter reply, not the m123 in the text.
        std::optional<float> got = rx->readSmeter();
        EXPECT_TRUE(got && *got == want) << "the late reply, not the text";
        // Never: the read fails; then its reply is owed while another line comes.
        rig.pty->setStalled(true);
        line();
        // Stalled again with one more line: the read gets nothing and fails.
        got = rx->readSmeter();
        EXPECT_EQ(got, std::nullopt) << "no reply, whatever the text holds: " << got.value_or(-1);
        // Another line arrives while the reply is still owed. Once the stall ends the reply comes,
        // and the text stays whole.
        line();
        EXPECT_TRUE(tavtest::waitFor([&] { return emu.rttyWaiting() == 0; }));
        tavtest::pump(300);
        rig.pty->setStalled(false);
        tavtest::pump(300);
        EXPECT_EQ(captured(rtty, QStringLiteral("rty_m123.txt")), QStringLiteral("TEMP M123RYRY RYRY RYRY RYRYTEMP M123TEMP M123"));
    };
    // A receiver garbling its replies while text comes a character at a
    // time: the Update's first read is a wrong answer at once, the replies to
    // the rest of its reads stay out of the text, and the text goes on whole.
    auto garbledDuringText = [&](UsersLine &rig, BoxKeys &boxes) {
        rig.pty->setFault(sim::Fault::None);
        auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
        auto *rtty = captureRtty(QStringLiteral("rty_garbled.txt"), 2);
        // Replies garbled as "garbage" garbles them, the decoded text left as it is.
        bool garble = false;
        // The emulator's send is wrapped. While garble is on, any chunk over two bytes that ends
        // in CR and holds no LF is turned into question marks before its CR; the decoded text
        // carries LF, so only replies are hit.
        auto send = rig.emu->send;
        rig.emu->send = [&, send](QByteArray b) {
            if (garble && b.size() > 2 && b.endsWith('\r') && !b.contains('\n')) {
                b.fill('?');
                b.back() = '\r';
            }
            send(b);
        };
        const QString text = QStringLiteral("ryry de dl0xyz ryry de dl0xyz ryry de dl0xyz ryry de dl0xyz ryry de dl0xyz k");
        rig.pty->setPacedAtModelSpeed();
        rig.emu->control(QStringLiteral("rtty ") + text + QStringLiteral("\\r\\n"));
        tavtest::pump(300);
        // Held in remote, the reads go back to back, and the replies to the
        // rest of the run come after it.
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("cmdLock(1)")), Qt::LeftButton);
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
        // Only the Update's replies are garbled.
        garble = true;
        QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
        // Text is still waiting at the emulator, so the box came up before the text ended.
        EXPECT_GT(emu.rttyWaiting(), 0) << "told before the text ended";
        tavtest::pump(300);
        garble = false;
        // A single box, for the first read's wrong answer; the later reads' replies are not told
        // again.
        ASSERT_EQ(boxes.seen.size(), 1);
        EXPECT_TRUE(boxes.seen[0].text.contains(QLatin1String("answered wrongly"))) << boxes.seen[0].text.toStdString();
        emu.cur.hz = 7100000;
        panel->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
        QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
        EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("7100.000")) << "the receiver answers again";
        EXPECT_TRUE(tavtest::waitFor([&] { return emu.rttyWaiting() == 0; }));
        // The emulator's own send is put back.
        rig.emu->send = send;
        EXPECT_EQ(captured(rtty, QStringLiteral("rty_garbled.txt")), text.toUpper());
        rig.pty->setLineSpeed(0);
        QTest::mouseClick(panel->findChild<QPushButton *>(QStringLiteral("cmdLock(0)")), Qt::LeftButton);
        EXPECT_EQ(boxes.seen.size(), 1);
    };
    // The tracking window as the panel's menu opens it, with a station
    // database loaded, so that its follow modes can be chosen.
    auto openTracking = [&] {
        // Opened from the panel menu. A station file is loaded when the window has none, so its
        // follow modes can be chosen.
        panel->findChild<QAction *>(QStringLiteral("mnuTracking"))->trigger();
        auto *tr = Windows::existing<frmTracking>();
        EXPECT_TRUE(tr && tr->isVisible());
        if (tr && !tr->trackDatabaseLoaded()) {
            ensureDir(G.filedirs[FileKind::Tracking]);
            EXPECT_TRUE(writeTextLines(G.filedirs[FileKind::Tracking] + QStringLiteral("ILGSDATA.ftl"),
                                       {ilgLine("06070.00"), ilgLine("10639.00")}));
            G.filenames[FileKind::Tracking] = QStringLiteral("ILGSDATA.ftl");
            EXPECT_TRUE(runReader(FileKind::Tracking));
        }
        return tr;
    };
    const Row rows[] = {
        {"clock read vs S-meter tick", 1,
         [&](UsersLine &rig, BoxKeys &boxes) {
             // The S-meter is started with its timer stopped, so only clockAgainst's ticks run.
             auto *sm = Windows::get<frmSmeter>();
             sm->load();
             sm->cmdStart->click();
             sm->tmrSmeter.stop();
             clockAgainst(rig, [sm] { sm->tmrSmeter_Timer(); });
             EXPECT_EQ(boxes.titled(QStringLiteral("RX Clock")), 1);
             EXPECT_FALSE(sm->cmdStart->isEnabled()) << "a tick skipped for another exchange is no miss";
             sm->tmrSmeter_Timer();
             EXPECT_TRUE(sm->cmdStart->isEnabled()) << "the third miss ends the measurement";
             EXPECT_EQ(boxes.seen.size(), 1) << "the silence the clock told is not told again";
         }},
        {"clock read vs trace tick", 4,
         [&](UsersLine &rig, BoxKeys &boxes) {
             auto *tr = Windows::get<frmProphisto>();
             tr->load();
             tr->cmdStart->click();
             // Running, so that a tick put off comes again, but only when called.
             tr->tmrProphisto.setInterval(3600 * 1000);
             clockAgainst(rig, [tr] { tr->tmrProphisto_Timer(); });
             EXPECT_EQ(boxes.titled(QStringLiteral("RX Clock")), 1);
             EXPECT_TRUE(tavtest::waitFor([&] { return tr->cmdStart->isEnabled(); }))
                 << "the tick comes again after the read, and its miss is the third";
             EXPECT_EQ(boxes.seen.size(), 1) << "the silence the clock told is not told again";
         }},
        {"Load OK pressed again while it waits", 1,
         [&](UsersLine &rig, BoxKeys &boxes) {
             // An empty memory file, to be loaded while the receiver is silent.
             const QString folder = G.filedirs[FileKind::Memories];
             QDir().mkpath(folder);
             QFile f(folder + QStringLiteral("mem_1two.txt"));
             ASSERT_TRUE(f.open(QIODevice::WriteOnly));
             f.close();
             rig.pty->setFault(sim::Fault::Silent);
             // Return and a double click on OK, both while the first OK's exchange waits.
             const auto pressAgain = [](frmLoadfile *load) {
                 QTest::keyClick(load->windowHandle(), Qt::Key_Return);
                 QTest::mouseDClick(load->cmdOK, Qt::LeftButton);
             };
             UsersLine::loadWithReturn(FileKind::Memories, pressAgain);
             tavtest::pump(100);
             EXPECT_EQ(boxes.titled(QStringLiteral("Load Memory File")), 1) << "OK ran once for its key";
             // The same again, with OK clicked by mouse.
             UsersLine::loadWithReturn(FileKind::Memories, pressAgain, true);
             tavtest::pump(100);
             EXPECT_EQ(boxes.titled(QStringLiteral("Load Memory File")), 2) << "OK ran once for its click";
         }},
        {"RTTY text vs Update", 2,
         [&](UsersLine &rig, BoxKeys &boxes) {
             auto *rtty = Windows::get<frmRtty>();
             rtty->load();
             tavtest::pump(30);
             rtty->cmdStart->click();
             rtty->tmrGetRTTY.stop();
             tavtest::pump(30);
             bool sent = false;
             // When the status query goes out, text is sent at once, so it arrives while the read
             // waits.
             rig.emu->log = [&](const QString &line) {
                 if (!sent && line.startsWith(QLatin1String("L199199"))) {
                     sent = true;
                     rig.emu->control(QStringLiteral("rttyburst de dl0xyz"));
                 }
             };
             panel->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
             QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
             rig.emu->log = nullptr;
             ASSERT_TRUE(sent);
             EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("9650.000"));
             tavtest::pump(50);
             rtty->tmrGetRTTY_Timer();
             QString text;
             for (QLabel *l : rtty->lblRy)
                 text += l->text();
             EXPECT_TRUE(text.contains(QLatin1String("DE DL0XYZ"))) << text.toStdString();
             // The status reply did not end up in the text.
             EXPECT_FALSE(text.contains(QLatin1String("L199"))) << text.toStdString();
             EXPECT_TRUE(boxes.seen.isEmpty());
             rtty->cmdStop->click();
         }},
        {"long RTTY burst vs S-meter and Update", 2, rttyBurst},
        {"long RTTY burst vs S-meter and Update", 4, rttyBurst},
        {"late reply vs RTTY text", 4,
         [&](UsersLine &rig, BoxKeys &boxes) {
             rig.pty->setFault(sim::Fault::None);
             auto *rtty = captureRtty(QStringLiteral("rty_late.txt"));
             // The receiver takes nothing for a while: the status read gives
             // up, and its reply comes after it, ahead of more text.
             rig.pty->setStalled(true);
             panel->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
             QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
             // The stalled status read gives up: the box shows "?" and one box is raised.
             EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("?"));
             EXPECT_EQ(boxes.seen.size(), 1) << "the receiver said nothing in time";
             rig.pty->setStalled(false);
             rig.emu->control(QStringLiteral("rttyburst de dl0xyz"));
             ASSERT_TRUE(tavtest::waitFor([&] { return rig.pty->pendingOut() == 0; }));
             tavtest::pump(50);
             rtty->tmrGetRTTY_Timer();
             // Retuned by the emulator's own command, then read back by an Update.
             rig.emu->control(QStringLiteral("dial 6000000"));
             panel->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
             QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
             EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("6000.000")) << "it answers again";
             rig.emu->control(QStringLiteral("rttyburst \\n"));
             // The late reply never showed up as text.
             EXPECT_EQ(captured(rtty, QStringLiteral("rty_late.txt")), QStringLiteral("DE DL0XYZ"));
         }},
        {"reply owed to a memory read lands inside the next read", 4,
         [&](UsersLine &rig, BoxKeys &) {
             rig.pty->setFault(sim::Fault::None);
             rig.emu->control(QStringLiteral("dial 7200000"));
             auto *rtty = captureRtty(QStringLiteral("rty_owed.txt"));
             // A line whose LF comes after the late reply.
             rig.emu->control(QStringLiteral("rttyburst cq de ja1abc\\r"));
             ASSERT_TRUE(tavtest::waitFor([&] { return rig.pty->pendingOut() == 0; }));
             tavtest::pump(50);
             rtty->tmrGetRTTY_Timer();
             // The receiver takes nothing for a while: the memory read gives
             // up, and its reply comes early in the status read after it.
             rig.pty->setStalled(true);
             // A driver on the hub's port makes one memory read of cell 49, which gives up while
             // the receiver is stalled.
             clsNRD545 rx(rxPort());
             EXPECT_EQ(rx.Memory(49), QString());
             EXPECT_FALSE(rx.lastReadOk());
             // The stall ends at the next event-loop turn, so the owed reply arrives early in the
             // status read that follows.
             QTimer::singleShot(0, [&] { rig.pty->setStalled(false); });
             panel->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
             QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
             EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("7200.000"));
             rig.emu->control(QStringLiteral("rttyburst \\n"));
             EXPECT_EQ(captured(rtty, QStringLiteral("rty_owed.txt")), QStringLiteral("CQ DE JA1ABC"));
             QString text;
             for (QLabel *l : rtty->lblRy)
                 text += l->text();
             EXPECT_TRUE(text.contains(QLatin1String("CQ DE JA1ABC"))) << text.toStdString();
             // The owed reply did not end up in the text.
             EXPECT_FALSE(text.contains(QLatin1String("L049"))) << text.toStdString();
         }},
        {"dial following vs Load read", 2,
         [&](UsersLine &rig, BoxKeys &) {
             auto *tr = Windows::get<frmTracking>();
             tr->load();
             tavtest::pump(30);
             tr->optMousedial->select(1);
             tavtest::pump(50);
             rig.emu->control(QStringLiteral("dial 7100000"));
             ASSERT_TRUE(tavtest::waitFor([&] { return panel->txtFrequencyA->text() == QLatin1String("7100.000"); }));
             // A memory file load, which reads the frequency, while reports keep coming.
             UsersLine::loadWithReturn(FileKind::Memories);
             EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("7100.000")) << "the read took the dial's frequency";
         }},
        {"RTTY text during dial following", 2, rttyWhileFollowing},
        {"RTTY text during dial following", 4, rttyWhileFollowing},
        {"replies beside CR LF LF and bare LF text", 2, repliesBesideLineEnds},
        {"replies beside CR LF LF and bare LF text", 4, repliesBesideLineEnds},
        {"text behind a read that gives up", 4,
         [&](UsersLine &rig, BoxKeys &boxes) {
             rig.pty->setFault(sim::Fault::None);
             auto *rtty = captureRtty(QStringLiteral("rty_long.txt"));
             rtty->tmrGetRTTY.stop();
             QString burst;
             // 120 lines, each "x", a three-digit number, a blank, 50 y and CR LF.
             for (int i = 0; i < 120; ++i)
                 burst += QStringLiteral("x%1 ").arg(i, 3, 10, QLatin1Char('0')) + QString(50, QLatin1Char('y')) + QStringLiteral("\\r\\n");
             rig.emu->control(QStringLiteral("rttyburst ") + burst);
             ASSERT_TRUE(tavtest::waitFor([&] { return rig.pty->pendingOut() == 0; }));
             tavtest::pump(50);
             // Over 7 KB wait as the status read starts, and the read gives up.
             rig.pty->setStalled(true);
             panel->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
             QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
             EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("?"));
             EXPECT_EQ(boxes.seen.size(), 1);
             rig.pty->setStalled(false);
             rig.emu->control(QStringLiteral("rttyburst end\\r\\n"));
             QString sent = (burst + QStringLiteral("end")).toUpper();
             sent.remove(QStringLiteral("\\R")).remove(QStringLiteral("\\N"));
             const QString got = captured(rtty, QStringLiteral("rty_long.txt"));
             // Every byte sent before and after the read that gave up reaches the capture, in
             // order.
             EXPECT_TRUE(got == sent) << "captured " << got.size() << " of " << sent.size() << " characters";
         }},
        {"RTTY text decoded as Stop goes out", 2,
         [&](UsersLine &rig, BoxKeys &boxes) {
             rig.pty->setFault(sim::Fault::None);
             auto *rtty = captureRtty(QStringLiteral("rty_two.txt"));
             rtty->tmrGetRTTY.stop();
             // Sends text, waits until it has gone out, and reads it once into the window.
             const auto receive = [&](const QString &text) {
                 rig.emu->control(QStringLiteral("rttyburst ") + text);
                 ASSERT_TRUE(tavtest::waitFor([&] { return rig.pty->pendingOut() == 0; }));
                 tavtest::pump(30);
                 rtty->tmrGetRTTY_Timer();
             };
             receive(QStringLiteral("runw1 first reception\\r\\nde "));
             // The demodulator's last character comes as it takes the switch-off.
             rig.emu->log = [&](const QString &line) {
                 if (line.startsWith(QLatin1String("X0")))
                     rig.pty->sendToProgram("k");
             };
             const qint64 runOutBefore = runOut();
             QTest::mouseClick(rtty->cmdStop, Qt::LeftButton);
             rig.emu->log = nullptr;
             EXPECT_EQ(runOut() - runOutBefore, 1) << "one character's time waited for, once";
             EXPECT_EQ(rtty->lblRy[13]->text(), QStringLiteral("DE K"));
             // What comes while stopped belongs to no reception.
             rig.pty->sendToProgram("zz");
             ASSERT_TRUE(tavtest::waitFor([&] { return rig.pty->pendingOut() == 0; }));
             tavtest::pump(30);
             // Restarted after "zz" came while stopped.
             QTest::mouseClick(rtty->cmdStart, Qt::LeftButton);
             rtty->tmrGetRTTY.stop();
             receive(QStringLiteral("runw2 second reception\\r\\n"));
             QTest::mouseClick(rtty->cmdStop, Qt::LeftButton);
             QFile f(G.filedirs[FileKind::Rtty] + QStringLiteral("rty_two.txt"));
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             const QByteArray all = f.readAll();
             // Each reception appears in the capture between its header and its Stop line, and
             // "zz" appears in neither.
             EXPECT_TRUE(all.contains("/Nor\r\n \r\nRUNW1 FIRST RECEPTION\r\nDE K\r\n \r\nStop at")) << all.toStdString();
             EXPECT_TRUE(all.contains("/Nor\r\n \r\nRUNW2 SECOND RECEPTION\r\n \r\nStop at")) << all.toStdString();
             EXPECT_TRUE(boxes.seen.isEmpty());
         }},
        {"RTTY text above what is kept unread", 4,
         [&](UsersLine &rig, BoxKeys &boxes) {
             rig.pty->setFault(sim::Fault::None);
             auto *rtty = captureRtty(QStringLiteral("rty_flood.txt"));
             rtty->tmrGetRTTY.stop();
             QString burst;
             // 17000 lines of 66 bytes each: "x", five digits, a blank, 57 y and CR LF, 1122000
             // bytes in all.
             for (int i = 0; i < 17000; ++i)
                 burst += QStringLiteral("x%1 ").arg(i, 5, 10, QLatin1Char('0')) + QString(57, QLatin1Char('y'))
                     + QStringLiteral("\\r\\n");
             rig.emu->control(QStringLiteral("rttyburst ") + burst);
             ASSERT_TRUE(tavtest::waitFor([&] { return rig.pty->pendingOut() == 0; }, 20000));
             tavtest::pump(50);
             rtty->tmrGetRTTY_Timer();
             QString sent = burst.toUpper();
             sent.replace(QStringLiteral("\\R\\N"), QStringLiteral("\r\n"));
             // What was dropped: all bytes sent minus kTextInputLimit. It must be positive for the
             // test to mean anything.
             const qsizetype dropped = sent.size() - CommControl::kTextInputLimit;
             ASSERT_GT(dropped, 0);
             QString kept = sent.mid(dropped);
             kept.remove(QLatin1Char('\r')).remove(QLatin1Char('\n'));
             const QString got = captured(rtty, QStringLiteral("rty_flood.txt"));
             // The capture marks the gap with the count of lost characters; after the mark, the
             // newest text follows whole.
             const QString mark =
                 QStringLiteral(" : %1 characters lost, more text waited unread than is kept").arg(dropped);
             EXPECT_TRUE(got.startsWith(QLatin1String("Not received at UTC : "))) << got.left(200).toStdString();
             const qsizetype at = got.indexOf(mark);
             EXPECT_GT(at, 0) << got.left(200).toStdString();
             EXPECT_TRUE(got.mid(at + mark.size()) == kept) << "the newest text is all there after the gap";
             EXPECT_TRUE(boxes.seen.isEmpty());
         }},
        {"dial report just before a clock read", 2,
         [&](UsersLine &rig, BoxKeys &boxes) {
             rig.pty->setFault(sim::Fault::None);
             auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
             auto *tr = Windows::get<frmTracking>();
             if (!tr->isLoadedForm())
                 tr->load();
             auto *clock = Windows::get<frmRxClock>();
             clock->load();
             tr->optMousedial->select(1);
             tavtest::pump(50);
             // A dial report is in flight as the clock read starts; it must still reach the
             // follower and not the clock read.
             emu.dial(9260000);
             QTest::mouseClick(clock->cmdGetRXclock, Qt::LeftButton);
             EXPECT_TRUE(tavtest::waitFor([&] { return G.rxfreqnow == 9260.0; })) << "the report went to the follower";
             EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("9260.000"));
             tr->optMousedial->select(0);
             clock->unload();
             EXPECT_TRUE(boxes.seen.isEmpty());
         }},
        {"a line in a report's form at 45, 50 and 75 baud and at once", 2, reportShapedText},
        {"a line in a report's form at 45, 50 and 75 baud and at once", 4, reportShapedText},
        {"a line ending in a reply's form beside late, missing and owed replies", 2, replyShapedText},
        {"a line ending in a reply's form beside late, missing and owed replies", 4, replyShapedText},
        {"a garbled reply while text comes", 2, garbledDuringText},
        {"a garbled reply while text comes", 4, garbledDuringText},
        {"dial following with the user's lock on", 2, dialFollowing(1)},
        {"dial following with the lock off", 2, dialFollowing(0)},
        {"dial following through an S-meter run, a list scan and a Load", 2, dialThroughTools},
        {"a memory recall during RTTY reception, then while the dial is followed", 4,
         [&](UsersLine &rig, BoxKeys &boxes) {
             rig.pty->setFault(sim::Fault::None);
             auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
             // Channels 5 and 6 hold 7255000 and 9835000 Hz.
             emu.memory[5] = sim::JrcChannel{true, 0, 1, 3, 7255000, 30};
             emu.memory[6] = sim::JrcChannel{true, 0, 1, 3, 9835000, 30};
             // A recall presses the cell's digit, then the memory Enter button.
             const auto recall = [&](int cell) {
                 QTest::mouseClick(panel->cmd0to9[size_t(cell)], Qt::LeftButton);
                 QTest::mouseClick(panel->cmdEnterMem, Qt::LeftButton);
             };
             auto *rtty = captureRtty(QStringLiteral("rty_recall.txt"));
             rtty->tmrGetRTTY.stop();
             recall(5);
             EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("7255.000"));
             rig.emu->control(QStringLiteral("rttyburst de dl0xyz\\r\\n"));
             EXPECT_EQ(captured(rtty, QStringLiteral("rty_recall.txt")), QStringLiteral("DE DL0XYZ"))
                 << "a recall answers nothing";
             auto *tr = openTracking();
             QTest::mouseClick(tr->optMousedial->button(1), Qt::LeftButton);
             tavtest::pump(50);
             recall(6);
             EXPECT_TRUE(tavtest::waitFor([&] { return G.rxfreqnow == 9835.0; }))
                 << "the frequency a recall brings is reported as a turn of the dial is";
             QTest::mouseClick(tr->optMousedial->button(0), Qt::LeftButton);
             tavtest::pump(50);
             EXPECT_TRUE(boxes.seen.isEmpty());
         }},
        {"a garbled dial report, then Mouse and Update", 2,
         [&](UsersLine &rig, BoxKeys &boxes) {
             rig.pty->setFault(sim::Fault::None);
             auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
             auto *tr = openTracking();
             QTest::mouseClick(tr->optMousedial->button(1), Qt::LeftButton);
             tavtest::pump(50);
             // One answered report first, so the tracking window shows 10819.000.
             emu.dial(10819000);
             ASSERT_TRUE(tavtest::waitFor([&] { return tr->txtFrequencyA->text() == QLatin1String("10819.000"); }));
             rig.pty->setFault(sim::Fault::Garbage);
             // This report is garbled and must be ignored.
             emu.dial(10639000);
             ASSERT_TRUE(tavtest::waitFor([&] { return rig.pty->pendingOut() == 0; }));
             tavtest::pump(50);
             rig.pty->setFault(sim::Fault::None);
             EXPECT_EQ(tr->txtFrequencyA->text(), QStringLiteral("10819.000")) << "a garbled report tunes nothing";
             QTest::mouseClick(tr->optMousedial->button(0), Qt::LeftButton);
             tavtest::pump(50);
             panel->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
             // An Update then reads 10639000 Hz from the receiver itself.
             QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
             EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("10639.000"));
             EXPECT_EQ(tr->txtFrequencyA->text(), QStringLiteral("10639.000")) << "what the read brought back";
             EXPECT_EQ(G.rxfreqnow, 10639.0) << "reaches the tracking search too";
             EXPECT_TRUE(boxes.seen.isEmpty());
         }},
        {"a memory scan while the dial is followed, and after", 2,
         [&](UsersLine &rig, BoxKeys &boxes) {
             rig.pty->setFault(sim::Fault::None);
             auto *tr = openTracking();
             QTest::mouseClick(tr->optMousedial->button(1), Qt::LeftButton);
             tavtest::pump(50);
             panel->findChild<QAction *>(QStringLiteral("mnuMemman"))->trigger();
             auto *mm = Windows::existing<frmMemman>();
             ASSERT_TRUE(mm && mm->isLoadedForm());
             const QStringList cells = {QStringLiteral("6070.000"), QStringLiteral("7070.000"),
                                        QStringLiteral("9470.000"), QStringLiteral("11870.000")};
             // Cells 30 to 33 hold the four frequencies, built with memJrcRecord.
             for (int k = 0; k < int(cells.size()); ++k)
                 memState().image.setRecord(30 + k, memJrcRecord(cellText(30 + k),
                                                                 memFrequencyField(numericValue(cells[k]) * 1000),
                                                                 QLatin1Char('2'), QLatin1Char('1'), QLatin1Char('0'),
                                                                 QLatin1Char('1')));
             mm->memcmdenabler(true);
             mm->txtFrom->setText(QStringLiteral("30"));
             mm->txtTo->setText(QStringLiteral("33"));
             QTest::mouseClick(mm->cmdScanrun, Qt::LeftButton);
             mm->tmrScan.stop();
             for (int k = 0; k < int(cells.size()); ++k) {
                 if (k == 2) { // the rest of the scan without the dial's reports
                     QTest::mouseClick(tr->optMousedial->button(0), Qt::LeftButton);
                     tavtest::pump(50);
                 }
                 // Each tick recalls the next cell. The panel and the tracking window must both
                 // show it, with the dial's reports on for the first two cells and off for the
                 // rest.
                 mm->tmrScan_Timer();
                 EXPECT_EQ(panel->txtFrequencyA->text(), cells[k]);
                 EXPECT_TRUE(tavtest::waitFor([&] { return tr->txtFrequencyA->text() == cells[k]; }))
                     << "cell " << 30 + k << ": the tracking window shows " << tr->txtFrequencyA->text().toStdString();
             }
             QTest::mouseClick(mm->cmdScanstop, Qt::LeftButton);
             mm->unload();
             EXPECT_TRUE(boxes.seen.isEmpty());
         }},
        // Last: the program has ended.
        {"Exit with the lock on and RTTY received", 2, exitHandsBack(false)},
        {"Exit with the lock on, the dial followed and RTTY received", 4, exitHandsBack(true)},
    };
    // Rows for other models are skipped. Each row gets its own BoxKeys, and any box that had to be
    // closed by force fails the row.
    panel = go();
    ASSERT_TRUE(panel);
    for (const Row &row : rows) {
        if (row.model != GetParam())
            continue;
        SCOPED_TRACE(row.name);
        BoxKeys boxes;
        row.run(*this, boxes);
        for (const BoxKeys::Seen &s : boxes.seen)
            EXPECT_FALSE(s.forced) << "no key reached the box " << s.title.toStdString() << ": " << s.text.toStdString();
    }
}

// ---- each failure told once, and rightly ----

#include "memories/memimage.h"
#include "signal/frmPropagation.h"

namespace {
// A second instantiation of the UsersLine fixture, for models 2 and 4 only.
struct ToldOnceLine : UsersLine {};
} // namespace

// A tool's work that sets off the panel's reads (the receiver held for it,
// the panel refreshed) tells a failure once, in its own words, when it ends
// on it; a reply of the wrong form is said to be one.
TEST_P(ToldOnceLine, EachFailureIsToldOnceAndRightly)
{
    // title and says describe the one box the row must raise, besides any Yes/No questions.
    struct Row {
        const char *name;
        int model;
        sim::Fault fault;
        std::function<void(UsersLine &)> run;
        const char *title; // of the one box
        const char *says;
    };
    frmPanel *panel = nullptr;
    // Opens Memory Management from the panel for cells 0 to 2 and queues a Yes for its question.
    auto memman = [&](UsersLine &) {
        panel->findChild<QAction *>(QStringLiteral("mnuMemman"))->trigger();
        auto *mm = Windows::existing<frmMemman>();
        EXPECT_TRUE(mm && mm->isLoadedForm());
        mm->txtFrom->setText(QStringLiteral("0"));
        mm->txtTo->setText(QStringLiteral("2"));
        DialogScript::answers = {vbYes};
        return mm;
    };
    // A Fetch during RTTY reception switches the demodulator off for its
    // reads; once it ends, the text sent afterwards reaches the window and
    // the capture, and the Fetch's own box is the only one.
    auto fetchDuringRtty = [&](UsersLine &rig) {
        auto &emu = dynamic_cast<sim::JrcEmulator &>(*rig.emu);
        auto *rtty = Windows::get<frmRtty>();
        rtty->load();
        tavtest::pump(30);
        tavtest::answerSaveDialog(QStringLiteral("rty_fetch.txt"));
        QTest::mouseClick(rtty->cmdSave[1], Qt::LeftButton);
        QTest::mouseClick(rtty->cmdBaud[2], Qt::LeftButton);
        QTest::mouseClick(rtty->cmdStart, Qt::LeftButton);
        rtty->tmrGetRTTY.stop();
        // The demodulator's parameters before the Fetch, which it must restore afterwards.
        const QString params = emu.rttyParameters;
        const auto received = [&](const QString &text) {
            emu.control(QStringLiteral("rttyburst ") + text);
            EXPECT_TRUE(tavtest::waitFor([&] { return rig.pty->pendingOut() == 0; }));
            tavtest::pump(30);
            rtty->tmrGetRTTY_Timer();
        };
        received(QStringLiteral("cq cq de dl0xyz\\r\\n"));
        // Decoded as the Fetch starts, not yet read: before the gap.
        emu.control(QStringLiteral("rttyburst pse k"));
        EXPECT_TRUE(tavtest::waitFor([&] { return rig.pty->pendingOut() == 0; }));
        auto *mm = memman(rig);
        QTest::mouseClick(mm->cmdFetch, Qt::LeftButton);
        // After the Fetch the demodulator is on again with the same parameters, and the window is
        // still receiving.
        EXPECT_EQ(emu.rtty, 1) << "switched on again for the window still receiving";
        EXPECT_EQ(emu.rttyParameters, params);
        EXPECT_TRUE(rtty->receiving());
        EXPECT_TRUE(rtty->cmdStop->isEnabled());
        received(QStringLiteral("qru de dl0xyz\\r\\n"));
        // The line from before the Fetch, the one decoded as it started, and the one sent after
        // it.
        EXPECT_EQ(rtty->lblRy[11]->text(), QStringLiteral("CQ CQ DE DL0XYZ"));
        EXPECT_EQ(rtty->lblRy[12]->text(), QStringLiteral("PSE K"));
        EXPECT_EQ(rtty->lblRy[13]->text(), QStringLiteral("QRU DE DL0XYZ"));
        QTest::mouseClick(rtty->cmdStop, Qt::LeftButton);
        QFile f(G.filedirs[FileKind::Rtty] + QStringLiteral("rty_fetch.txt"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        // The gap the Fetch left is told where it was.
        const QString all = QString::fromLatin1(f.readAll());
        // The capture records the gap as a "Not received" line with both times and the reason,
        // between PSE K and the text that followed.
        EXPECT_TRUE(all.contains(QRegularExpression(QStringLiteral(
            "75/425/Nor\r\n \r\nCQ CQ DE DL0XYZ\r\nPSE K\r\nNot received from UTC : \\d+ \\w+ \\d+  \\d\\d:\\d\\d to "
            "UTC : \\d+ \\w+ \\d+  \\d\\d:\\d\\d : RTTY off for the work of the Memory Management window\r\n"
            "QRU DE DL0XYZ\r\n \r\nStop at"))))
            << all.toStdString();
    };
    // The RTTY window capturing into `name`, receiving when `start`.
    auto rttyWindow = [](const QString &name, bool start) {
        auto *rtty = Windows::get<frmRtty>();
        rtty->load();
        tavtest::pump(30);
        tavtest::answerSaveDialog(name);
        QTest::mouseClick(rtty->cmdSave[1], Qt::LeftButton);
        if (start)
            QTest::mouseClick(rtty->cmdStart, Qt::LeftButton);
        rtty->tmrGetRTTY.stop();
        return rtty;
    };
    // A Fetch during RTTY reception that the receiver fails: the Fetch's
    // box says how, before the reception's end, which it does not repeat.
    auto fetchFailsDuringRtty = [&](sim::Fault fault, bool goesOn) {
        // A propagation measurement runs alongside. It stops on the same failure without a box of
        // its own, since the Fetch has already told it.
        return [&, fault, goesOn](UsersLine &rig) {
            auto *rtty = rttyWindow(QStringLiteral("rty_fails.txt"), true);
            // A propagation measurement runs as well; it stops on the
            // same silence, which the Fetch has told.
            auto *prop = Windows::get<frmPropagation>();
            prop->load();
            QTest::mouseClick(prop->cmdStart, Qt::LeftButton);
            prop->tmrPropagation.stop();
            auto *mm = memman(rig);
            rig.pty->setFault(fault);
            QTest::mouseClick(mm->cmdFetch, Qt::LeftButton);
            // Ticks only when the fault ends the reception; three misses stop the measurement.
            for (int i = 0; i < 3 && !goesOn; ++i)
                prop->tmrPropagation_Timer();
            // Start is enabled again exactly when the measurement stopped.
            EXPECT_EQ(prop->cmdStart->isEnabled(), !goesOn);
            prop->unload();
            // Silence ends the reception and switches the demodulator off; another channel's reply
            // lets the reception go on.
            EXPECT_EQ(rtty->receiving(), goesOn);
            EXPECT_EQ(dynamic_cast<sim::JrcEmulator &>(*rig.emu).rtty, goesOn ? 1 : 0);
            rig.pty->setFault(sim::Fault::None);
            if (goesOn)
                QTest::mouseClick(rtty->cmdStop, Qt::LeftButton);
            rtty->unload();
        };
    };
    const Row rows[] = {
        {"NRD-535 Fetch RM during RTTY reception", 2, sim::Fault::None, fetchDuringRtty, "Fetch Rx ready", "now loaded"},
        {"NRD-545 Fetch RM during RTTY reception", 4, sim::Fault::None, fetchDuringRtty, "Fetch Rx ready", "now loaded"},
        {"NRD-535 Fetch RM during RTTY reception, silent", 2, sim::Fault::Silent,
         fetchFailsDuringRtty(sim::Fault::Silent, false), "Fetch Rx error",
         "The receiver did not answer\nwhen memory cell 000 was read."},
        {"NRD-545 Fetch RM during RTTY reception, another channel's reply", 4, sim::Fault::WrongChannel,
         fetchFailsDuringRtty(sim::Fault::WrongChannel, true), "Fetch Rx error",
         "answered wrongly\nwhen memory cell 000 was read."},
        {"NRD-545 Fill RM, silent from its opening reads", 4, sim::Fault::Silent,
         [&](UsersLine &rig) {
             // A Fetch while the receiver answers gives the cells to fill. Its boxes are cleared,
             // and then Fill meets silence.
             auto *mm = memman(rig);
             mm->cmdFetch->click(); // cells to fill, while the receiver answers
             DialogScript::shown.clear();
             DialogScript::answers = {vbYes};
             rig.pty->setFault(sim::Fault::Silent);
             ASSERT_TRUE(mm->cmdFill->isEnabled());
             mm->cmdFill->click();
         },
         "Fill Rx error", "did not answer"},
        {"NRD-545 Fill RM, garbled", 4, sim::Fault::Garbage,
         [&](UsersLine &rig) {
             auto *mm = memman(rig);
             // Cell 0 is given a record so that Fill has a cell to send.
             memState().image.setRecord(0, memJrcRecord(cellText(0), memFrequencyField(9650000), QLatin1Char('2'),
                                                        QLatin1Char('1'), QLatin1Char('1'), QLatin1Char('3')));
             DialogScript::shown.clear();
             DialogScript::answers = {vbYes};
             rig.pty->setFault(sim::Fault::Garbage);
             ASSERT_TRUE(mm->cmdFill->isEnabled());
             mm->cmdFill->click();
         },
         "Fill Rx error", "answered wrongly\nat memory cell 000.\nThe Rx memory was not filled completely."},
        {"NRD-545 Fetch RM, garbled", 4, sim::Fault::Garbage,
         [&](UsersLine &rig) {
             auto *mm = memman(rig);
             rig.pty->setFault(sim::Fault::Garbage);
             mm->cmdFetch->click();
         },
         "Fetch Rx error", "answered wrongly\nwhen memory cell 000 was read.\nNo cell was read"},
        {"NRD-535 Propagation Start, garbled", 2, sim::Fault::Garbage,
         [&](UsersLine &rig) {
             auto *prop = Windows::get<frmPropagation>();
             prop->load();
             rig.pty->setFault(sim::Fault::Garbage);
             // Start, then three ticks with the timer stopped, all meeting garbled replies.
             prop->cmdStart->click();
             prop->tmrPropagation.stop();
             for (int i = 0; i < 3; ++i)
                 prop->tmrPropagation_Timer();
             EXPECT_TRUE(prop->cmdStart->isEnabled()) << "the measurement stopped on its third miss";
             EXPECT_EQ(prop->lblFrequency->text(), panel->txtFrequencyA->text()) << "the window names what the panel shows";
         },
         "Propagation", "answered wrongly"},
        {"NRD-545 Update, another channel's reply", 4, sim::Fault::WrongChannel,
         [&](UsersLine &rig) {
             panel->activateWindow();
             ASSERT_TRUE(QTest::qWaitForWindowActive(panel));
             for (const sim::Fault f : {sim::Fault::None, sim::Fault::WrongChannel}) {
                 rig.pty->setFault(f); // answered first, so the failure is news
                 QTest::keyClick(panel->windowHandle(), Qt::Key_F5);
             }
             EXPECT_EQ(panel->txtFrequencyA->text(), QStringLiteral("?"));
         },
         "Error", "answered wrongly"},
        // Last: the line stays lost.
        {"NRD-545 RTTY Start on a lost line", 4, sim::Fault::None,
         [&](UsersLine &rig) {
             auto *rtty = rttyWindow(QStringLiteral("rty_lost.txt"), false);
             // The line is dropped before Start, and the loss message is cleared, so only Start's
             // own box counts.
             rig.pty->dropLine();
             ASSERT_TRUE(tavtest::waitFor([] { return rxPort().lost(); }));
             tavtest::pump(300);
             DialogScript::shown.clear(); // the loss's own message
             QTest::mouseClick(rtty->cmdStart, Qt::LeftButton);
             EXPECT_TRUE(rtty->cmdStart->isEnabled());
             EXPECT_FALSE(rtty->cmdStop->isEnabled());
             QFile f(G.filedirs[FileKind::Rtty] + QStringLiteral("rty_lost.txt"));
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             EXPECT_EQ(f.readAll(), QByteArray()) << "a reception that never ran is not captured";
         },
         "RTTY Decoder", "is closed since it was lost"},
    };
    panel = go();
    ASSERT_TRUE(panel);
    for (const Row &row : rows) {
        if (row.model != GetParam())
            continue;
        SCOPED_TRACE(row.name);
        DialogScript::shown.clear();
        row.run(*this);
        tavtest::pump(300);
        QList<ShownBox> told = DialogScript::shown;
        // Question boxes, the Yes prompts, are not counted.
        told.erase(std::remove_if(told.begin(), told.end(),
                                  [](const ShownBox &b) { return b.icon == MsgIcon::Question; }),
                   told.end());
        QString all;
        // All boxes, questions included, are listed in the failure message.
        for (const ShownBox &b : DialogScript::shown)
            all += b.title + QStringLiteral(": ") + b.text + QStringLiteral(" | ");
        EXPECT_EQ(told.size(), 1) << all.toStdString();
        if (told.isEmpty())
            continue;
        EXPECT_EQ(told.first().title, QLatin1String(row.title));
        EXPECT_TRUE(told.first().text.contains(QLatin1String(row.says))) << told.first().text.toStdString();
    }
}

// Models 1, 2 and 4; each row runs only for its own model.
INSTANTIATE_TEST_SUITE_P(Receivers, UsersLine, ::testing::Values(1, 2, 4), modelName);
INSTANTIATE_TEST_SUITE_P(Jrc, ToldOnceLine, ::testing::Values(2, 4), modelName);
