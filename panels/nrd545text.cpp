/*
 * Turns raw receiver values and the 13-character status reply into the texts the panel shows, and
 * holds the fixed tables of the user-settings dialog. Most value functions check a range and
 * return "?" outside it. statusView slices the status text at fixed positions and passes the
 * digits through the same helpers. stepValue moves a stepped setting by its table step and clamps
 * it to the item's limits, and steppedText formats the result for that item's label.
 */
#include "panels/nrd545text.h"

#include "core/globals.h"
#include "core/numtext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace tav::nrd545 {

namespace {

// "d.dd" from a count of hundredths, with "-" before negative values.
QString hundredths(int v)
{
    // The absolute value keeps the division and the remainder non-negative, and the sign is added
    // separately: -5 gives "-" + "0" + "." + "05" = "-0.05". Without it, -5 / 100 would be 0 and
    // the sign would be lost.
    const int a = std::abs(v);
    return QString(v < 0 ? QStringLiteral("-") : QString()) + QString::number(a / 100) + QLatin1Char('.')
           + padded(a % 100, 2);
}

QString digitValueText(const QString &text, int pos)
{
    // The numeric value of one character: a non-digit counts as 0.
    const QChar c = text.at(pos);
    // Returning text rather than a number lets the callers go through toInt, which turns the "0"
    // fallback into 0.
    return c.isDigit() ? QString(c) : QStringLiteral("0");
}

} // namespace

QString agcText(int v)
{
    if (v >= 1 && v <= 9)
        return padded(v * 200, 4);
    if (v == 0)
        return QStringLiteral("Off");
    return QStringLiteral("?");
}

QString levelText(int v) { return padded(floorInt(v * 0.39), 2); }

QString toneText(int v)
{
    // Centred on 127 and rounded half to even: 255 gives 128 * 0.074 = 9.472, shown as "+ 9". 0
    // gives -9.398, shown as "- 9". 127 gives 0, and the space in place of a sign keeps the width
    // the same.
    const int64_t t = roundHalfEven((v - 127) * 0.074);
    const QChar sign = t > 0 ? QLatin1Char('+') : (t < 0 ? QLatin1Char('-') : QLatin1Char(' '));
    return QString(sign) + QLatin1Char(' ') + QString::number(std::llabs(t));
}

QString pbsText(int v) { return (v >= -230 && v <= 230) ? hundredths(v) : QStringLiteral("?"); }

QString bwcText(int v) { return (v >= 1 && v <= 999) ? hundredths(v) : QStringLiteral("?"); }

QString modeText(int v)
{
    return (v >= 0 && v <= 9) ? G.modenames[size_t(v)] : QStringLiteral("?");
}

QString ecssText(int v)
{
    if (v == 1)
        return QStringLiteral("AM-U");
    if (v == 2)
        return QStringLiteral("AM-L");
    return QStringLiteral("?");
}

QString bandwidthText(int v)
{
    // The size check means a shorter name list gives "?" instead of indexing past its end.
    return (v >= 0 && v <= 2 && v < G.bwnames.size()) ? G.bwnames[v] : QStringLiteral("?");
}

QString attenuatorText(int v)
{
    if (v == 0)
        return QStringLiteral(" 0");
    if (v == 1)
        return QStringLiteral("-20");
    return QStringLiteral("?");
}

StatusView statusView(const QString &text)
{
    StatusView s;
    // Any other length leaves valid false and puts "?" in every text, while khz stays empty and
    // modeDigit stays -1.
    if (text.size() != 13) {
        s.attenuator = s.bandwidth = s.mode = s.agc = s.frequency = QStringLiteral("?");
        return s;
    }
    s.valid = true;
    // Position 1 is the attenuator digit, and 1 shows as -20. Position 0 is not used here.
    const int att = digitValueText(text, 1).toInt();
    s.attenuator = numSingle(double(att * -20));
    // A non-digit becomes -1 rather than 0, so it shows "?" instead of the first filter name.
    s.bandwidth = bandwidthText(text.at(2).isDigit() ? text.at(2).digitValue() : -1);
    // The digit is kept as a number so that the caller can pass it to agcButtonsEnabled.
    s.modeDigit = digitValueText(text, 3).toInt();
    s.mode = modeText(s.modeDigit);
    // Position 12 is padded directly rather than passed through agcText, so 0 or a non-digit shows
    // "0000" and 9 shows "1800".
    s.agc = padded(digitValueText(text, 12).toInt() * 200, 4);
    // Positions 4..11 are eight characters divided by 1000: "00594000" becomes 594.
    s.frequency = fixedFormat(numericValue(text.mid(4, 8)) / 1000.0, 1, 3);
    // khz is set only when all eight characters are ASCII digits. Otherwise it stays empty while
    // the frequency text still shows whatever numericValue read.
    if (std::all_of(text.begin() + 4, text.begin() + 12, [](QChar c) { return c >= u'0' && c <= u'9'; }))
        s.khz = text.mid(4, 8).toLongLong() / 1000.0;
    return s;
}

bool agcButtonsEnabled(int modeDigit)
{
    return !(modeDigit == 4 || modeDigit == 5 || modeDigit == 6 || modeDigit == 9);
}

QString dspLevelText(int v) { return padded(v, 3); }

QString notchText(int v)
{
    // Negating in 64 bits keeps the most negative int from overflowing: -500 gives "-" + "0500".
    return v < 0 ? QStringLiteral("-") + padded(-int64_t(v), 4) : padded(v, 4);
}

