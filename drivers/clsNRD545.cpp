/*
 * Drives an NRD-545 by building each JRC command from letters and padded digits and sending it,
 * mostly through sendSetting or bracketedCommand, which wrap it in the H1/H0 remote bracket of the
 * shared JRC base. Reads send a command and take digits at fixed 1-based positions of the reply
 * with field. settingRead and dspRead share the pattern: whatever they collect passes through
 * replyTaken, so an answer of the wrong shape fails the read like silence and leaves m_readOk
 * false. The full status goes through memory channel 999, and InitNRD545 fills the panel's name
 * tables.
 */
#include "drivers/clsNRD545.h"

#include "core/tables.h"
#include "core/delay.h"
#include "core/exchange.h"
#include "core/globals.h"
#include "core/numtext.h"
#include "drivers/memrecord.h"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {
// 1-based character access; a position past either end gives a space, so a short record yields
// blanks instead of an out-of-range index.
QChar at(const QString &s, int pos) { return pos >= 1 && pos <= s.size() ? s[pos - 1] : QLatin1Char(' '); }
} // namespace

clsNRD545::clsNRD545(CommControl &port, QObject *parent) : JrcReceiver(port, parent) {}

bool clsNRD545::setRttyOnOff(int16_t v)
{
    return sendSetting(QStringLiteral("U23") + plain(v), [&] { emit RttyonoffChanged(v); });
}

bool clsNRD545::setPowerOnOff(int16_t v)
{
    return sendSetting(QStringLiteral("T") + plain(v), [&] { emit PoweronoffChanged(v); });
}

QString clsNRD545::RxStatus()
{
    // A lost line skips the bracket entirely and clears rxstatustext.
    if (m_port.lost())
        return setStatusResult(QString(), false);
    QString reply;
    bool ok = false;
    bracketed([&] {
        send(QStringLiteral("MM21"));
        Delay(25);
        send(QStringLiteral("J1999"));
        Delay(25);
        send(QStringLiteral("MM21"));
        m_port.clearInput();
        // The input is discarded after the earlier commands, so only the answer to "L999999" can
        // be collected; n is 21 for "L999", 16 digits and the CR.
        Delay(kBracketDelayMs);
        send(QStringLiteral("L999999"));
        ok = awaitReply(reply, 21, statusForm(QStringLiteral("999"), 16));
    });
    // Reply "L999" "102" "00" "01234567" "030": digits 18..20 give 30, floored /10 to step 3, and
    // the result is "X102012345673"; on a failed read setStatusResult drops this text anyway.
    const QString agc = digit(floorInt(field(reply, 18, 3) / 10.0));
    // A reply of another form (a "?", garbage) fails the read as silence does.
    return setStatusResult(QStringLiteral("X") + reply.mid(4, 3) + reply.mid(9, 8) + agc,
                           replyTaken(ok, statusReplyFits(reply, QStringLiteral("999"), 16)));
}

bool clsNRD545::setRxStatus(const QString &text)
{
    // Inverse of RxStatus: "X102012345673" becomes "S999" "102" "00" "01234567" "030", the AGC
    // step times ten in three digits.
    const bool sent = bracketedCommand(QStringLiteral("S999") + text.mid(1, 3) + QStringLiteral("00") + text.mid(4, 8)
                     + zeros(int64_t(field(text, 13, 1)) * 10, 3));
    if (sent)
        emit RxStatusChanged(text);
    return sent;
}

QString clsNRD545::settingRead(const QString &cmd, int n, bool inBracket)
{
    Exchange ex;
    QString reply;
    // Input is discarded before the bracket opens, so the bracketed form also drops nothing the H1
    // commands bring back.
    m_port.clearInput();
    auto body = [&] {
        send(cmd);
        m_readOk = awaitReply(reply, n, settingForm(cmd, n));
    };
    if (inBracket)
        bracketed(body);
    else
        body();
    // Garbage is no reading: nothing may be shown or written back from it.
    m_readOk = replyTaken(m_readOk, settingReplyFits(reply, cmd, n));
    return m_readOk ? reply : QString();
}

QString clsNRD545::dspRead(const QString &cmd, int n)
{
    QString reply;
    bool ok = true;
    bracketed([&] {
        m_port.clearInput();
        // With an empty command only the bracket opens and closes; nothing is awaited and m_readOk
        // comes out true with an empty reply.
        if (!cmd.isEmpty()) {
            send(cmd);
            ok = awaitReply(reply, n, settingForm(cmd, n));
        }
    });
    m_readOk = replyTaken(ok, cmd.isEmpty() || settingReplyFits(reply, cmd, n));
    return m_readOk ? reply : QString();
}

