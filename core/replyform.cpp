#include "core/replyform.h"

#include <algorithm>

namespace tav {

void LineText::append(const LineText &t)
{
    bytes += t.bytes;
    came.insert(came.end(), t.came.begin(), t.came.end());
}

void LineText::prepend(const LineText &t)
{
    bytes.prepend(t.bytes);
    came.insert(came.begin(), t.came.begin(), t.came.end());
}

void LineText::remove(qsizetype at, qsizetype n)
{
    at = std::clamp<qsizetype>(at, 0, size());
    n = std::clamp<qsizetype>(n, 0, size() - at);
    bytes.remove(at, n);
    came.erase(came.begin() + at, came.begin() + at + n);
}

LineText LineText::mid(qsizetype at, qsizetype n) const
{
    at = std::clamp<qsizetype>(at, 0, size());
    n = n < 0 ? size() - at : std::clamp<qsizetype>(n, 0, size() - at);
    return {bytes.mid(at, n), std::vector<Came>(came.begin() + at, came.begin() + at + n)};
}

void LineText::clear()
{
    bytes.clear();
    came.clear();
}

void LineText::fit(qint64 now)
{
    const size_t n = size_t(bytes.size());
    if (came.size() > n)
        came.erase(came.begin(), came.begin() + qsizetype(came.size() - n));
    else if (came.size() < n)
        came.insert(came.end(), n - came.size(), Came{now, now});
}

bool cameAsOneRun(const LineText &t, qsizetype from, qsizetype to)
{
    if (to - from < 2 || from < 0 || size_t(to) > t.came.size())
        return true;
    // The shortest time the bytes can have taken: the last was not yet
    // there at the read before the one that took it, the first was there
    // when it was taken. Text a late read took in one piece has none.
    const qint64 least = t.came[size_t(to - 1)].after - t.came[size_t(from)].got;
    return least < qint64(to - from - 1) * kRunByteMs;
}

namespace {
ReplySpot findAmong(const QByteArray &text, const ReplyForm &form, qsizetype from, bool crBefore, bool anyCr,
                    const LineText *timed)
{
    const qsizetype n = text.size();
    for (qsizetype cr = text.indexOf('\r', from); cr >= 0; cr = text.indexOf('\r', cr + 1)) {
        const bool lineEnd = cr + 1 < n && text[cr + 1] == '\n';
        for (qsizetype len = form.lead.size(); len <= form.longest; ++len) {
            const qsizetype at = cr - len;
            if (at < from)
                break;
            // Between a line's CR and its LF the LF is the line's.
            if (lineEnd && !anyCr && !(at > 0 ? text[at - 1] == '\r' : crBefore))
                continue;
            const QByteArray body = text.mid(at, len);
            if (body.startsWith(form.lead) && form.fits(body) && (!timed || cameAsOneRun(*timed, at, cr + 1)))
                return {at, len + 1, cr + 1 == n};
        }
    }
    return {};
}
} // namespace

ReplySpot findReply(const QByteArray &text, const ReplyForm &form, qsizetype from, bool crBefore, bool anyCr)
{
    return findAmong(text, form, from, crBefore, anyCr, nullptr);
}

ReplySpot findReply(const LineText &text, const ReplyForm &form, qsizetype from, bool crBefore, bool anyCr)
{
    return findAmong(text.bytes, form, from, crBefore, anyCr, &text);
}

ReplySpot findAnswerRun(const LineText &text, int longest, qsizetype from)
{
    // Decoded text comes a character at a time, and a line of it ends in
    // CR LF; the receiver's answer is a run at the line's speed ending in a
    // CR of its own, no longer than the reply asked for: a character decoded
    // just before it stays text.
    const qsizetype n = text.size();
    if (text.came.size() != size_t(n))
        return {};
    for (qsizetype cr = text.bytes.indexOf('\r', from); cr >= 0; cr = text.bytes.indexOf('\r', cr + 1)) {
        if (cr + 1 < n && text.bytes[cr + 1] == '\n')
            continue;
        qsizetype at = cr;
        while (at > cr - longest && at > from && text.bytes[at - 1] != '\r' && text.bytes[at - 1] != '\n' &&
               text.came[size_t(at)].got - text.came[size_t(at - 1)].got < kRunByteMs)
            --at;
        if (cr - at >= 2 && cameAsOneRun(text, at, cr + 1))
            return {at, cr + 1 - at, cr + 1 == n};
    }
    return {};
}

qsizetype replyMayBegin(const QByteArray &text, const ReplyForm &form)
{
    const qsizetype n = text.size();
    for (qsizetype at = std::max<qsizetype>(0, n - form.longest); at < n; ++at) {
        const QByteArray tail = text.mid(at);
        if (tail.contains('\r'))
            continue;
        if (form.starts ? form.starts(tail)
                        : tail.size() <= form.lead.size() ? form.lead.startsWith(tail) : tail.startsWith(form.lead))
            return at;
    }
    return -1;
}

} // namespace tav
