/*
 * Drives the receiver over a text protocol through JrcReceiver's helpers. Most sets build a
 * command letter plus its value and pass it to sendSetting with a lambda that raises the matching
 * signal; others use bracketedCommand, or unbracketedSetting and emit themselves. Most gets
 * request one status reply through RxStatus and pick a digit or field out of it, so each such get
 * costs a full status exchange. S-meter, memory and CW pitch use their own query, check the
 * reply's form, and record the outcome in m_readOk. When that check fails they return 0 or an
 * empty string.
 */
#include "drivers/clsNRD535.h"

#include "core/setupdata.h"
#include "core/tables.h"
#include "core/delay.h"
#include "core/exchange.h"
#include "core/globals.h"
#include "drivers/memrecord.h"

#include <cmath>

namespace tav {

namespace {
// Positions are 1-based, and any position outside the string reads as a space, so a short reply
// yields blanks instead of an out-of-range index.
QChar at(const QString &s, int pos) { return pos >= 1 && pos <= s.size() ? s[pos - 1] : QLatin1Char(' '); }
} // namespace

clsNRD535::clsNRD535(CommControl &port, QObject *parent) : JrcReceiver(port, parent) {}

bool clsNRD535::setRttyOnOff(int16_t v)
{
    return sendSetting(QStringLiteral("X") + plain(v), [&] { emit RttyonoffChanged(v); });
}

bool clsNRD535::setPowerOnOff(int16_t v)
{
    return sendSetting(QStringLiteral("T") + plain(v), [&] { emit PoweronoffChanged(v); });
}

QString clsNRD535::RxStatus()
{
    // A lost line returns at once without sending anything.
    if (m_port.lost())
        return setStatusResult(QString(), false);
    // The 12 status characters are returned behind an "X" that takes position 1. Status characters
    // are therefore counted from 2: the attenuator is position 2 and the eight frequency digits
    // are 5 to 12.
    QString reply;
    bool ok = false;
    // Input is cleared after the first command and the delay, so only the 17-character reply to
    // L199199 is awaited.
    bracketed([&] {
        send(QStringLiteral("J1199"));
        Delay(kBracketDelayMs);
        m_port.clearInput();
        send(QStringLiteral("L199199"));
        ok = awaitReply(reply, 17, statusForm(QStringLiteral("199"), 12));
    });
    // A reply of another form (a "?", garbage) fails the read as silence does.
    return setStatusResult(QStringLiteral("X") + reply.mid(4, 12), replyTaken(ok, statusReplyFits(reply, QStringLiteral("199"), 12)));
}

bool clsNRD535::setRxStatus(const QString &text)
{
    return sendSetting(QStringLiteral("S199") + text.right(12), [&] { emit RxStatusChanged(text); });
}

// Every getter built on it sends a fresh status request.
int16_t clsNRD535::statusDigit(int pos) { return int16_t(field(RxStatus(), pos, 1)); }

int16_t clsNRD535::Attenuator() { return statusDigit(2); }
bool clsNRD535::setAttenuator(int16_t v)
{
    return sendSetting(QStringLiteral("A") + digit(v), [&] { emit AttenuatorChanged(v); });
}

int16_t clsNRD535::Bandwidth() { return statusDigit(3); }
bool clsNRD535::setBandwidth(int16_t v)
{
    return sendSetting(QStringLiteral("B") + digit(v), [&] { emit BandwidthChanged(v); });
}

int16_t clsNRD535::Mode() { return statusDigit(4); }
bool clsNRD535::setMode(int16_t v)
{
    return sendSetting(QStringLiteral("D") + digit(v), [&] { emit ModeChanged(v); });
}

int16_t clsNRD535::Agcspeed() { return statusDigit(13); }
bool clsNRD535::setAgcspeed(int16_t v)
{
    return sendSetting(QStringLiteral("G") + digit(v), [&] { emit AgcspeedChanged(v); });
}

bool clsNRD535::setNoiseblanker(int16_t v)
{
    return sendSetting(QStringLiteral("N") + digit(v), [&] { emit NoiseblankerChanged(v); });
}

// The eight digits are hertz: 9500 kHz reads as 09500000, and setFrequencyA sends it back as F
// plus llround(kHz × 1000) padded to eight digits.
double clsNRD535::FrequencyA() { return field(RxStatus(), 5, 8) / 1000.0; }
bool clsNRD535::setFrequencyA(double khz)
{
    return sendSetting(QStringLiteral("F") + zeros(std::llround(khz * 1000.0), 8), [&] { emit FrequencyAChanged(khz); });
}

// Sent outside the bracket; the signal is raised here, and only after a successful send.
bool clsNRD535::setBandwidthcontrol(int16_t v)
{
    const bool sent = unbracketedSetting(QStringLiteral("W") + zeros(v, 4));
    if (sent)
        emit BandwidthcontrolChanged(v);
    return sent;
}

bool clsNRD535::setPassBandShift(int16_t v)
{
    const bool sent = unbracketedSetting(QStringLiteral("P") + signedZeros(v, 4));
    if (sent)
        emit PassbandshiftChanged(v);
    return sent;
}

// A lower raw value means a stronger signal: raw 137 is S0, and raw 85 is S13 ((137 - 85)/4).
// Above 13 the scale stretches by 1.34, and below 6 it is lifted toward 6 (raw 121 gives 4 +
// 0.44×2 = 4.88). The result is held to 0..18.
float clsNRD535::smeterFromRaw(int raw)
{
    float x = float((137 - raw) * 0.25);
    if (x > 13)
        x = float(x + 0.34 * (x - 13));
    if (x < 6)
        x = float(x + 0.44 * (6 - x));
    if (x < 0)
        x = 0;
    if (x > 18)
        x = 18;
    return x;
}

float clsNRD535::Smeter()
{
    Exchange ex;
    const QString reply = query(QStringLiteral("M"), 4, smeterForm());
    m_readOk = replyTaken(m_readOk, smeterReplyFits(reply));
    if (!m_readOk)
        return 0;
    return smeterFromRaw(int(field(reply, 2, 3)));
}

// Clears input first so an earlier reply cannot pass as this channel's record. A 'V' at position 5
// returns the empty record; otherwise the fields are taken by position from the 16-character
// reply.
QString clsNRD535::Memory(int16_t channel)
{
    Exchange ex;
    m_port.clearInput();
    send(QStringLiteral("L") + ccc(channel) + ccc(channel));
    const QString r = collectRecord(16, memoryForm(channel, 12));
    m_readOk = replyTaken(m_readOk, memoryReplyFits(r, channel, 12));
    if (!m_readOk)
        return QString();
    if (at(r, 5) == QLatin1Char('V'))
        return memEmptyRecord(r.mid(1, 3));
    return memJrcRecord(r.mid(1, 3), r.mid(7, 8), at(r, 7), at(r, 6), at(r, 5), at(r, 16));
}

// A frequency that model().storesHz rejects sends "U5" with the channel number instead of a K
// record. The K record takes the characters at positions 22, 20 and 17, then record.mid(7, 8),
// then position 24.
bool clsNRD535::setMemory(int16_t channel, const QString &record)
{
    const double f = memFieldValue(record, memcol::Frequency);
    QString cmd;
    // Up to and including the top of the range: 29999.999 kHz is a frequency
    // the receiver tunes and the program offers, so a channel there is kept.
    if (model().storesHz(f))
        cmd = QStringLiteral("K") + zeros(channel, 3) + at(record, 22) + at(record, 20) + at(record, 17)
            + record.mid(7, 8) + at(record, 24);
    else
        cmd = QStringLiteral("U5") + zeros(channel, 3);
    const bool sent = bracketedCommand(cmd);
    return sent;
}

bool clsNRD535::setRx2Mem(int16_t channel) { return bracketedCommand(QStringLiteral("C") + zeros(channel, 3)); }

QString clsNRD535::RxClock() { return clockRead(); }

bool clsNRD535::setRxClock(const QString &t)
{
    // Takes the fields by position from "hh:mm:ss" without checking them.
    const bool sent = bracketedCommand(QStringLiteral("R1") + t.mid(0, 2) + t.mid(3, 2) + t.mid(6, 2));
    return sent;
}

bool clsNRD535::setRttyParameters(const QString &text) { return bracketedCommand(QStringLiteral("U3") + text); }

bool clsNRD535::setTimerrelaysonoff(int16_t v) { return bracketedCommand(QStringLiteral("O") + plain(v)); }

// Returns an empty string for any item or value outside the accepted cases, such as item 3, or
// item 6 with value 2; item 6 with value 1 gives "U61".
QString clsNRD535::userdefsCommand(int16_t item, int16_t value)
{
    switch (item) {
    case 0:
        return value >= 0 && value <= 2 ? QStringLiteral("U0") + plain(value) : QString();
    case 1: // the receiver's item is "VBT bypass off", the dialog's is "bypass on"
        return value == 0 ? QStringLiteral("U11") : value == 1 ? QStringLiteral("U10") : QString();
    case 2:
        return QStringLiteral("U2") + signedZeros(value, 4);
    case 4:
    case 6:
    case 7:
    case 8:
    case 9:
        return value == 0 || value == 1 ? QStringLiteral("U") + plain(item) + plain(value) : QString();
    default:
        return QString();
    }
}

bool clsNRD535::setUserdefs(int16_t item, int16_t value)
{
    const QString cmd = userdefsCommand(item, value);
    bool sent = false;
    // An empty command sends nothing but still reports success unless the line is lost.
    bracketed([&] {
        if (!cmd.isEmpty())
            sent = send(cmd);
        else
            sent = !m_port.lost();
    });
    return sent;
}

int16_t clsNRD535::Userdefs(int16_t) { return 0; }

int16_t clsNRD535::CwPitch()
{
    // "U2", a sign and four digits.
    Exchange ex;
    // The pitch is read from positions 3 to 7 of the reply, sign included; a failed read gives 0.
    const QString cmd = QStringLiteral("U2");
    const QString reply = query(cmd, 8, settingForm(cmd, 8));
    m_readOk = replyTaken(m_readOk, settingReplyFits(reply, cmd, 8));
    return m_readOk ? int16_t(field(reply, 3, 5)) : int16_t(0);
}

// The panel's name tables of this model (modes, filters, AGC, attenuator).
void InitNRD535()
{
    clearNameTables();
    fillNames(G.attnames, {"0 dB", "-20 dB"});
    fillNames(G.modenames, {"RY", "CW", "USB", "LSB", "AM", "NFM", "Fax"});
    // Mode names 7 and 8 are filled only with the ECSS setting on; otherwise they are cleared.
    if (settingOn(Setting::Nrd535EcssFitted)) {
        G.modenames[7] = QStringLiteral("AM-U");
        G.modenames[8] = QStringLiteral("AM-L");
    } else {
        G.modenames[7].clear();
        G.modenames[8].clear();
    }
    fillNames(G.agcnames, {"Slw", "Fst", "Off"});
    fillBandwidthNames({"Wid", "Int", "Nar", "Aux"});
    fillNames(G.nbnames, {"Off", "NB1", "NB2"});
}

} // namespace tav