int16_t clsNRD545::Attenuator() { return int16_t(field(RxStatus(), 2, 1)); }
bool clsNRD545::setAttenuator(int16_t v)
{
    return sendSetting(QStringLiteral("A") + digit(v), [&] { emit AttenuatorChanged(v); });
}

bool clsNRD545::setBandwidth(int16_t v)
{
    return sendSetting(QStringLiteral("B") + digit(v), [&] { emit BandwidthChanged(v); });
}

int16_t clsNRD545::Bandwidthcontrol()
{
    // Everything after the "W" is taken as the value and rounded half-to-even.
    return int16_t(roundHalfEven(field(settingRead(QStringLiteral("W"), 5, false), 2)));
}
int16_t clsNRD545::Bandwidthcontrolxxx()
{
    return int16_t(roundHalfEven(field(settingRead(QStringLiteral("W"), 5, true), 2)));
}
bool clsNRD545::setBandwidthcontrol(int16_t v)
{
    bool sent;
    {
        Exchange ex;
        sent = send(QStringLiteral("W") + zeros(v, 3));
    }
    if (sent)
        emit BandwidthcontrolChanged(v);
    return sent;
}

int16_t clsNRD545::Mode() { return int16_t(field(RxStatus(), 4, 1)); }
bool clsNRD545::setMode(int16_t v)
{
    return sendSetting(QStringLiteral("D") + digit(v), [&] { emit ModeChanged(v); });
}

bool clsNRD545::setEcss(int16_t v)
{
    return sendSetting(QStringLiteral("CC") + digit(v), [&] { emit EcssChanged(v); });
}

int16_t clsNRD545::Agcspeed()
{
    const QString reply = settingRead(QStringLiteral("NN"), 6, false);
    if (!m_readOk)
        return 0;
    // "NN" and the AGC time in three digits, as the two-letter reads answer.
    return int16_t(std::clamp<int64_t>(roundHalfEven(field(reply, 3) / 10.0), 1, 9));
}
bool clsNRD545::setAgcspeed(int16_t v)
{
    QString cmd;
    // Steps 1..9 become "NN010".."NN090"; any other value sends nothing, yet the bracket still
    // runs and success only means the line is not lost.
    if (v >= 1 && v <= 9)
        cmd = QStringLiteral("NN") + zeros(int64_t(v) * 10, 3);
    else if (v == 0)
        cmd = QStringLiteral("G2");
    bool sent = false;
    bracketed([&] {
        if (!cmd.isEmpty())
            sent = send(cmd);
        else
            sent = !m_port.lost();
    });
    if (sent)
        emit AgcspeedChanged(v);
    return sent;
}

// "F0001234567" drops its first three characters, leaving 1234567, so 1234.567 kHz.
double clsNRD545::FrequencyA() { return field(settingRead(QStringLiteral("F"), 12, true), 4) / 1000.0; }
bool clsNRD545::setFrequencyA(double khz)
{
    // 1234.567 kHz rounds to 1234567 and is sent as "F0001234567".
    return sendSetting(QStringLiteral("F") + zeros(std::llround(khz * 1000.0), 10), [&] { emit FrequencyAChanged(khz); });
}

// The argument is ignored: every call sends "MM21" in the bracket.
void clsNRD545::FreqOrChan(int16_t) { bracketedCommand(QStringLiteral("MM21")); }

int16_t clsNRD545::PassBandShift() { return int16_t(field(settingRead(QStringLiteral("P"), 6, false), 2)); }
int16_t clsNRD545::PassBandShiftxxx() { return int16_t(field(settingRead(QStringLiteral("P"), 6, true), 2)); }
bool clsNRD545::setPassBandShift(int16_t v)
{
    bool sent;
    {
        Exchange ex;
        // signedZeros always writes a sign: -50 goes out as "P-050", 50 as "P+050".
        sent = send(QStringLiteral("P") + signedZeros(v, 3));
    }
    if (sent)
        emit PassbandshiftChanged(v);
    return sent;
}

int16_t clsNRD545::Ifgain() { return int16_t(field(settingRead(QStringLiteral("HH"), 6, false), 3)); }
bool clsNRD545::setIfgain(int16_t v)
{
    return sendSetting(QStringLiteral("HH") + zeros(v, 3), [&] { emit IfgainChanged(v); });
}