const QVector<OptionItem> &userOptionItems()
{
    // Built once, on the first call. The reference stays valid for the rest of the program. Each
    // entry holds the item number, frame caption, control name, option captions and default index.
    static const QVector<OptionItem> items = {
        {1, QStringLiteral("Tuning steps 1 Hz 1"), QStringLiteral("opt1Hzdisplay"), {QStringLiteral("Off"), QStringLiteral("On")}, 1},
        {2, QStringLiteral("Tuning steps 10 Hz 2"), QStringLiteral("opt10Hzdisplay"), {QStringLiteral("Off"), QStringLiteral("On")}, 0},
        {3, QStringLiteral("Tuning steps 3"), QStringLiteral("optKhzsteps"),
         {QStringLiteral("1 k"), QStringLiteral("5 k"), QStringLiteral("6.25 k"), QStringLiteral("9 k")}, 0},
        {4, QStringLiteral("Tuning steps 100 Hz 4"), QStringLiteral("opt100Hzdisplay"), {QStringLiteral("Off"), QStringLiteral("On")}, 0},
        {8, QStringLiteral("Pulses / turn 8"), QStringLiteral("optPulses"),
         {QStringLiteral("1000"), QStringLiteral(" 500"), QStringLiteral(" 250")}, 0},
        {9, QStringLiteral("S-meter display 9"), QStringLiteral("optSmeterdisplay"),
         {QStringLiteral("Single segment"), QStringLiteral("Bar Graph"), QStringLiteral("Peak hold")}, 1},
        {10, QStringLiteral("Beep on KeyPress 10"), QStringLiteral("optBeeponkey"), {QStringLiteral("Off"), QStringLiteral("On")}, 1},
        {11, QStringLiteral("Scan auto stop 11"), QStringLiteral("optScanautostop"), {QStringLiteral("Off"), QStringLiteral("On")}, 1},
        {12, QStringLiteral("Skip during scan 12"), QStringLiteral("optSkip"), {QStringLiteral("Off"), QStringLiteral("On")}, 1},
        {13, QStringLiteral("Relay Mode 13"), QStringLiteral("optRelaymode"),
         {QStringLiteral("Normally Off"), QStringLiteral("Normally On"), QStringLiteral("Squelch-On/Off")}, 0},
        {18, QStringLiteral("SSB Freq. Display 18"), QStringLiteral("optFreqshift"),
         {QStringLiteral("1.5 kHz shift"), QStringLiteral("No shift")}, 1},
        {19, QStringLiteral("Clock Colon Blinking 19"), QStringLiteral("optColonblink"), {QStringLiteral("Off"), QStringLiteral("On")}, 1},
        {24, QStringLiteral("Input tuning circuit 24"), QStringLiteral("OptInputtuning"), {QStringLiteral("Off "), QStringLiteral("On")}, 1},
        {28, QStringLiteral("Panel lock 28"), QStringLiteral("optPanellock"),
         {QStringLiteral("Main tuning dial"), QStringLiteral("All dials+buttons")}, 1},
        {31, QStringLiteral("Squelch LED 31"), QStringLiteral("optSquelchled"),
         {QStringLiteral("Lights if closed"), QStringLiteral("Lights if open")}, 0},
    };
    return items;
}

const QVector<SteppedItem> &userSteppedItems()
{
    // The last four numbers are start, step, lowest and highest. For example, the CW pitch starts
    // at 800 and moves in steps of 25 within -2550..5000.
    static const QVector<SteppedItem> items = {
        {14, QStringLiteral("CW BFO Pitch 14"), QStringLiteral("spnCWpitch"), QStringLiteral("lblCWpitch"),
         QStringLiteral("cmdCWpitch"), 800, 25, -2550, 5000},
        {20, QStringLiteral("Scan Time 20"), QStringLiteral("spnScantime"), QStringLiteral("lblScantime"),
         QStringLiteral("cmdScantime"), 5, 1, 3, 50},
        {21, QStringLiteral("Sweep time 21"), QStringLiteral("spnSweeptime"), QStringLiteral("lblSweeptime"),
         QStringLiteral("cmdSweeptime"), 5, 1, 5, 50},
        {22, QStringLiteral("Scan auto stop time 22"), QStringLiteral("spnAutostoptime"),
         QStringLiteral("lblAutostoptime"), QStringLiteral("cmdAutostoptime"), 30, 1, 0, 100},
    };
    return items;
}

QString steppedText(int item, int value)
{
    // The absolute value is used only for the fraction digits. The whole part keeps the sign of
    // the division.
    const int a = std::abs(value);
    switch (item) {
    case 14: return QString(value < 0 ? QLatin1Char('-') : QLatin1Char('+')) + padded(a, 4);
    // Tenths: 5 gives "0.5", and 37 gives "3.7".
    case 20: return QString::number(value / 10) + QLatin1Char('.') + QString::number(a % 10);
    // Hundredths: 5 gives "0.05", and 50 gives "0.50".
    case 21: return QString::number(value / 100) + QLatin1Char('.') + padded(a % 100, 2);
    // Tenths with a two-digit whole part: 30 gives "03.0".
    case 22: return padded(value / 10, 2) + QLatin1Char('.') + QString::number(a % 10);
    // An item number outside the four stepped items gives an empty label.
    default: return QString();
    }
}

int stepValue(const SteppedItem &s, int value, int direction)
{
    // Only the sign of direction counts: any negative value steps down, and zero or any positive
    // value steps up.
    const int next = value + (direction < 0 ? -s.step : s.step);
    // Clamps rather than refuses. Scan Time at 3 stepped down gives 2, which is held at 3.
    if (next < s.lowest)
        return s.lowest;
    if (next > s.highest)
        return s.highest;
    return next;
}

} // namespace tav::nrd545
