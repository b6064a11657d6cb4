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

namespace tav {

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

// Where a reply of `form` may begin at the end of `text` that has not come
// whole yet (no CR after it); -1 when none may.
qsizetype replyMayBegin(const QByteArray &text, const ReplyForm &form);

} // namespace tav
