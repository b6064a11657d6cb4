/*
 * Drives the receiver by coding every command as one byte with a 4-bit operation and a 4-bit
 * operand. An address is a page byte plus two nibble bytes, and a value goes out as a high-nibble
 * byte and a low-nibble byte. A 0x2n byte starts routine n, and each set ends with such bytes
 * after its data. A read sends an address once and then one read byte per byte wanted, relying on
 * successive reads taking successive bytes. Levels that share a byte with other settings go
 * through writeLevel's read-modify-write; the other settings are written without reading first.
 */
#include "drivers/clsAR7030.h"

#include "core/tables.h"
#include "core/exchange.h"
#include "core/globals.h"
#include "core/numtext.h"
#include "drivers/memrecord.h"

#include <algorithm>
#include <cmath>

namespace tav {

namespace {

// Page 0 addresses of the settings.
constexpr int kIfgain = 0x18, kSquelchCopy = 0x17, kFreq = 0x1A, kMode = 0x1D, kVolume = 0x1E, kBass = 0x21,
              kTreble = 0x22, kAuxL = 0x23, kAuxR = 0x24, kAtt = 0x30, kAgc = 0x32, kSquelch = 0x33,
              kFilter = 0x34, kPbs = 0x35, kBfo = 0x36, kSmeterA = 0x3F, kSmeterB = 0x40;
// Page 1.
constexpr int kClock = 0x02, kPower = 0x16, kFilterWidths = 0x85, kChannelSqlBfo = 0x9C;
// Page 2.
constexpr int kChannelPbs = 0x190;

// The value stored for an empty channel: just above the top of the range.
const QString kEmptyTail = QStringLiteral("32016666 0 00 @ @ 000 000 1");

// Packs one command byte. Masking both halves keeps an out-of-range operand from spilling into the
// operation: op(0x3, 0x1A) gives 0x3A.
char op(int operation, int operand) { return char(((operation & 15) << 4) | (operand & 15)); }

// Page 2 address of a channel cell: the high address bits always follow,
// so a cell at 256 or above is reached and a later page 1 address (sent
// without them) falls back below 256.
QByteArray channelAddress(int page, int addr)
{
    // For channel 0's frequency cell at page 2, address 0, this gives 0x52 0x30 0x40 and then
    // 0x10. For its PBS cell at 0x190 it gives 0x52 0x39 0x40 and then 0x11.
    QByteArray b = clsAR7030::address(page, addr);
    b += op(0x1, addr >> 8);
    return b;
}

} // namespace

clsAR7030::clsAR7030(CommControl &port, QObject *parent) : QObject(parent), m_port(port) {}

// Page 0, address 0x1A (the frequency) codes as 0x50 0x31 0x4A. Only the low 8 bits of addr reach
// these bytes, which is why channelAddress appends the rest.
QByteArray clsAR7030::address(int page, int addr)
{
    QByteArray b;
    b += op(0x5, page);
    b += addressNoPage(addr);
    return b;
}

// Leaves the page byte out, for a write that follows a read of the same address on a page already
// selected.
QByteArray clsAR7030::addressNoPage(int addr)
{
    QByteArray b;
    b += op(0x3, addr >> 4);
    b += op(0x4, addr);
    return b;
}

// Clamps before splitting, so 300 writes 255 rather than its low byte; 200 (0xC8) goes out as 0x3C
// 0x68.
QByteArray clsAR7030::bytePair(int v)
{
    v = std::clamp(v, 0, 255);
    QByteArray b;
    b += op(0x3, v >> 4);
    b += op(0x6, v);
    return b;
}

// Sends three bytes, most significant first, each as a 0x3 high-nibble byte followed by a 0x6
// low-nibble byte. Shifts 20, 12 and 4 feed the 0x3 operands, and shifts 16, 8 and 0 feed the 0x6
// ones.
QByteArray clsAR7030::wordNibbles(uint32_t word)
{
    word = std::min<uint32_t>(word, 0xFFFFFF);
    QByteArray b;
    for (int shift = 20; shift >= 0; shift -= 4)
        b += op(shift % 8 == 4 ? 0x3 : 0x6, int(word >> shift));
    return b;
}

// Rounds to the nearest word. 10 kHz times 376.6352228 is 3766.35, so the word is 3766; 32016 kHz
// gives 12058353, well inside 24 bits.
uint32_t clsAR7030::frequencyWord(double kHz)
{
    const double w = std::floor(kHz * kWriteFactor + 0.5);
    return uint32_t(std::clamp(w, 0.0, double(0xFFFFFF)));
}

// Divides by the read divisor, so 3766 alone would read as 9.9991 kHz. The comparison with
// frequencyWord(kFreqMin) maps exactly that word back to 10.
double clsAR7030::wordKHz(uint32_t word)
{
    // The top end's word reads a little below the top, inside already.
    if (word == frequencyWord(kFreqMin))
        return kFreqMin;
    return word / kReadDivisor;
}

bool clsAR7030::send(const QByteArray &bytes) { return m_port.Output(bytes); }

// Until G.ar7030fw holds 14 or more, audio sets and RF/IF sets both send 0x24.
int clsAR7030::routineAudio() const { return G.ar7030fw >= 14 ? 0x25 : 0x24; }
int clsAR7030::routineRfIf() const { return G.ar7030fw >= 14 ? 0x26 : 0x24; }

// m_lastReadOk is overwritten by every call, so it speaks for the most recent byte only, including
// each byte of a multi-byte read. When input was seen but Input() returns nothing, the result is 0
// even though the read counts as answered.
int clsAR7030::readbyte(bool *answered)
{
    Exchange ex;
    // A late answer to an earlier read must not pass for this one.
    m_port.clearInput();
    send(QByteArray(1, char(0x71)));
    // Waits until any input is buffered or the timeout passes; only the first byte of what came is
    // returned.
    const bool got = m_port.waitReply([this] { return m_port.InBufferCount() > 0; }, kReadTimeoutMs);
    if (answered)
        *answered = got;
    m_lastReadOk = got;
    if (!got)
        return 0;
    const QByteArray in = m_port.Input();
    return in.isEmpty() ? 0 : uint8_t(in[0]);
}

// Sends the full page address first, so it works whatever page was selected before. Multi-byte
// reads instead send the address once and call readbyte repeatedly.
int clsAR7030::readAt(int page, int addr, bool *answered)
{
    send(address(page, addr));
    return readbyte(answered);
}

bool clsAR7030::Reset()
{
    Exchange ex;
    return send(QByteArray(1, char(0x20)));
}

// answered is true only when all eight bytes came. The text always has eight characters, with
// character 0 for each byte that did not come.
QString clsAR7030::Firmware(bool *answered)
{
    Exchange ex;
    // The ident starts at address 0, so no high nibble is needed.
    send(QByteArray() + op(0x5, 15) + op(0x4, 0));
    QString text;
    bool all = true;
    for (int i = 0; i < 8; ++i) {
        bool got = false;
        text += QChar(char16_t(readbyte(&got)));
        all = all && got;
    }
    if (answered)
        *answered = all;
    return text;
}

int clsAR7030::PowerOnOff()
{
    Exchange ex;
    return readAt(1, kPower) & 1;
}

// Both paths write the power byte at page 1 and end with 0x20, routine 0, as Reset sends.
bool clsAR7030::setPowerOnOff(int v)
{
    bool sent;
    {
        Exchange ex;
        QByteArray b;
        if (v == 1) {
            b += address(1, kPower);
            b += op(0x6, 1);
            b += char(0x20);
        } else if (v == 0) {
            b += char(0x83);
            b += address(0, 0x28);
            b += QByteArray(3, op(0x6, 0));
            b += char(0x29);
            b += address(0, 0x2E);
            b += op(0x6, 0);
            b += address(1, kPower);
            b += op(0x6, 0);
            b += char(0x20);
        }
        sent = send(b);
    }
    if (sent)
        emit PoweronoffChanged(v);
    return sent;
}

int clsAR7030::Attenuator(bool *answered)
{
    Exchange ex;
    return readAt(0, kAtt, answered);
}

bool clsAR7030::setAttenuator(int v)
{
    v = std::clamp(v, 0, 5);
    bool sent;
    {
        Exchange ex;
        // Values up to 5 fit one operand, so a single 0x6 byte carries them instead of a bytePair.
        // Filter, mode and AGC are sent the same way below.
        sent = send(address(0, kAtt) + op(0x6, v) + char(routineRfIf()));
    }
    if (sent)
        emit AttenuatorChanged(v);
    return sent;
}

int clsAR7030::Bandwidth()
{
    Exchange ex;
    return readAt(0, kFilter);
}

bool clsAR7030::setBandwidth(int v)
{
    v = std::clamp(v, 1, 6);
    bool sent;
    {
        Exchange ex;
        sent = send(address(0, kFilter) + op(0x6, v) + char(0x23) + char(0x2B));
    }
    if (sent)
        emit BandwidthChanged(v);
    return sent;
}

int clsAR7030::Mode(bool *answered)
{
    Exchange ex;
    return readAt(0, kMode, answered);
}

bool clsAR7030::setMode(int v)
{
    v = std::clamp(v, 1, 7);
    bool sent;
    {
        Exchange ex;
        sent = send(address(0, kMode) + op(0x6, v) + char(0x22) + char(0x2B));
    }
    if (sent)
        emit ModeChanged(v);
    return sent;
}

int clsAR7030::Agcspeed()
{
    Exchange ex;
    return readAt(0, kAgc);
}

bool clsAR7030::setAgcspeed(int v)
{
    v = std::clamp(v, 0, 3);
    bool sent;
    {
        Exchange ex;
        sent = send(address(0, kAgc) + op(0x6, v) + char(routineRfIf()));
    }
    if (sent)
        emit AgcspeedChanged(v);
    return sent;
}

// The three bytes come most significant first after a single address. A byte that did not come
// counts as 0 in the word, and answered is then false.
double clsAR7030::FrequencyA(bool *answered)
{
    Exchange ex;
    send(address(0, kFreq));
    bool g1 = false, g2 = false, g3 = false;
    const int b1 = readbyte(&g1);
    const int b2 = readbyte(&g2);
    const int b3 = readbyte(&g3);
    if (answered)
        *answered = g1 && g2 && g3;
    return wordKHz((uint32_t(b1) << 16) | (uint32_t(b2) << 8) | uint32_t(b3));
}

bool clsAR7030::setFrequencyA(double kHz)
{
    // The receiver cannot tune outside its range, and a word beyond 24 bits
    // would spill into the operation nibble: such a frequency is not sent.
    if (!(kHz >= kFreqMin && kHz <= kFreqMax))
        return false;
    // The negated range test above also refuses NaN, which fails both comparisons.
    bool sent;
    {
        Exchange ex;
        sent = send(address(0, kFreq) + wordNibbles(frequencyWord(kHz)) + char(0x21) + char(0x2C));
    }
    if (sent)
        emit FrequencyAChanged(kHz);
    return sent;
}

// Filter n's width byte sits at page 1, 0x85 + 4(n-1), so filter 3 reads 0x8D. The byte is BCD:
// 0x24 gives "2.4", and 255 is shown as "0.0".
QString clsAR7030::Installedfilter(int n)
{
    if (n < 1 || n > 6)
        return QStringLiteral("0.0");
    Exchange ex;
    int b = readAt(1, kFilterWidths + 4 * (n - 1));
    if (b == 255)
        b = 0;
    // right(1) keeps one digit when a nibble is above 9, so 0x3A shows as "3.0".
    return QString::number(b / 16).right(1) + QLatin1Char('.') + QString::number(b % 16).right(1);
}

int clsAR7030::readLevel(int page, int addr)
{
    Exchange ex;
    return readAt(page, addr);
}

// Returns false without sending when the read goes unanswered. The new level is ORed into the
// stored bits kept by mask, and no caller's level reaches into them: volume and line reach at most
// 63 under 0xC0, bass 23 under 0xE0, treble 10 under 0xF0. For example, stored 0xC5 with volume
// field 39 (0x27) writes 0xE7.
bool clsAR7030::writeLevel(int addr, int level, int mask)
{
    // The read is told as a panel update's reads are: once, until the
    // receiver answers again (inside an update, with the update's reads).
    const CommControl::ReadRun run(m_port);
    Exchange ex;
    // The byte keeps other settings in its upper bits: without an answer
    // they are unknown, and writing a guess would change them.
    bool answered = false;
    const int stored = readAt(0, addr, &answered);
    if (!answered)
        return false;
    level |= stored & mask;
    // The page byte can be left out because readAt has just selected page 0 for this address.
    return send(addressNoPage(addr) + bytePair(level) + char(routineAudio()));
}

namespace {
// Each level's field as a let writes it for a panel value, and the panel
// value a get makes of the field.
int volumeField(int v) { return int(std::clamp<int64_t>(floorInt(v * 0.485 + 15.5), 15, 63)); }
// Each OfField strips the bits that writeLevel keeps (b % 64 against mask 0xC0), then inverts the
// let. Panel 50 gives field floor(50×0.485 + 15.5) = 39, which reads back as floor(24/0.481) = 49.
int volumeOfField(int b) { return int(floorInt(((b % 64) - 15) / 0.481)); }
int auxField(int v) { return int(std::clamp<int64_t>(floorInt(v * 0.364 + 27.5), 27, 63)); }
int auxOfField(int b) { return int(floorInt(((b % 64) - 27) / 0.361)); }
// Each field step is two panel units. Panel 1 gives field 6, which reads back as 0, and the clamp
// to 2..10 limits the panel to -8..+8.
int trebleField(int v) { return int(std::clamp<int64_t>(floorInt(v * 0.5 + 6), 2, 10)); }
int trebleOfField(int b) { return ((b % 16) - 6) * 2; }
// IF gain is stored inverted: panel 99 is raw 0. Panel 0 would be 134, which is clamped to 130 and
// reads back as round(99 - 96.2) = 3.
int ifgainRaw(int v) { return int(std::clamp<int64_t>(roundHalfEven((99 - v) / 0.74), 0, 130)); }
int ifgainOfRaw(int b) { return int(roundHalfEven(99 - b * 0.74)); }
} // namespace

// Each Held value runs a let's field back through the get, so a read-back value can be compared
// with what was set.
int clsAR7030::volumeHeld(int v) { return volumeOfField(volumeField(v)); }
int clsAR7030::auxlevelHeld(int v) { return auxOfField(auxField(v)); }
int clsAR7030::trebleHeld(int v) { return trebleOfField(trebleField(v)); }
int clsAR7030::ifgainHeld(int v) { return ifgainOfRaw(ifgainRaw(v)); }

int clsAR7030::Volume() { return volumeOfField(readLevel(0, kVolume)); }

bool clsAR7030::setVolume(int v)
{
    if (!writeLevel(kVolume, volumeField(v), 0xC0))
        return false;
    emit VolumeChanged(v);
    return true;
}

int clsAR7030::Leftauxlevel() { return auxOfField(readLevel(0, kAuxL)); }

bool clsAR7030::setLeftauxlevel(int v)
{
    if (!writeLevel(kAuxL, auxField(v), 0xC0))
        return false;
    emit LeftauxlevelChanged(v);
    return true;
}

int clsAR7030::Rightauxlevel() { return auxOfField(readLevel(0, kAuxR)); }

bool clsAR7030::setRightauxlevel(int v)
{
    if (!writeLevel(kAuxR, auxField(v), 0xC0))
        return false;
    emit RightauxlevelChanged(v);
    return true;
}

// Bass keeps five bits (% 32, matching writeLevel's mask 0xE0). setBass holds the field to 7..23,
// so panel values -8..+8 survive, while the signal carries the caller's v unclamped.
int clsAR7030::Bass() { return (readLevel(0, kBass) % 32) - 15; }

bool clsAR7030::setBass(int v)
{
    if (!writeLevel(kBass, std::clamp(v + 15, 7, 23), 0xE0))
        return false;
    emit BassChanged(v);
    return true;
}

int clsAR7030::Treble() { return trebleOfField(readLevel(0, kTreble)); }

bool clsAR7030::setTreble(int v)
{
    if (!writeLevel(kTreble, trebleField(v), 0xF0))
        return false;
    emit TrebleChanged(v);
    return true;
}

int clsAR7030::PassBandShift() { return readLevel(0, kPbs); }

bool clsAR7030::setPassBandShift(int v)
{
    v = std::clamp(v, 0, 255);
    bool sent;
    {
        Exchange ex;
        sent = send(address(0, kPbs) + bytePair(v) + char(0x23) + char(0x2B));
    }
    if (sent)
        emit PassbandshiftChanged(v);
    return sent;
}

int clsAR7030::Ifgain() { return ifgainOfRaw(readLevel(0, kIfgain)); }

bool clsAR7030::setIfgain(int v)
{
    const int raw = ifgainRaw(v);
    bool sent;
    {
        Exchange ex;
        sent = send(address(0, kIfgain) + bytePair(raw) + char(routineRfIf()));
    }
    if (sent)
        emit IfgainChanged(v);
    return sent;
}

int clsAR7030::Squelch() { return readLevel(0, kSquelch); }

bool clsAR7030::setSquelch(int v)
{
    v = std::clamp(v, 0, 255);
    bool sent;
    {
        Exchange ex;
        // Writes the same byte to kSquelch and kSquelchCopy. The second address goes without a
        // page byte because page 0 is still selected.
        sent = send(address(0, kSquelch) + bytePair(v) + addressNoPage(kSquelchCopy) + bytePair(v) + char(0x24));
    }
    if (sent)
        emit SquelchChanged(v);
    return sent;
}

int clsAR7030::Beatfreqosc() { return readLevel(0, kBfo); }

bool clsAR7030::setBeatfreqosc(int v)
{
    v = std::clamp(v, 0, 255);
    bool sent;
    {
        Exchange ex;
        sent = send(address(0, kBfo) + bytePair(v) + char(0x23) + char(0x2B));
    }
    if (sent)
        emit BeatfreqoscChanged(v);
    return sent;
}

// S-units are the first byte plus a fifth of the second. Above 11.5 the scale stretches by 1.66,
// so 13 becomes 13.99, and the result is held to 0..18.
float clsAR7030::Smeter(bool *answered)
{
    Exchange ex;
    bool ga = false, gb = false;
    const int a = readAt(0, kSmeterA, &ga);
    const int b = readAt(0, kSmeterB, &gb);
    if (answered)
        *answered = ga && gb;
    float s = float(a) + float(b) / 5.0f;
    if (s > 11.5f)
        s = s + 0.66f * (s - 11.5f);
    return std::clamp(s, 0.0f, 18.0f);
}

// An n outside 0..99 returns the empty record without touching the line and reports no answer. A
// channel is four bytes at page 2, address 4n (frequency word, then flags), plus its PBS byte at
// kChannelPbs + n and its squelch/BFO byte at page 1, kChannelSqlBfo + n.
QString clsAR7030::Memory(int n, bool *answered)
{
    m_memoryProblem.clear();
    if (n < 0 || n > kLastChannel) {
        if (answered)
            *answered = false;
        return memEmptyRecord(n);
    }
    Exchange ex;
    bool all = true;
    // rd reads on from the last address sent and folds every byte's answer into all.
    auto rd = [&] {
        bool got = false;
        const int b = readbyte(&got);
        all = all && got;
        return b;
    };
    send(channelAddress(2, 4 * n));
    const int b1 = rd();
    const int b2 = rd();
    const int b3 = rd();
    const double kHz = wordKHz((uint32_t(b1) << 16) | (uint32_t(b2) << 8) | uint32_t(b3));
    QString rec;
    // A frequency outside the range ends the read after three bytes, so an empty channel's flags,
    // PBS and squelch/BFO bytes are never read.
    if (kHz < kFreqMin || kHz >= kFreqMax) {
        rec = memEmptyRecord(n);
    } else {
        const int flags = rd();
        send(channelAddress(2, kChannelPbs + n));
        const int pbs = rd();
        send(address(1, kChannelSqlBfo + n));
        const int sqlbfo = rd();
        // The record's one digit would show a mode nibble of 10 to 15 as 9.
        const IntRange modes = model().memory.mode.value_or(IntRange{});
        if (!modes.contains(flags % 16))
            m_memoryProblem = memValueProblem(QStringLiteral("mode"), flags % 16, modes.lo, modes.hi);
        // The flags byte splits as setMemory writes it: mode in the low nibble, filter in bits 4
        // to 6, and scan in bit 7.
        rec = memAr7030Record(n, kHz, flags % 16, (flags / 16) % 8, pbs, sqlbfo, flags / 128);
    }
    if (answered)
        *answered = all;
    return rec;
}

bool clsAR7030::setMemory(int n, const QString &record)
{
    if (n < 0 || n > kLastChannel)
        return false;
    QString r = record;
    const double kHz = memFieldValue(r, memcol::Frequency) / 1000.0;
    // A channel outside the receiver's range would read back as empty anyway;
    // storing the empty value keeps the stored word within 24 bits.
    if (r.startsWith(QLatin1String("XXX")) || kHz < kFreqMin || kHz >= kFreqMax)
        r = r.left(7).leftJustified(7, QLatin1Char(' ')) + kEmptyTail;
    // The frequency is taken again from r so that an emptied record stores its tail's frequency.
    // That frequency lies above kFreqMax, so Memory reads the channel back as empty.
    const uint32_t word = frequencyWord(memFieldValue(r, memcol::Frequency) / 1000.0);
    // Filter and mode are clamped to their bits so neither can reach the scan bit or the operation
    // nibble. pbs and sqlbfo rely on bytePair's clamp.
    const int filter = std::clamp(int(memFieldValue(r, memcol::Bandwidth)), 0, 7);
    const int mode = std::clamp(int(memFieldValue(r, memcol::Mode)), 0, 15);
    const bool scan = int(memFieldValue(r, memcol::Scan)) == 1;
    const int pbs = int(memFieldValue(r, memcol::PassBandShift));
    const int sqlbfo = int(memFieldValue(r, memcol::SqlBfo));

    Exchange ex;
    QByteArray b = channelAddress(2, 4 * n);
    b += wordNibbles(word);
    // The high nibble carries the filter in bits 4..6 and scan as bit 7; the low nibble carries
    // the mode.
    b += op(0x3, filter + (scan ? 8 : 0));
    b += op(0x6, mode);
    b += channelAddress(2, kChannelPbs + n);
    b += bytePair(pbs);
    b += address(1, kChannelSqlBfo + n);
    b += bytePair(sqlbfo);
    return send(b);
}

// Reads seconds, minutes and hours in that order, each as a BCD byte: 0x59 gives 5×10 + 9 = 59,
// padded to two digits. The string is then built hours first.
QString clsAR7030::RxClock(bool *answered)
{
    Exchange ex;
    send(address(1, kClock));
    bool all = true;
    QString parts[3];
    for (auto &p : parts) {
        bool got = false;
        const int b = readbyte(&got);
        all = all && got;
        p = padded((b / 16) * 10 + b % 16, 2);
    }
    if (answered)
        *answered = all;
    return parts[2] + QLatin1Char(':') + parts[1] + QLatin1Char(':') + parts[0];
}

// Takes hours, minutes and seconds by position from "hh:mm:ss" and clamps each to its range. They
// are written seconds first as BCD nibbles, the order RxClock reads them, so 23 goes out as 0x32
// 0x63.
bool clsAR7030::setRxClock(const QString &t)
{
    const int s = int(std::clamp<int64_t>(roundHalfEven(leadingNumber(t.right(2))), 0, 59));
    const int m = int(std::clamp<int64_t>(roundHalfEven(leadingNumber(t.mid(3, 2))), 0, 59));
    const int h = int(std::clamp<int64_t>(roundHalfEven(leadingNumber(t.left(2))), 0, 23));
    Exchange ex;
    QByteArray b = address(1, kClock);
    for (int v : {s, m, h}) {
        b += op(0x3, v / 10);
        b += op(0x6, v % 10);
    }
    b += char(0x24);
    return send(b);
}

// The panel's name tables of this model (modes, filters, AGC, attenuator).
void InitAR7030()
{
    clearNameTables();
    fillNames(G.attnames, {"+10 dB", "0 dB", "-10 dB", "-20 dB", "-30 dB", "-40 dB"});
    fillNames(G.modenames, {"AM", "Sync", "NFM", "Data", "CW", "LSB", "USB"}, 1);
    fillNames(G.agcnames, {"Fst", "Med", "Slw", "Off"});
    fillNames(G.yesno, {"Y", "N"});
    // -4.2k .. +4.2k in steps of 0.1, the running value kept in single precision
    // as the receiver's labels always have been.
    float x = -4.2f;
    // Yields 85 labels: index 0 is -4.2k, 42 is 0.0k and 84 is +4.2k.
    int i = 0;
    while (x <= 4.25f && i < 85) {
        // The ±0.05 bounds and rounding to tenths absorb float drift. A running value of -0.0999
        // still reads "-0.1k", and one near zero reads " 0.0k" with a space as its sign.
        QString sign = x <= -0.05f ? QStringLiteral("-") : (x >= 0.05f ? QStringLiteral("+") : QStringLiteral(" "));
        float mag = std::fabs(x);
        int tenths = int(std::lround(double(mag) * 10));
        G.pbstext[i] = sign + QString::number(tenths / 10) + QLatin1Char('.') + QString::number(tenths % 10) +
                       QLatin1Char('k');
        x = float(x + 0.1f);
        ++i;
    }
}

} // namespace tav
