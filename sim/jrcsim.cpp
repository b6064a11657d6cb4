/*
 * Emulates the NRD-535 and NRD-545 receivers on a serial line. feed splits incoming bytes into
 * CR-ended commands and handles "H" (remote) and "I" (reports) itself. It drops setting commands
 * while in local and passes the rest to each model's handle, which answers through reply. Both
 * models keep their working settings in one JrcChannel and their memories in a vector of them.
 * Frequency changes from commands, recalls and the knob all pass through takeSettings, which calls
 * tuned and sends a report while reports are on. Console control lines move the knob, hold the
 * S-meter, and queue decoded RTTY text, which advance releases at the demodulator's character
 * pace.
 */
#include "sim/jrcsim.h"

#include <QTime>
#include <algorithm>
#include <cmath>

namespace sim {

namespace {

// Zero-fills to at least `width` digits without cutting a longer number: pad(7, 3) gives "007",
// pad(1234, 3) gives "1234".
QString pad(qint64 v, int width) { return QString::number(v).rightJustified(width, QLatin1Char('0')); }
// The sign is always written, zero taking "+": signedPad(-25, 4) gives "-0025".
QString signedPad(qint64 v, int width) { return (v < 0 ? QStringLiteral("-") : QStringLiteral("+")) + pad(qAbs(v), width); }

bool isDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Typed RTTY text: a backslash before r or n stands for the CR or LF of the decoded text.
QByteArray rttyBytes(const QString &typed)
{
    QByteArray out;
    for (int i = 0; i < typed.size(); ++i) {
        if (typed[i] == QLatin1Char('\\') && i + 1 < typed.size()) {
            const QChar e = typed[i + 1];
            if (e == QLatin1Char('r') || e == QLatin1Char('n') || e == QLatin1Char('\\')) {
                out += e == QLatin1Char('r') ? '\r' : e == QLatin1Char('n') ? '\n' : '\\';
                ++i;
                continue;
            }
        }
        out += typed[i].toLatin1();
    }
    return out;
}

} // namespace

// The clock starts from the host's local time of day, so "R0" answers something plausible before
// any "R1".
JrcEmulator::JrcEmulator(int channels, int smeter) : memory(channels), smeterRaw(smeter)
{
    setClock(QTime::currentTime().msecsSinceStartOfDay() / 1000);
}

bool JrcEmulator::allDigits(const QString &s, int from, int count)
{
    // A range that runs past either end is not all digits, so callers can test fields of a short
    // command without checking its length first.
    if (from < 0 || from + count > s.size())
        return false;
    for (int i = from; i < from + count; ++i)
        if (!isDigit(s[i]))
            return false;
    return true;
}

// Callers check the field with allDigits first, so the conversion never sees anything but digits.
int JrcEmulator::num(const QString &s, int from, int count) { return s.mid(from, count).toInt(); }

bool JrcEmulator::memoryCommand(const QString &cmd, int length,
                                const std::function<bool(int, JrcChannel &)> &parse, bool &known)
{
    const int n = int(cmd.size());
    // A command that is too short, has no three-digit channel, or names a channel beyond the
    // memory is not a memory command; returning false lets handle try its other forms.
    if (n < 4 || !allDigits(cmd, 1, 3) || num(cmd, 1, 3) >= memory.size())
        return false;
    const QChar c0 = cmd[0];
    const int channel = num(cmd, 1, 3);
    // Store commands must be exactly `length` characters: 1 letter, 3 channel digits and the
    // model's record (12 characters on the NRD-535, 16 on the NRD-545).
    if ((c0 == QLatin1Char('S') || c0 == QLatin1Char('K')) && n == length) {
        JrcChannel ch;
        // A malformed record still counts as a memory command (true), but `known` goes false, so
        // handle returns false and feed lists the command as unknown.
        known = parse(4, ch);
        if (!known)
            return true;
        memory[channel] = ch;
        // "S" also tunes to the stored settings, which can send a frequency report; "K" only
        // stores.
        if (c0 == QLatin1Char('S'))
            takeSettings(ch);
        return true;
    }
    if (c0 == QLatin1Char('C') && n == 4) {
        // A recall answers nothing; the frequency it brings is reported as
        // any other change of it is while reports are on.
        selectedChannel = channel;
        // The channel is selected even when empty, so a later "L" reads it back as "V", but only a
        // used channel changes the working settings.
        if (memory[selectedChannel].used)
            takeSettings(memory[selectedChannel]);
        return true;
    }
    return false;
}

void JrcEmulator::setClock(int secondsOfDay)
{
    // Wraps any count of seconds, negative ones too, into one day: -1 becomes (-1 + 86400) % 86400
    // = 86399.
    clockBase = ((secondsOfDay % 86400) + 86400) % 86400;
    // The elapsed timer restarts, so clockSeconds counts from this moment.
    clockRun.start();
}

// Elapsed milliseconds are added as whole seconds, wrapping at midnight: a base of 86399 with 2500
// ms elapsed gives 86401 % 86400 = 1.
int JrcEmulator::clockSeconds() const { return int((clockBase + clockRun.elapsed() / 1000) % 86400); }

void JrcEmulator::setFreq(qint64 hz)
{
    // Only the frequency changes; mode, bandwidth, attenuator and AGC are kept, and takeSettings
    // handles hooks and reports.
    JrcChannel c = cur;
    c.hz = hz;
    takeSettings(c);
}

void JrcEmulator::takeSettings(const JrcChannel &c)
{
    // The old frequency must be read before `cur` is overwritten, because tuned is given where the
    // receiver was.
    const double old = tunedFrequencyHz();
    // Only the frequency decides whether a report goes out; a change of mode or AGC alone stays
    // silent.
    const bool moved = c.hz != cur.hz;
    cur = c;
    tuned(old);
    // While reports are on, the receiver tells every change of its
    // frequency, whatever brought it: the knob, a recall, a command. A
    // setting that leaves the frequency where it was is not reported.
    if (reporting && moved)
        reply(frequencyReport());
}

void JrcEmulator::dial(qint64 hz)
{
    // Which panels lock the knob is a model choice: here in remote, on the NRD-545 only in remote
    // with its dial lock on.
    if (knobLocked()) {
        note(QStringLiteral("dial %1  ignored (remote)").arg(hz));
        return;
    }
    setFreq(hz);
}

QByteArray JrcEmulator::squelchReply() const
{
    // "Q0" while the squelch is open (a signal above the squelch level).
    return QByteArray("Q") + (meterRaw() >= squelchLevel() ? '0' : '1') + '\r';
}

QByteArray JrcEmulator::memoryReply(int channel) const
{
    // Told to, the receiver answers with its neighbour's record, as a late
    // reply to an earlier read would look.
    if (fault == Fault::WrongChannel && !memory.isEmpty())
        channel = (channel + 1) % int(memory.size());
    // The reply is "L", three channel digits, then the record, or "V" for an empty or out-of-range
    // channel.
    QByteArray r = "L" + pad(channel, 3).toLatin1();
    if (channel >= 0 && channel < memory.size() && memory[channel].used)
        r += channelText(memory[channel]);
    else
        r += "V";
    return r + "\r";
}

void JrcEmulator::feed(const QByteArray &bytes)
{
    // Bytes are kept across calls, so a command split over several reads is handled once its CR
    // arrives.
    m_pending += bytes;
    int cr;
    while ((cr = m_pending.indexOf('\r')) >= 0) {
        QByteArray raw = m_pending.left(cr);
        m_pending.remove(0, cr + 1);
        // Line feeds anywhere in the command are dropped, so CR LF endings work like a bare CR.
        raw.replace("\n", "");
        const QString cmd = QString::fromLatin1(raw);
        if (cmd.isEmpty()) {
            note(QStringLiteral("(empty command)"));
            continue;
        }
        // "H" and "I" are handled before the local check, so the receiver can always be put under
        // remote and have reports switched.
        if (cmd == QLatin1String("H1") || cmd == QLatin1String("H0")) {
            remote = cmd.endsWith(QLatin1Char('1'));
            note(cmd + (remote ? QStringLiteral("  remote") : QStringLiteral("  local")));
            continue;
        }
        if (cmd == QLatin1String("I1") || cmd == QLatin1String("I0")) {
            reporting = cmd.endsWith(QLatin1Char('1'));
            note(cmd + (reporting ? QStringLiteral("  reports on") : QStringLiteral("  reports off")));
            // Switching reports on sends the present one at once.
            if (reporting)
                reply(frequencyReport());
            continue;
        }
        // Every setting command is recorded, including those dropped in local or not understood;
        // the list keeps only the newest 4096.
        if (!isQuery(cmd)) {
            settingCommands << cmd;
            if (settingCommands.size() > 4096) // rxsim runs for hours
                settingCommands.removeFirst();
        }
        // In local only queries go through; setting commands are kept in `ignored` and change
        // nothing.
        if (!isQuery(cmd) && !remote) {
            ignored << cmd;
            note(readable(raw) + QStringLiteral("  ignored (local)"));
            continue;
        }
        if (!handle(cmd)) {
            unknown << cmd;
            note(readable(raw) + QStringLiteral("  unknown, ignored"));
            continue;
        }
        note(readable(raw));
    }
    // A line that never ends must not grow without bound.
    if (m_pending.size() > 4096)
        m_pending.clear();
}

bool JrcEmulator::control(const QString &line)
{
    const QStringList w = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (w.size() == 2 && w[0] == QLatin1String("dial")) {
        bool ok = false;
        const qint64 hz = w[1].toLongLong(&ok);
        // Up to eight digits, the widest frequency the NRD-535 "F" command carries.
        if (!ok || hz < 0 || hz > 99999999)
            return false;
        dial(hz);
        return true;
    }
    if (w.size() == 2 && w[0] == QLatin1String("smeter")) {
        bool ok = false;
        const int v = w[1].toInt(&ok);
        if (!ok || v < 0 || v > 999)
            return false;
        smeterRaw = v;
        // levelSet tells the base class the held meter number changed.
        levelSet();
        return true;
    }
    // Text after the word, as typed (its blanks are text too).
    auto typed = [&line, &w] { return rttyBytes(line.mid(line.indexOf(w[0]) + w[0].size() + 1)); };
    if (w.size() >= 2 && w[0] == QLatin1String("rttyburst")) {
        // The burst goes out whole in one reply and only while RTTY is on; the line is accepted
        // either way.
        if (rtty)
            reply(typed());
        return true;
    }
    if (w.size() >= 2 && w[0] == QLatin1String("rtty")) {
        // Text sent while the demodulator is off is never decoded.
        if (!rtty)
            return true;
        // An empty queue starts a new run timed from now; text added to a running run keeps that
        // run's pace instead of restarting it.
        if (m_air.isEmpty()) {
            m_airStartUs = nowMs() * 1000;
            m_airDecoded = 0;
        }
        m_air += typed();
        // Releases whatever is already due, which is at least the first character of a new run,
        // and schedules the rest.
        advance();
        return true;
    }
    return Emulator::control(line);
}

qint64 JrcEmulator::advance()
{
    // Character n of a run is decoded 7.5 bits times n after its first, in
    // whole microseconds from the run's start, so no error adds up.
    const auto dueUs = [this](qint64 n) { return m_airStartUs + n * 7500000 / rttyBaud(); };
    const qint64 nowUs = nowMs() * 1000;
    QByteArray decoded;
    // Releases every character whose time has come, so a late call catches up in one go.
    while (!m_air.isEmpty() && dueUs(m_airDecoded) <= nowUs) {
        // A character that comes while the demodulator is off is lost.
        if (rtty)
            decoded += m_air.front();
        m_air.remove(0, 1);
        ++m_airDecoded;
    }
    reply(decoded);
    // The next due time is rounded up to whole milliseconds: at 50 baud, a run started at 1000 ms
    // has character 1 due at 1150000 µs, giving 1150; -1 means nothing is left.
    const qint64 next = m_air.isEmpty() ? -1 : (dueUs(m_airDecoded) + 999) / 1000;
    // wakeAt, when set, is told when to call advance again.
    if (next >= 0 && wakeAt)
        wakeAt(next);
    return next;
}

int Nrd535Emulator::rttyBaud() const
{
    // Only the first two characters of the "U3" text count: "65" gives 45 baud, "00" 75, anything
    // else, an empty text too, 50.
    const QString code = rttyParameters.left(2);
    return code == QLatin1String("65") ? 45 : code == QLatin1String("00") ? 75 : 50;
}

int Nrd545Emulator::rttyBaud() const
{
    // The first two characters read as the speed itself; 45 and 75 are kept and anything else, an
    // empty text too, gives 50.
    const int rate = rttyParameters.left(2).toInt();
    return rate == 45 || rate == 75 ? rate : 50;
}

int JrcEmulator::meterRaw() const
{
    const auto s = bandLevel();
    // With a band level, the model's scale is used and held to 0..255; without one, the held
    // smeterRaw goes out as set, up to the 999 control allows.
    return s ? std::clamp(rawForLevel(*s), 0, 255) : smeterRaw;
}

QStringList JrcEmulator::controlHelp() const
{
    // The help text describes the control words handled above; the remaining words are
    // Emulator::control's.
    return {QStringLiteral("dial HZ         turn the tuning knob to HZ"),
            QStringLiteral("smeter N        hold the raw S-meter number at N (000..255; lower is stronger on the NRD-535)"),
            QStringLiteral("rtty TEXT       send TEXT as decoded RTTY while RTTY is on, a character at a time"),
            QStringLiteral("                at the demodulator's pace for the speed set (45, 50, 75 baud)"),
            QStringLiteral("rttyburst TEXT  send TEXT as decoded RTTY at once, at the line's speed"),
            QStringLiteral("                (in both, \\r and \\n in TEXT send CR and LF; no line end is"),
            QStringLiteral("                added, so end a line with \\r\\n: rtty CQ DE TEST\\r\\n)"),
            QStringLiteral("(dial also sends a frequency report while reports are on, \"I1\";"),
            QStringLiteral(" in remote, \"H1\", the knob is locked and dial does nothing,"),
            QStringLiteral(" on the NRD-545 while its dial lock \"DD1\" is on)")};
}

// ---------------------------------------------------------------- NRD-535

Nrd535Emulator::Nrd535Emulator() : JrcEmulator(200, 113)
{
    // Powers up on 10 MHz with mode 4, bandwidth 0 and AGC digit 1; the 200 memories start unused.
    cur.hz = 10000000;
    cur.mode = 4;
    cur.bw = 0;
    cur.agc = 1;
}

QByteArray Nrd535Emulator::channelText(const JrcChannel &c) const
{
    // Twelve digits in the order parseSettings reads them: 10 MHz, mode 4, AGC 1 give
    // "004100000001".
    return (QString::number(c.att) + QString::number(c.bw) + QString::number(c.mode) + pad(c.hz, 8)
            + QString::number(c.agc))
        .toLatin1();
}

int Nrd535Emulator::rawForLevel(double s) const
{
    // The meter reads a quarter S-unit a step down from 137, compressed
    // below S6 and stretched above S13.
    const double x = s > 13 ? 13 + (s - 13) / 1.34 : s < 6 ? (s - 2.64) / 0.56 : s;
    return int(std::lround(137 - 4 * x));
}

QByteArray Nrd535Emulator::frequencyReport() const { return "I" + channelText(cur) + "\r"; }

bool Nrd535Emulator::isQuery(const QString &cmd) const
{
    // Queries are exact words plus the "L" range read with six digits; anything else counts as a
    // setting command and is dropped in local.
    return cmd == QLatin1String("M") || cmd == QLatin1String("R0") || cmd == QLatin1String("T")
        || cmd == QLatin1String("P") || cmd == QLatin1String("N") || cmd == QLatin1String("Q")
        || cmd == QLatin1String("L") || cmd == QLatin1String("U2")
        || (cmd.size() == 7 && cmd.startsWith(QLatin1Char('L')) && allDigits(cmd, 1, 6));
}

bool Nrd535Emulator::handle(const QString &cmd)
{
    const QChar c0 = cmd[0];
    const int n = int(cmd.size());
    // Single-digit settings must be exactly two characters with the digit no higher than `max`;
    // "A2" or "A10" is not understood.
    auto digitIn = [&](int max) { return n == 2 && isDigit(cmd[1]) && cmd[1].digitValue() <= max; };
    auto channelAt = [&](int from) { return allDigits(cmd, from, 3) && num(cmd, from, 3) < memory.size(); };

    if (cmd == QLatin1String("M")) {
        reply("M" + pad(meterRaw(), 3).toLatin1() + "\r");
        return true;
    }
    if (cmd == QLatin1String("T")) { reply("T" + QByteArray::number(power) + "\r"); return true; }
    if (cmd == QLatin1String("N")) { reply("N" + QByteArray::number(noiseblanker) + "\r"); return true; }
    if (cmd == QLatin1String("Q")) { reply(squelchReply()); return true; }
    // Before any recall (selectedChannel -1), "L" reads channel 0.
    if (cmd == QLatin1String("L")) { reply(memoryReply(qMax(0, selectedChannel))); return true; }
    if (cmd == QLatin1String("U2")) { reply("U2" + userSettings.value(2, QStringLiteral("+0000")).toLatin1() + "\r"); return true; }
    if (cmd == QLatin1String("P")) { reply(("P" + signedPad(passbandShift, 4)).toLatin1() + "\r"); return true; }
    if (cmd == QLatin1String("R0")) {
        const int s = clockSeconds();
        // Seconds become hhmmss: 3725 s answers "R010205".
        reply("R" + (pad(s / 3600, 2) + pad(s / 60 % 60, 2) + pad(s % 60, 2)).toLatin1() + "\r");
        return true;
    }
    if (c0 == QLatin1Char('L') && n == 7 && allDigits(cmd, 1, 6)) {
        const int from = num(cmd, 1, 3), to = num(cmd, 4, 3);
        // The range is inclusive and stops at the last channel; a start above the end sends
        // nothing but still counts as understood.
        for (int ch = from; ch <= to && ch < memory.size(); ++ch)
            reply(memoryReply(ch));
        return true;
    }
    // These settings change `cur` directly without a report, which only a frequency change would
    // bring.
    if (c0 == QLatin1Char('A') && digitIn(1)) { cur.att = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('B') && digitIn(3)) { cur.bw = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('D') && digitIn(8)) { cur.mode = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('G') && digitIn(2)) { cur.agc = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('N') && digitIn(2)) { noiseblanker = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('X') && digitIn(1)) { rtty = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('T') && digitIn(1)) { power = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('O') && digitIn(1)) { timerRelay = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('F') && n == 9 && allDigits(cmd, 1, 8)) {
        setFreq(cmd.mid(1).toLongLong());
        return true;
    }
    if (c0 == QLatin1Char('W') && n == 5 && allDigits(cmd, 1, 4)) { bandwidthControl = num(cmd, 1, 4); return true; }
    if (c0 == QLatin1Char('P') && n == 6 && (cmd[1] == QLatin1Char('+') || cmd[1] == QLatin1Char('-'))
        && allDigits(cmd, 2, 4)) {
        passbandShift = num(cmd, 2, 4) * (cmd[1] == QLatin1Char('-') ? -1 : 1);
        return true;
    }
    // "J1ccc" stores the working settings in channel ccc and marks it used.
    if (cmd.startsWith(QLatin1String("J1")) && n == 5 && channelAt(2)) {
        memory[num(cmd, 2, 3)] = cur;
        memory[num(cmd, 2, 3)].used = true;
        return true;
    }
    // Status or channel settings: ccc, attenuator, bandwidth, mode, 8 frequency digits, AGC.
    auto parseSettings = [&](int from, JrcChannel &out) {
        // The 12 digits are attenuator, bandwidth, mode, 8 frequency digits and AGC, so "S"/"K"
        // commands are 16 characters long.
        if (!allDigits(cmd, from, 12))
            return false;
        out.att = cmd[from].digitValue();
        out.bw = cmd[from + 1].digitValue();
        out.mode = cmd[from + 2].digitValue();
        out.hz = cmd.mid(from + 3, 8).toLongLong();
        out.agc = cmd[from + 11].digitValue();
        out.used = true;
        return true;
    };
    if (bool known = true; memoryCommand(cmd, 16, parseSettings, known))
        return known;
    if (c0 == QLatin1Char('R') && n == 8 && cmd[1] == QLatin1Char('1') && allDigits(cmd, 2, 6)) {
        // Hours, minutes and seconds are not range-checked; setClock wraps the sum, so "R1250000"
        // sets 01:00:00.
        setClock(num(cmd, 2, 2) * 3600 + num(cmd, 4, 2) * 60 + num(cmd, 6, 2));
        return true;
    }
    if (c0 == QLatin1Char('U') && n >= 2) {
        if (cmd[1] == QLatin1Char('5') && n == 5 && channelAt(2)) {
            // "U5ccc" empties a channel, leaving it unused with all fields zero.
            memory[num(cmd, 2, 3)] = JrcChannel{};
            return true;
        }
        if (cmd[1] == QLatin1Char('3')) {
            // The rest of the command is kept as text, even when empty; only rttyBaud reads it.
            rttyParameters = cmd.mid(2);
            return true;
        }
        if (cmd[1] == QLatin1Char('2') && n == 7 && (cmd[2] == QLatin1Char('+') || cmd[2] == QLatin1Char('-'))
            && allDigits(cmd, 3, 4)) {
            userSettings[2] = cmd.mid(2);
            return true;
        }
        // Single-digit user items: item 0 takes 0..2; items 1, 4 and 6..9 take 0..1; items 2, 3
        // and 5 are refused here.
        if (n == 3 && isDigit(cmd[1]) && isDigit(cmd[2])) {
            const int item = cmd[1].digitValue(), v = cmd[2].digitValue();
            const bool ok = (item == 0 && v <= 2) || (item == 1 && v <= 1) || (item >= 4 && item != 5 && v <= 1);
            if (ok) {
                userSettings[item] = cmd.mid(2);
                return true;
            }
        }
    }
    return false;
}

// ---------------------------------------------------------------- NRD-545

Nrd545Emulator::Nrd545Emulator() : JrcEmulator(1000, 64)
{
    // Powers up like the NRD-535 but with AGC time 30 and 1000 memories.
    cur.hz = 10000000;
    cur.mode = 4;
    cur.bw = 0;
    cur.agc = 30;
    // A receiver fresh from its power-on: the bandwidth control at its AM
    // width, IF gain full and tone in the middle; 0 is no value it holds for
    // the first two, so a panel read them as unknown.
    bandwidthControl = 600;
    ifgain = 255;
    tone = 127;
}

QByteArray Nrd545Emulator::channelText(const JrcChannel &c) const
{
    // Sixteen digits, two zeros set between mode and frequency and AGC time padded to three:
    // "0040010000000030" for the power-on settings.
    return (QString::number(c.att) + QString::number(c.bw) + QString::number(c.mode) + QStringLiteral("00")
            + pad(c.hz, 8) + pad(c.agc, 3))
        .toLatin1();
}

int Nrd545Emulator::rawForLevel(double s) const
{
    // Six steps an S-unit from 28 up to S9, then 12.8.
    return int(std::lround(s <= 9.2 ? 28 + 6 * s : 12.8 * s - 35));
}

QByteArray Nrd545Emulator::frequencyReport() const { return "I" + channelText(cur) + "\r"; }

bool Nrd545Emulator::isQuery(const QString &cmd) const
{
    // Built once on first use; the "L" range read is matched by pattern below.
    static const QStringList q = {QStringLiteral("M"),  QStringLiteral("W"),  QStringLiteral("NN"),
                                  QStringLiteral("F"),  QStringLiteral("P"),  QStringLiteral("HH"),
                                  QStringLiteral("LL"), QStringLiteral("KK"), QStringLiteral("JJ"),
                                  QStringLiteral("N"),  QStringLiteral("FF"), QStringLiteral("GG"),
                                  QStringLiteral("R0"), QStringLiteral("I"),  QStringLiteral("T"),
                                  QStringLiteral("Q"),  QStringLiteral("L"),  QStringLiteral("U14"),
                                  QStringLiteral("BB"), QStringLiteral("EE"), QStringLiteral("DD")};
    return q.contains(cmd) || (cmd.size() == 7 && cmd.startsWith(QLatin1Char('L')) && allDigits(cmd, 1, 6));
}

bool Nrd545Emulator::handle(const QString &cmd)
{
    const int n = int(cmd.size());
    const QChar c0 = cmd[0];
    auto digitIn = [&](int max) { return n == 2 && isDigit(cmd[1]) && cmd[1].digitValue() <= max; };
    auto channelAt = [&](int from) { return allDigits(cmd, from, 3) && num(cmd, from, 3) < memory.size(); };
    auto answer = [&](const QString &text) { reply(text.toLatin1() + "\r"); };
    // Only a prefix test, so each use also checks the length it needs.
    auto two = [&](const char *letters) { return cmd.startsWith(QLatin1String(letters)); };
    // The field takes exactly three digits after the two letters; any other form is refused
    // without trying other commands.
    auto threeAfterTwo = [&](int &field) {
        if (n == 5 && allDigits(cmd, 2, 3)) {
            field = num(cmd, 2, 3);
            return true;
        }
        return false;
    };

    // Queries
    if (cmd == QLatin1String("M")) { answer(QStringLiteral("M") + pad(meterRaw(), 3)); return true; }
    if (cmd == QLatin1String("I")) { reply(frequencyReport()); return true; }
    if (cmd == QLatin1String("T")) { answer(QStringLiteral("T") + QString::number(power)); return true; }
    if (cmd == QLatin1String("Q")) { reply(squelchReply()); return true; }
    if (cmd == QLatin1String("L")) { reply(memoryReply(qMax(0, selectedChannel))); return true; }
    if (cmd == QLatin1String("U14")) { answer(QStringLiteral("U14") + userSettings.value(14, QStringLiteral("+0000"))); return true; }
    if (cmd == QLatin1String("BB")) { answer(QStringLiteral("BB") + QString::number(nrbc)); return true; }
    if (cmd == QLatin1String("EE")) { answer(QStringLiteral("EE") + QString::number(notch)); return true; }
    if (cmd == QLatin1String("DD")) { answer(QStringLiteral("DD") + QString::number(dialLock)); return true; }
    // Dial lock takes only 0 or 1, and its state decides knobLocked in remote.
    if (two("DD") && n == 3 && isDigit(cmd[2]) && cmd[2].digitValue() <= 1) { dialLock = cmd[2].digitValue(); return true; }
    if (cmd == QLatin1String("W")) { answer(QStringLiteral("W") + pad(bandwidthControl, 3)); return true; }
    if (cmd == QLatin1String("NN")) { answer(QStringLiteral("NN") + pad(cur.agc, 3)); return true; }
    // This model answers with ten frequency digits, to match its "F" setting command.
    if (cmd == QLatin1String("F")) { answer(QStringLiteral("F") + pad(cur.hz, 10)); return true; }
    if (cmd == QLatin1String("P")) { answer(QStringLiteral("P") + signedPad(passbandShift, 3)); return true; }
    if (cmd == QLatin1String("HH")) { answer(QStringLiteral("HH") + pad(ifgain, 3)); return true; }
    if (cmd == QLatin1String("LL")) { answer(QStringLiteral("LL") + pad(squelch, 3)); return true; }
    if (cmd == QLatin1String("KK")) { answer(QStringLiteral("KK") + pad(tone, 3)); return true; }
    if (cmd == QLatin1String("JJ")) { answer(QStringLiteral("JJ") + pad(volume, 3)); return true; }
    if (cmd == QLatin1String("N")) { answer(QStringLiteral("N") + QString::number(noiseblanker)); return true; }
    if (cmd == QLatin1String("FF")) { answer(QStringLiteral("FF") + pad(nbLevel, 3)); return true; }
    if (cmd == QLatin1String("GG")) { answer(QStringLiteral("GG") + signedPad(notchValue, 4)); return true; }
    if (cmd == QLatin1String("R0")) {
        const int s = clockSeconds();
        // Clock reads go out as hhmmss, although "R1" below sets only hours and minutes.
        answer(QStringLiteral("R") + pad(s / 3600, 2) + pad(s / 60 % 60, 2) + pad(s % 60, 2));
        return true;
    }
    if (c0 == QLatin1Char('L') && n == 7 && allDigits(cmd, 1, 6)) {
        const int from = num(cmd, 1, 3), to = num(cmd, 4, 3);
        for (int ch = from; ch <= to && ch < memory.size(); ++ch)
            reply(memoryReply(ch));
        return true;
    }

    // Two-letter settings first: their first letter is also a one-letter command.
    if (two("NN")) return threeAfterTwo(cur.agc);
    if (two("HH")) return threeAfterTwo(ifgain);
    if (two("LL")) return threeAfterTwo(squelch);
    if (two("KK")) return threeAfterTwo(tone);
    if (two("JJ")) return threeAfterTwo(volume);
    if (two("FF")) return threeAfterTwo(nbLevel);
    if (two("BB") && n == 3 && isDigit(cmd[2])) { nrbc = cmd[2].digitValue(); return true; }
    if (two("EE") && n == 3 && isDigit(cmd[2])) { notch = cmd[2].digitValue(); return true; }
    if (two("CC") && n == 3 && isDigit(cmd[2])) { ecss = cmd[2].digitValue(); return true; }
    if (two("GG") && n == 7 && (cmd[2] == QLatin1Char('+') || cmd[2] == QLatin1Char('-')) && allDigits(cmd, 3, 4)) {
        notchValue = num(cmd, 3, 4) * (cmd[2] == QLatin1Char('-') ? -1 : 1);
        return true;
    }
    // "MM21" toggles rather than sets, so two in a row leave channelMode as it was.
    if (cmd == QLatin1String("MM21")) { channelMode = !channelMode; return true; }

    if (c0 == QLatin1Char('A') && digitIn(1)) { cur.att = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('B') && digitIn(2)) { cur.bw = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('D') && digitIn(9)) { cur.mode = cmd[1].digitValue(); return true; }
    // Slow and fast take the receiver's preset times; off has none.
    if (cmd == QLatin1String("G0")) { cur.agc = 80; return true; }
    if (cmd == QLatin1String("G1")) { cur.agc = 10; return true; }
    // The AGC time is what "NN" reads back and what memory records keep.
    if (cmd == QLatin1String("G2")) { cur.agc = 0; return true; }
    if (c0 == QLatin1Char('N') && digitIn(2)) { noiseblanker = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('T') && digitIn(1)) { power = cmd[1].digitValue(); return true; }
    if (c0 == QLatin1Char('O') && digitIn(1)) { timerRelay = cmd[1].digitValue(); return true; }
    // Ten digits here, unlike the NRD-535's eight.
    if (c0 == QLatin1Char('F') && n == 11 && allDigits(cmd, 1, 10)) {
        setFreq(cmd.mid(1).toLongLong());
        return true;
    }
    if (c0 == QLatin1Char('W') && n == 4 && allDigits(cmd, 1, 3)) { bandwidthControl = num(cmd, 1, 3); return true; }
    if (c0 == QLatin1Char('P') && n == 5 && (cmd[1] == QLatin1Char('+') || cmd[1] == QLatin1Char('-'))
        && allDigits(cmd, 2, 3)) {
        passbandShift = num(cmd, 2, 3) * (cmd[1] == QLatin1Char('-') ? -1 : 1);
        return true;
    }
    if (cmd.startsWith(QLatin1String("J1")) && n == 5 && channelAt(2)) {
        memory[num(cmd, 2, 3)] = cur;
        memory[num(cmd, 2, 3)].used = true;
        return true;
    }
    // ccc, attenuator, bandwidth, mode, "00", 8 frequency digits, AGC time.
    auto parseSettings = [&](int from, JrcChannel &out) {
        // All 16 characters must be digits, the two between mode and frequency too, though they
        // are skipped when read; "S"/"K" commands are 20 long.
        if (!allDigits(cmd, from, 16))
            return false;
        out.att = cmd[from].digitValue();
        out.bw = cmd[from + 1].digitValue();
        out.mode = cmd[from + 2].digitValue();
        out.hz = cmd.mid(from + 5, 8).toLongLong();
        out.agc = num(cmd, from + 13, 3);
        out.used = true;
        return true;
    };
    if (bool known = true; memoryCommand(cmd, 20, parseSettings, known))
        return known;
    if (c0 == QLatin1Char('R') && n == 6 && cmd[1] == QLatin1Char('1') && allDigits(cmd, 2, 4)) {
        // Seconds start from zero at each setting: "R11230" sets 12:30:00.
        setClock(num(cmd, 2, 2) * 3600 + num(cmd, 4, 2) * 60);
        return true;
    }
    if (c0 == QLatin1Char('U')) {
        // "U23x" with exactly one digit sets the RTTY state that gates decoded text.
        if (two("U23") && n == 4 && isDigit(cmd[3])) { rtty = cmd[3].digitValue(); return true; }
        if (cmd.startsWith(QLatin1String("U15"))) { rttyParameters = cmd.mid(3); return true; }
        if (cmd.startsWith(QLatin1String("U29")) && n == 6 && allDigits(cmd, 3, 3)) { nrLevel = num(cmd, 3, 3); return true; }
        if (cmd.startsWith(QLatin1String("U30")) && n == 6 && allDigits(cmd, 3, 3)) { bcLevel = num(cmd, 3, 3); return true; }
        // Other user items take two item digits and a value whose form depends on the item: 14 a
        // sign and four digits (as "U14" reads back), 20 two digits, 21 and 22 three, other items
        // up to 32 one digit.
        if (n >= 4 && allDigits(cmd, 1, 2)) {
            const int item = num(cmd, 1, 2);
            const QString v = cmd.mid(3);
            bool ok = false;
            if (item == 14)
                ok = v.size() == 5 && (v[0] == QLatin1Char('+') || v[0] == QLatin1Char('-')) && allDigits(v, 1, 4);
            else if (item == 20)
                ok = v.size() == 2 && allDigits(v, 0, 2);
            else if (item == 21 || item == 22)
                ok = v.size() == 3 && allDigits(v, 0, 3);
            else if (item >= 1 && item <= 32)
                ok = v.size() == 1 && isDigit(v[0]);
            if (ok) {
                userSettings[item] = v;
                return true;
            }
        }
    }
    // Anything not matched, or matched with a bad form, goes back to feed as unknown.
    return false;
}

} // namespace sim