int16_t clsNRD545::Squelch() { return int16_t(field(settingRead(QStringLiteral("LL"), 6, false), 3)); }
bool clsNRD545::setSquelch(int16_t v)
{
    return sendSetting(QStringLiteral("LL") + zeros(v, 3), [&] { emit SquelchChanged(v); });
}

int16_t clsNRD545::Tone() { return int16_t(field(settingRead(QStringLiteral("KK"), 6, false), 3)); }
bool clsNRD545::setTone(int16_t v)
{
    return sendSetting(QStringLiteral("KK") + zeros(v, 3), [&] { emit ToneChanged(v); });
}

int16_t clsNRD545::Volume() { return int16_t(field(settingRead(QStringLiteral("JJ"), 6, false), 3)); }
bool clsNRD545::setVolume(int16_t v)
{
    return sendSetting(QStringLiteral("JJ") + zeros(v, 3), [&] { emit VolumeChanged(v); });
}

QString clsNRD545::Memory(int16_t channel)
{
    Exchange ex;
    m_port.clearInput();
    // Channel 5 sends "L005005"; ccc adds 1000 and keeps the last three digits.
    send(QStringLiteral("L") + ccc(channel) + ccc(channel));
    const QString r = collectRecord(21, memoryForm(channel, 16));
    m_readOk = replyTaken(m_readOk, memoryReplyFits(r, channel, 16));
    if (!m_readOk)
        return QString();
    // The fifth character "V" marks an empty channel, which memoryReplyFits accepts as the
    // five-character reply "L005V".
    if (at(r, 5) == QLatin1Char('V'))
        return memEmptyRecord(r.mid(1, 3));
    return memJrcRecord(r.mid(1, 3), r.mid(9, 8), at(r, 7), at(r, 6), at(r, 5), memNrd545AgcDigit(r.mid(17, 3)));
}

bool clsNRD545::setMemory(int16_t channel, const QString &record)
{
    const double f = memFieldValue(record, memcol::Frequency);
    // Up to and including the top of the range (29999.999 kHz is tunable).
    // The receiver has no command that clears a channel: for anything else
    // nothing at all is sent.
    if (!model().storesHz(f))
        return !m_port.lost();
    // The three setting characters come from record columns 22, 20 and 17, then "00", eight
    // frequency digits and the AGC step times ten, the same layout RxStatus reads back.
    const bool sent = bracketedCommand(QStringLiteral("K") + zeros(channel, 3) + at(record, 22) + at(record, 20) + at(record, 17)
                     + QStringLiteral("00") + record.mid(7, 8) + zeros(int64_t(field(record, 24, 1)) * 10, 3));
    return sent;
}

bool clsNRD545::setRx2Mem(int16_t channel) { return bracketedCommand(QStringLiteral("C") + zeros(channel, 3)); }

float clsNRD545::smeterFromRaw(int raw)
{
    // Two straight lines meeting near raw 83: raw 28 gives 0, raw 83 about 9.17, raw 84 about
    // 9.30, raw 220 about 19.9, which clamps to 19; below 28 clamps to 0.
    float s = raw <= 83 ? float((raw - 28) / 6.0) : float((raw + 35) / 12.8);
    return std::clamp(s, 0.0f, 19.0f);
}

float clsNRD545::Smeter()
{
    const QString reply = settingRead(QStringLiteral("M"), 5, false);
    // A second check on top of settingRead's: the reply must start with "M" and three digits; a
    // read that already failed stays failed.
    m_readOk = replyTaken(m_readOk, smeterReplyFits(reply));
    if (!m_readOk)
        return 0;
    return smeterFromRaw(int(field(reply, 2, 3)));
}

QString clsNRD545::RxClock() { return clockRead(); }

// "14:05" is sent as "R11405"; anything after the minutes is ignored.
bool clsNRD545::setRxClock(const QString &t) { return bracketedCommand(QStringLiteral("R1") + t.mid(0, 2) + t.mid(3, 2)); }

bool clsNRD545::setRttyParameters(const QString &text) { return bracketedCommand(QStringLiteral("U15") + text); }

bool clsNRD545::setTimerrelaysonoff(int16_t v) { return bracketedCommand(QStringLiteral("O") + plain(v)); }

