/*
 * Implements the RTTY line assembler and the parameter-code helpers. RttyLines::take runs each
 * character through a small state machine: a CR waits in m_crWaiting until the next character
 * shows whether it ends the line, add appends to both the captured text and the shown text, and
 * complete hands the captured line to the caller and rolls the fifteen display lines up. The
 * rttycodes functions read and rewrite the four-character parameter text by position, and the free
 * functions build the capture file's header and gap lines and append them to the file.
 */
#include "panels/jrc/rttytext.h"
#include "drivers/receiver.h"

namespace tav {

QStringList RttyLines::take(const QString &chunk)
{
    QStringList done;
    for (const QChar c : chunk) {
        // A CR held from the previous character, even from the previous chunk, is bare unless this
        // character is LF; a bare CR is added before c is handled.
        if (m_crWaiting) {
            m_crWaiting = false;
            if (c != QLatin1Char('\n'))
                add(QLatin1Char('\r'), done);
        }
        if (c == QLatin1Char('\r')) {
            m_crWaiting = true;
        } else if (c != QLatin1Char('\n')) {
            add(c, done);
        } else if (m_full && m_current.isEmpty()) {
            // The CR LF that follows a full line ends no second, empty one.
            m_full = false;
        } else {
            // Any other LF completes the line, even an empty one, so a blank line in the text
            // gives a blank line in the capture and on the display.
            complete(done);
        }
    }
    // After every chunk the bottom display line shows the partly received line.
    m_lines[kLines - 1] = m_shown;
    return done;
}

void RttyLines::add(QChar c, QStringList &done)
{
    // A bare CR stays in the captured line but shows as one blank: "AB\rCD" shows as "AB CD",
    // while a CR at the start of a line shows nothing.
    if (c == QLatin1Char('\r')) {
        m_current += c;
        if (!m_shown.isEmpty())
            m_shown += QLatin1Char(' ');
    } else {
        const QString u = upper(QString(c));
        m_current += u;
        m_shown += u;
    }
    // Every character clears m_full, so only an LF arriving right after an automatic cut is
    // swallowed.
    m_full = false;
    // Width counts shown characters. After 71 letters the line completes with m_full set, so a
    // following CR LF ends no second, empty line.
    if (m_shown.size() >= kWidth) {
        complete(done);
        m_full = true;
    }
}

QStringList RttyLines::endLine()
{
    QStringList done;
    // A waiting CR is dropped, not added: at the end of reception it counts as the line end.
    m_crWaiting = false;
    // An empty line is not completed, so endLine right after a line feed returns nothing.
    if (!m_current.isEmpty())
        complete(done);
    return done;
}

void RttyLines::complete(QStringList &done)
{
    done << m_current;
    for (int i = 1; i < kLines - 1; ++i)
        m_lines[i - 1] = m_lines[i];
    m_lines[kLines - 2] = m_shown;
    m_lines[kLines - 1].clear();
    m_current.clear();
    m_shown.clear();
    m_full = false;
}

void RttyLines::clear()
{
    for (QString &l : m_lines)
        l.clear();
    // newLine also drops a waiting CR and the full flag, so the next chunk starts fresh.
    newLine();
}

QString RttyLines::upper(const QString &s)
{
    QString out = s;
    for (QChar &c : out) {
        const QChar u = c.toUpper();
        // A character whose upper case lies beyond Latin-1 stays as it is: 'ÿ' (U+00FF) would
        // become U+0178, so it is kept lower case.
        if (u.unicode() <= 0xFF)
            c = u;
    }
    return out;
}

namespace rttycodes {

namespace {
const RttyCodes &codes(int rxtype) { return rxModel(rxtype).rttyCodes; }
} // namespace

QString startParameters(int rxtype)
{
    // Both texts select the same buttons: baud code "50" is button 1 in either coding, shift 1,
    // and the polarity code whose caption is "Nor.".
    return codes(rxtype).reversedFirst ? QStringLiteral("5011") : QStringLiteral("5010");
}

QString baudCaption(int index)
{
    static const char *c[] = {"45", "50", "75"};
    // Any index outside 0..2 gives an empty caption.
    return (index >= 0 && index < 3) ? QLatin1String(c[index]) : QString();
}

QString shiftCaption(int index)
{
    static const char *c[] = {"170", "425", "850"};
    return (index >= 0 && index < 3) ? QLatin1String(c[index]) : QString();
}

QString polarityCaption(int rxtype, int index)
{
    // The two polarity buttons swap captions depending on which polarity the model lists first.
    const bool normalFirst = !codes(rxtype).reversedFirst;
    if (index == 0)
        return normalFirst ? QStringLiteral("Nor.") : QStringLiteral("Rev.");
    if (index == 1)
        return normalFirst ? QStringLiteral("Rev.") : QStringLiteral("Nor.");
    return QString();
}

QString baudCode(int rxtype, int index)
{
    static const char *c535[] = {"65", "50", "00"};
    if (index < 0 || index > 2)
        return QString();
    // Models with baudAsRate put the caption itself into the text; the others take the c535 codes,
    // so index 2 gives "00".
    return codes(rxtype).baudAsRate ? baudCaption(index) : QLatin1String(c535[index]);
}

QString withBaud(const QString &params, int rxtype, int index)
{
    const QString code = baudCode(rxtype, index);
    // An invalid index leaves the text unchanged; otherwise the first two characters are replaced,
    // e.g. "5010" with index 2 on a baudAsRate model gives "7510".
    if (code.isEmpty())
        return params;
    return code + params.mid(2);
}

QString withShift(const QString &params, int index)
{
    if (index < 0 || index > 2)
        return params;
    // The shift code is the one digit at position 2: "5010" with index 2 becomes "5020".
    return params.left(2) + QString::number(index) + params.mid(3);
}

QString withPolarity(const QString &params, int index)
{
    if (index < 0 || index > 1)
        return params;
    // Polarity is the digit at position 3: "5010" with index 1 becomes "5011".
    return params.left(3) + QString::number(index) + params.mid(4);
}

QString baudText(const QString &params, int rxtype)
{
    // A reverse lookup against each button's code for this model; an unknown code gives an empty
    // text.
    const QString code = params.left(2);
    for (int i = 0; i < 3; ++i)
        if (baudCode(rxtype, i) == code)
            return baudCaption(i);
    return QString();
}

// A non-digit converts to 0 through toInt and reads as "170"; a digit above 2 gives an empty text.
QString shiftText(const QString &params) { return shiftCaption(params.mid(2, 1).toInt()); }

QString polarityText(const QString &params, int rxtype)
{
    const QString caption = polarityCaption(rxtype, params.mid(3, 1).toInt());
    // The header drops the caption's dot: "Nor." becomes "Nor".
    return caption.endsWith(QLatin1Char('.')) ? caption.chopped(1) : caption;
}

} // namespace rttycodes

QStringList rttyStartLines(const QString &lt, const QString &utc, const QString &frequency, const QString &params,
                           int rxtype)
{
    // With params "5010" on a model without baudAsRate, the parameter part reads "Bd/shift/pol :
    // 50/425/Nor".
    return {QStringLiteral(" "), QStringLiteral("Start at LT : ") + lt + QStringLiteral("   UTC : ") + utc,
            QStringLiteral("Freq : ") + frequency + QStringLiteral("  Bd/shift/pol : ")
                + rttycodes::baudText(params, rxtype) + QLatin1Char('/') + rttycodes::shiftText(params)
                + QLatin1Char('/') + rttycodes::polarityText(params, rxtype),
            QStringLiteral(" ")};
}

QStringList rttyStopLines(const QString &lt, const QString &utc)
{
    return {QStringLiteral(" "), QStringLiteral("Stop at LT : ") + lt + QStringLiteral("   UTC : ") + utc,
            QStringLiteral(" ")};
}

QString rttyOffLine(const QString &fromUtc, const QString &toUtc, const QString &work)
{
    return QStringLiteral("Not received from UTC : ") + fromUtc + QStringLiteral(" to UTC : ") + toUtc
        + QStringLiteral(" : RTTY off for ") + work;
}

QString rttyLostLine(const QString &utc, qint64 count)
{
    return QStringLiteral("Not received at UTC : ") + utc + QStringLiteral(" : ") + QString::number(count)
        + QStringLiteral(" characters lost, more text waited unread than is kept");
}

bool appendCaptureLines(QFile &file, const QStringList &lines)
{
    if (!file.isOpen())
        return false;
    QByteArray bytes;
    for (const QString &l : lines)
        bytes += l.toLatin1() + "\r\n";
    // All lines go out in one write. Success needs the full byte count written and a successful
    // flush, and flush runs even after a short write.
    const bool ok = file.write(bytes) == bytes.size();
    return file.flush() && ok;
}

} // namespace tav
