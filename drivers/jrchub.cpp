/*
 * Turns JRC mode letters into the NRD-535's and NRD-545's mode, filter and AGC numbers and back,
 * and reads the frequency out of the dial reports the receivers send. The letter rules are plain
 * lookups with no shared state. The reverse maps fold several mode numbers onto one letter, so a
 * round trip need not give back the number it started from. dialReportForm builds the tests that
 * tell a report from other incoming text; JrcDialReports::take gathers a report across pieces in a
 * buffer the caller keeps.
 */
#include "drivers/jrchub.h"

namespace tav {

std::optional<JrcModeSetting> nrd535ModeSetting(const QString &code, double narFitted)
{
    // Upper-casing makes "c" and "C" alike; any other text, an empty one too, gives nullopt.
    const QString c = code.toUpper();
    if (c == QLatin1String("A"))
        return JrcModeSetting{4, 0, 1};
    if (c == QLatin1String("U"))
        return JrcModeSetting{2, 1, 0};
    if (c == QLatin1String("L"))
        return JrcModeSetting{3, 1, 0};
    // Only a setting of exactly 1 picks filter 2; 0 or any other value gives filter 1.
    if (c == QLatin1String("C"))
        return JrcModeSetting{1, int16_t(narFitted == 1 ? 2 : 1), 1};
    if (c == QLatin1String("F"))
        return JrcModeSetting{5, 3, std::nullopt};
    if (c == QLatin1String("D"))
        return JrcModeSetting{6, 1, 1};
    return std::nullopt;
}

std::optional<JrcModeSetting> nrd545ModeSetting(const QString &code)
{
    const QString c = code.toUpper();
    static const struct {
        const char *letter;
        int16_t mode;
    } table[] = {{"A", 4}, {"U", 2}, {"L", 3}, {"C", 1}, {"F", 5}, {"D", 0}};
    for (const auto &row : table)
        if (c == QLatin1String(row.letter))
            return JrcModeSetting{row.mode, std::nullopt, std::nullopt};
    return std::nullopt;
}

QString nrd535Mfacode(int mode)
{
    switch (mode) {
    case 0: case 6: return QStringLiteral("d");
    case 1: return QStringLiteral("c");
    case 2: return QStringLiteral("u");
    case 3: return QStringLiteral("l");
    // Modes 7 and 8 share "a", so sending that letter back sets mode 4.
    case 4: case 7: case 8: return QStringLiteral("a");
    case 5: return QStringLiteral("f");
    default: return QString();
    }
}

QString nrd545Mfacode(int mode)
{
    switch (mode) {
    case 0: return QStringLiteral("d");
    case 1: return QStringLiteral("c");
    case 2: return QStringLiteral("u");
    case 3: return QStringLiteral("l");
    case 4: case 6: case 7: case 8: return QStringLiteral("a");
    case 5: return QStringLiteral("f");
    default: return QString(); // 9 WFM has no letter
    }
}

ReplyForm dialReportForm(int digits, int tail, double minKHz, double maxKHz)
{
    // The first byte must be "I" and every later one a digit; an empty array fails.
    const auto digitsFrom1 = [](const QByteArray &b) {
        for (qsizetype i = 1; i < b.size(); ++i)
            if (b[i] < '0' || b[i] > '9')
                return false;
        return b.startsWith('I');
    };
    // Where text came in one piece, its pace says nothing: a "report" of a
    // frequency the receiver cannot be tuned to is text all the same.
    const auto holdable = [=](const QByteArray &b) {
        // b lacks its CR, hence the +1. With 16 digits and tail 4, a 17-byte b gives at = 17+1-4-8
        // = 6, so bytes 6 to 13 hold the Hz; at below 1 would reach the "I".
        const qsizetype at = b.size() + 1 - tail - 8;
        if (at < 1)
            return false;
        const double kHz = b.mid(at, 8).toLongLong() / 1000.0;
        return kHz >= minKHz && kHz <= maxKHz;
    };
    return {"I", 1 + digits,
            [digitsFrom1, holdable, digits](const QByteArray &b) {
                return b.size() == 1 + digits && digitsFrom1(b) && holdable(b);
            },
            nullptr, [digitsFrom1, digits](const QByteArray &b) { return b.size() <= 1 + digits && digitsFrom1(b); }};
}

std::optional<double> JrcDialReports::take(QString &term, const QString &received, bool &complete) const
{
    term += received;
    complete = term.endsWith(QChar(13));
    if (!complete) {
        if (term.size() > kTermLimit)
            term = term.right(kTermLimit);
        return std::nullopt;
    }
    const QString text = term;
    term.clear();
    // With tail 2, a 12-character term gives start = 12-2-8 = 2, so characters 2 to 9 are read:
    // "12345678" becomes 12345.678 kHz. A shorter term sets complete yet returns nothing.
    const int start = int(text.size()) - m_tail - 8;
    if (start < 0)
        return std::nullopt;
    const QString digits = text.mid(start, 8);
    for (QChar ch : digits)
        if (ch < QLatin1Char('0') || ch > QLatin1Char('9'))
            return std::nullopt;
    return digits.toLongLong() / 1000.0;
}

} // namespace tav