QString clsNRD545::userdefsCommand(int16_t item, int16_t value)
{
    // Items with a maximum reject values outside 0..max; items 14, 20, 21 and 22 are formatted
    // without a range check.
    int maxValue = -1; // -1: no such item
    switch (item) {
    case 1: case 2: case 4: case 10: case 11: case 12: case 18: case 19:
    case 24: case 25: case 26: case 27: case 28: case 31: case 32:
        maxValue = 1;
        break;
    case 3:
        maxValue = 3;
        break;
    case 8: case 9: case 13:
        maxValue = 2;
        break;
    case 14:
        return QStringLiteral("U14") + signedZeros(value, 4);
    case 20:
        return QStringLiteral("U20") + zeros(value, 2);
    case 21:
    case 22:
        return QStringLiteral("U") + plain(item) + zeros(value, 3);
    default:
        return QString();
    }
    if (value < 0 || value > maxValue)
        return QString();
    // Item 3 with value 2 gives "U032".
    return QStringLiteral("U") + zeros(item, 2) + plain(value);
}

// The reply is "U14", a sign and four digits; positions 4..8 take the sign with the digits.
int16_t clsNRD545::CwPitch() { return int16_t(field(settingRead(QStringLiteral("U14"), 9, false), 4, 5)); }

bool clsNRD545::setUserdefs(int16_t item, int16_t value)
{
    const QString cmd = userdefsCommand(item, value);
    bool sent = false;
    // An item or value without a command still opens and closes the bracket, and reports success
    // only when the line is up; setNrbc, setNb and setNt follow the same rule.
    bracketed([&] {
        if (!cmd.isEmpty())
            sent = send(cmd);
        else
            sent = !m_port.lost();
    });
    return sent;
}

bool clsNRD545::setNrbc(int16_t function, int16_t value)
{
    QString cmd;
    if (function == 0)
        cmd = QStringLiteral("BB") + digit(value);
    else if (function == 1)
        cmd = QStringLiteral("U29") + zeros(value, 3);
    else if (function == 2)
        cmd = QStringLiteral("U30") + zeros(value, 3);
    bool sent = false;
    bracketed([&] {
        if (!cmd.isEmpty())
            sent = send(cmd);
        else
            sent = !m_port.lost();
    });
    return sent;
}

bool clsNRD545::setNb(int16_t function, int16_t value)
{
    QString cmd;
    if (function == 0)
        cmd = QStringLiteral("N") + digit(value);
    else if (function == 1)
        cmd = QStringLiteral("FF") + zeros(value, 3);
    bool sent = false;
    bracketed([&] {
        if (!cmd.isEmpty())
            sent = send(cmd);
        else
            sent = !m_port.lost();
    });
    return sent;
}

int16_t clsNRD545::nb(int16_t function)
{
    // Function 0 takes the digit after "N"; function 1 the three digits after "FF".
    if (function == 0)
        return int16_t(field(dspRead(QStringLiteral("N"), 3), 2, 1));
    if (function == 1)
        return int16_t(field(dspRead(QStringLiteral("FF"), 6), 3, 3));
    // An unknown function still runs an empty bracketed read, returning 0 with m_readOk true.
    dspRead(QString(), 0);
    return 0;
}

bool clsNRD545::setNt(int16_t function, int16_t value)
{
    QString cmd;
    if (function == 0)
        cmd = QStringLiteral("EE") + digit(value);
    else if (function == 1)
        cmd = QStringLiteral("GG") + signedZeros(value, 4);
    bool sent = false;
    bracketed([&] {
        if (!cmd.isEmpty())
            sent = send(cmd);
        else
            sent = !m_port.lost();
    });
    return sent;
}

int16_t clsNRD545::nt(int16_t function)
{
    // Only the notch setting of function 1 is readable: "GG", a sign and four digits.
    if (function == 1)
        return int16_t(field(dspRead(QStringLiteral("GG"), 8), 3, 5));
    dspRead(QString(), 0);
    return 0;
}

// The panel's name tables of this model (modes, filters, AGC, attenuator).
void InitNRD545()
{
    // Cleared first so names of a previously chosen model do not remain in the tables.
    clearNameTables();
    fillNames(G.attnames, {"0 dB", "-20 dB"});
    fillNames(G.modenames, {"RY", "CW", "USB", "LSB", "AM", "NFM", "AMS", "AM-U", "AM-L", "WFM"});
    // Index 0 "Off" pairs with setAgcspeed(0) sending "G2"; indexes 1..9 follow the AGC steps.
    fillNames(G.agcnames, {"Off", "0200", "0400", "0600", "0800", "1000", "1200", "1400", "1600", "1800"});
    fillBandwidthNames({"Wid", "Int", "Nar"});
    fillNames(G.nbnames, {"Off", "NB1", "NB2"});
}

} // namespace tav
