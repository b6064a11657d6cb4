#pragma once
// The RTTY decoder's text and settings, apart from its window: the assembly
// of the characters the receiver sends into fifteen display lines, the
// parameter codes of the two JRC models, and the capture file's header lines.

#include <QFile>
#include <QString>
#include <QStringList>
#include <array>

namespace tav {

// Decoded characters arrive in chunks (whatever waited on the port at one
// reading, so a late reading finds several lines and a CR LF may be split
// between two). They are gathered into the line being assembled, which is
// the bottom display line; a line is complete at every line feed, wherever
// it stands in a chunk, or at 71 characters, and then the display rolls up
// by one line.
//
// A CR right before an LF belongs to the line end. Any other CR (a bare CR,
// as a garbled LF or a teleprinter's own CR CR LF leaves it) still parts the
// words on either side: it shows as one blank (none at the start of a line,
// where the carriage already stands) and stays in the captured line as the
// byte it was. Whether a CR that ends a chunk is bare is known only from
// the next character, so it waits for it.
class RttyLines {
public:
    static constexpr int kLines = 15;
    static constexpr int kWidth = 71;

    // Takes one chunk, character by character; a line feed ends the line,
    // except the one that only ends a line already full at 71 characters.
    // Returns the lines this chunk completed, in order, without line ends,
    // as the capture keeps them (bare CRs in place).
    QStringList take(const QString &chunk);
    // The end of reception: the line being assembled is complete (a CR
    // still waiting ended it). Returns it as take() does, or nothing when
    // no character of it came.
    QStringList endLine();
    // Display line 0 (top) .. 14 (bottom, the line being assembled).
    QString line(int i) const { return (i >= 0 && i < kLines) ? m_lines[i] : QString(); }
    // The line being assembled as the display shows it.
    const QString &assembling() const { return m_shown; }
    // Empties the display and the line being assembled.
    void clear();
    // Starts a new line being assembled; the display is left as it is.
    void newLine()
    {
        m_current.clear();
        m_shown.clear();
        m_full = false;
        m_crWaiting = false;
    }

    // Upper case that stays within Latin-1 (the capture file's character set).
    static QString upper(const QString &s);

private:
    void complete(QStringList &done);
    // One character of the line, a bare CR among them; cuts a full line.
    void add(QChar c, QStringList &done);

    std::array<QString, kLines> m_lines;
    // The line being assembled as captured and as shown.
    QString m_current, m_shown;
    // The last line ended full, and no character has come since.
    bool m_full = false;
    // The last character taken was a CR; the next tells whether it was bare.
    bool m_crWaiting = false;
};

// The 4-character parameter text the receiver takes: baud code (2), shift
// code (1), polarity code (1). The codes differ between the models as their
// `rttyCodes` say (the NRD-545 takes the baud rate itself, reversed first).
namespace rttycodes {

// The parameter text at the window's start.
QString startParameters(int rxtype);
// Captions of the baud buttons ("45", "50", "75") and shift buttons.
QString baudCaption(int index);
QString shiftCaption(int index);
// Polarity captions: the NRD-535's code 0 is normal, the NRD-545's reverse.
QString polarityCaption(int rxtype, int index);
// The code a button puts into the parameter text.
QString baudCode(int rxtype, int index);
// `params` with the code of button `index` of a group put into its place.
QString withBaud(const QString &params, int rxtype, int index);
QString withShift(const QString &params, int index);
QString withPolarity(const QString &params, int index);
// What the capture header says for the codes in `params`: baud "45"/"50"/
// "75", shift "170"/"425"/"850", polarity "Nor"/"Rev".
QString baudText(const QString &params, int rxtype);
QString shiftText(const QString &params);
QString polarityText(const QString &params, int rxtype);

} // namespace rttycodes

// The capture file's lines at the start and the end of a reception run.
QStringList rttyStartLines(const QString &lt, const QString &utc, const QString &frequency, const QString &params,
                           int rxtype);
QStringList rttyStopLines(const QString &lt, const QString &utc);
// The capture's line where text is missing: the demodulator was off for
// another window's `work` from `fromUtc` to `toUtc`, or `count` characters
// were lost, at `utc`, because more waited unread than is kept.
QString rttyOffLine(const QString &fromUtc, const QString &toUtc, const QString &work);
QString rttyLostLine(const QString &utc, qint64 count);

// Appends lines (Latin-1, each ended by CR LF) to an open capture file and
// hands them to the system at once, so a crash loses no received text.
// Returns false when the file is not open or the write failed.
bool appendCaptureLines(QFile &file, const QStringList &lines);

} // namespace tav
