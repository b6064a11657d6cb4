#pragma once
// A receiver reply in the form the receiver gives it (its first characters,
// its length, what it holds) ending in CR, as it is found in decoded text
// that the receiver streams in around it (the JRC receivers' RTTY output).
//
// Decoded text ends its lines with CR LF, a reply with CR alone: a CR that
// is followed by LF ends a line of text rather than a reply. A CR that is
// the last byte seen may still get its LF, so a reply ending there is only
// "open" until the next byte comes or the text has gone quiet. A reply
// that came between a line's CR and its LF is still a reply: its CR is
// followed by the line's LF, but the byte before it is the line's CR.
// A reply that came just before a bare LF of the text (lines ended CR LF LF,
// or LF alone) looks like a line of text: only a reader that waits for
// that very form may take it (`anyCr`), and only once nothing likelier came.

#include <QByteArray>
#include <functional>
#include <memory>
#include <vector>

namespace tav {

// When a byte came off the line, in ms on the port's own line clock: it was
// there at the read that took it (`got`) and not yet at the read before
// (`after`). Bytes one late read took together share both.
struct Came {
    qint64 after = 0;
    qint64 got = 0;
};

// Bytes as they came off the line, each with when it came: what tells the
// receiver's replies and reports, sent as one run at the line's speed, from
// the demodulator's text, which comes a character at a time.
struct LineText {
    QByteArray bytes;
    std::vector<Came> came;

    qsizetype size() const { return bytes.size(); }
    bool isEmpty() const { return bytes.isEmpty(); }
    void append(const LineText &t);
    void prepend(const LineText &t);
    void remove(qsizetype at, qsizetype n);
    LineText mid(qsizetype at, qsizetype n = -1) const;
    void truncate(qsizetype n) { remove(n, size() - n); }
    void clear();
    // Bytes appended without their times came together at `now`.
    void fit(qint64 now);
};

// The demodulator's fastest character (75 baud, 7.5 bits) ...
inline constexpr int kTextCharMinMs = 100;
// ... and, well below it, what a byte of one run at the line's speed may
// take at most on average (4800 baud: 2 ms; 1200 baud: 8 ms).
inline constexpr int kRunByteMs = 30;

// Whether bytes [from, to) of `t` came as one run at the line's speed rather
// than a character at a time: they may all have come within `kRunByteMs` a
// byte. A run one late read took at once cannot be told from one the
// receiver sent at once, and counts as one.
bool cameAsOneRun(const LineText &t, qsizetype from, qsizetype to);

struct ReplyForm {
    // What every reply of the form starts with ("M", "L199"); replies with
    // the same lead are of the same form.
    QByteArray lead;
    // The longest reply, without its CR.
    int longest = 0;
    // Whether a reply without its CR is of this form.
    std::function<bool(const QByteArray &)> fits;
    // Replies that answer the same command wrongly (another channel's
    // record for a memory read); none when unset.
    std::shared_ptr<const ReplyForm> wrong;
    // Whether a run that has not reached its CR yet may still become one of
    // the form; unset: whatever starts with the lead (or is a start of it).
    std::function<bool(const QByteArray &)> starts;
};

struct ReplySpot {
    qsizetype at = -1;  // where it starts
    qsizetype size = 0; // with its CR
    // Its CR is the last byte of the text: an LF may still follow.
    bool open = false;
    bool found() const { return at >= 0; }
    qsizetype end() const { return at + size; }
};

// The first reply of `form` in `text` that starts at `from` or later: the
// shortest run that starts with the lead, fits and ends at a CR not
// followed by LF, or at any CR when a CR comes right before the run
// (`crBefore` stands for the byte before the text). With `anyCr`, at any
// CR, whatever follows it.
ReplySpot findReply(const QByteArray &text, const ReplyForm &form, qsizetype from = 0, bool crBefore = false,
                    bool anyCr = false);
// As above among bytes that came off the line: only a run that came as one
// (`cameAsOneRun`, its CR included) is a reply; the form alone is not.
ReplySpot findReply(const LineText &text, const ReplyForm &form, qsizetype from = 0, bool crBefore = false,
                    bool anyCr = false);

// The first run in `text`, from `from` on, that came as one at the line's
// speed and ends in a CR that ends no line of text, at most `longest` bytes
// before it: what a receiver answered, when it is of no form it gives.
ReplySpot findAnswerRun(const LineText &text, int longest, qsizetype from = 0);

// Where a reply of `form` may begin at the end of `text` that has not come
// whole yet (no CR after it); -1 when none may.
qsizetype replyMayBegin(const QByteArray &text, const ReplyForm &form);

} // namespace tav
